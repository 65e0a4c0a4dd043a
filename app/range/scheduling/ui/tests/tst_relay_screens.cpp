#include "competition/competition_labels.h"
#include "range/competition_ui/competition_detail_screen.h"
#include "range/scheduling/ui/day_planner_screen.h"
#include "range/scheduling/ui/relay_list_screen.h"
#include "range/scheduling/ui/relay_setup_screen.h"
#include "scheduling_window.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "tests/support/log_capture.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::competition;
using namespace tarvex::range::contest;
using namespace tarvex::range::contest::test;
using tarvex::test::waitUntil;
using tarvex::training::EventType;

namespace
{

struct SetupWindow : SchedulingWindow {
    explicit SetupWindow(SchedulingFixture& f)
        : SchedulingWindow(f, &buildRelaySetupScreen)
        , setup(qobject_cast<RelaySetupScreen*>(screen))
    {
        if (setup) {
            setup->setup().shuffle = [](QList<CompPlayer> players) { return players; };
        }
        settle();
    }

    void settle()
    {
        waitUntil([this] { return setup && !setup->setup().isLoading(); });
        QCoreApplication::processEvents();
    }

    RelaySetupScreen* setup = nullptr;
};

struct ListWindow : SchedulingWindow {
    explicit ListWindow(SchedulingFixture& f)
        : SchedulingWindow(f, &buildRelaysScreen)
        , relays(qobject_cast<RelayListScreen*>(screen))
    {
        waitUntil([this] { return relays && !relays->list().isLoading(); });
    }

    // The action names of each card, in list order.
    QStringList actions()
    {
        QStringList all;
        for (QWidget* card : shown<QWidget>(QStringLiteral("relayCard"))) {
            QStringList names;
            for (QAbstractButton* button : card->findChildren<QAbstractButton*>()) {
                names.append(button->objectName());
            }
            if (card->findChild<QLabel*>(QStringLiteral("lockedText"))) {
                names.prepend(QStringLiteral("Locked"));
            }
            all.append(names.join(QLatin1Char(' ')));
        }
        return all;
    }

    RelayListScreen* relays = nullptr;
};

} // namespace

namespace
{

// A delete action shows the kit's red bin, the delete sign of every competition screen.
bool showsTheRedBin(QToolButton* button)
{
    const auto picture = [](const QIcon& icon) {
        return icon.pixmap(20, 20).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    return button != nullptr
        && picture(button->icon()) == picture(shell::kitIcon(shell::KitIcon::bin, shell::palette::error, 20));
}

} // namespace

class tst_RelayScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theHubOpensTheScheduleScreens()
    {
        SchedulingFixture f;
        f.shooters(3);
        f.filteredGroup(QStringLiteral("Rifle"));
        SchedulingWindow w(f, [](const CompetitionScreens* screens, const Competition& competition) -> QWidget* {
            return new CompetitionDetailScreen(
                CompetitionUiServices::registered(tarvex::test::registry(), screens), competition);
        });
        auto* hub = qobject_cast<CompetitionDetailScreen*>(w.screen);
        QVERIFY(hub);
        QVERIFY(waitUntil([&] { return !hub->isLoading(); }));
        const QList<std::pair<QString, QString>> doors { { "DAY PLANNER", "dayPlannerScreen" },
            { "RELAYS", "relaySetupScreen" } };
        for (const auto& door : doors) {
            const QString label = door.first;
            const QString screen = door.second;
            hub->tapStatCard(label);
            QVERIFY2(
                waitUntil([&] { return w.navigator->top()->objectName() == screen; }), qPrintable(label));
            w.navigator->pop();
            QVERIFY(waitUntil([&] { return w.navigator->top() == hub; }));
        }
        QVERIFY(w.click("goLive"));
        QVERIFY(waitUntil([&] { return qobject_cast<RelayListScreen*>(w.navigator->top()) != nullptr; }));
    }

    void relaySetupWithoutGroupsShowsOnlyFiltersAndCreation()
    {
        SchedulingFixture f;
        f.shooters(23);
        SetupWindow w(f);
        QVERIFY(w.setup);
        QVERIFY(w.shown<QWidget>("totalsCard").isEmpty());
        QVERIFY(w.shown<QWidget>("readyCard").isEmpty());
        QVERIFY(w.shown<QWidget>("existingGroupsHeading").isEmpty());
        QCOMPARE(w.texts("readyStrip"), QStringList { "23 unassigned players ready" });
    }

    void createsAndDealsRifleRelaysFromTheFilters()
    {
        SchedulingFixture f;
        f.shooters(23);
        f.shooters(2, EventType::airPistol10m, QStringLiteral("P"));
        SetupWindow w(f);
        QVERIFY(w.click("weapon_Rifle"));
        w.settle();
        QCOMPARE(w.texts("relayPreview"), QStringList { "\u2192 3 relays" });
        QLineEdit* lanes = w.find<QLineEdit>("lanesField");
        lanes->setFocus();
        QTest::keyClick(lanes, Qt::Key_Backspace);
        QTest::keyClick(lanes, Qt::Key_Backspace);
        QCOMPARE(w.texts("relayPreview"), QStringList { "\u2192 3 relays" });
        QVERIFY(lanes->hasFocus());
        QTest::keyClicks(lanes, "5");
        QCOMPARE(w.texts("relayPreview"), QStringList { "\u2192 5 relays" });
        lanes->setText(QStringLiteral("10"));
        Q_EMIT lanes->textEdited(lanes->text());
        QCOMPARE(w.find<QPushButton>("createButton")->text(),
            QStringLiteral("Create && Auto-Assign (23 players)"));
        QVERIFY(w.click("createButton"));
        QCOMPARE(w.snack(), QStringLiteral("Created 3 relays — 23 of 23 players assigned"));
        w.settle();
        QCOMPARE(w.texts("groupSubtitle"), QStringList { "23 players · 3 relays" });
        QCOMPARE(w.texts("readyStrip"), QStringList { "All matching players already assigned" });
        QVERIFY(!w.find<QPushButton>("createButton")->isEnabled());
        QVERIFY(w.texts("relayPreview").isEmpty());
        QCOMPARE(w.texts("totalRelays"), QStringList { "3" });
        QCOMPARE(w.texts("totalDone"), QStringList { "0/3" });
    }

    void deletingAGroupWithALockedRelaySaysWhy()
    {
        SchedulingFixture f;
        f.shooters(2);
        const RelayGroup g = f.filteredGroup(QStringLiteral("Rifle"));
        f.relay(g, 1, RelayStatus::completed);
        f.relay(g, 2, RelayStatus::completed, true);
        SetupWindow w(f);
        QCOMPARE(w.texts("groupProgress"), QStringList { "DONE" });
        QVERIFY(showsTheRedBin(w.find<QToolButton>("deleteGroupButton")));
        QVERIFY(w.click("deleteGroupButton"));
        QVERIFY(w.find<QLabel>("dialogText")
                    ->text()
                    .contains("2 relay(s) already completed — scores will be lost!"));
        QVERIFY(w.click("confirmYes"));
        QCOMPARE(w.snack(),
            QStringLiteral("Relay 2 is locked. Unlock it before deleting. Unlock the relays first."));
        QCOMPARE(f.count("relay_groups"), 1);
    }

    void relayCardsOfferWhatTheirStateAllows()
    {
        SchedulingFixture f;
        const QList<CompPlayer> rifle = f.shooters(1);
        const RelayGroup g = f.filteredGroup(QStringLiteral("Rifle"));
        const Relay pending = f.relay(g, 1);
        f.assignment(pending, rifle[0], 1, AssignmentStatus::assigned);
        f.relay(g, 2, RelayStatus::active);
        f.relay(g, 3, RelayStatus::completed);
        ListWindow w(f);
        QVERIFY(w.relays);
        QCOMPARE(w.texts("relayShooters"), (QStringList { "1 shooter", "0 shooters", "0 shooters" }));
        QCOMPARE(w.texts("relayStatus"), (QStringList { "PENDING", "\U0001F534 LIVE", "\u2705 DONE" }));
        QCOMPARE(w.actions(),
            (QStringList { "startButton editButton deleteRelayButton", "openLiveButton",
                "lockButton deleteRelayButton" }));
        QCOMPARE(w.find<QPushButton>("addRelayButton")->text(), QStringLiteral("+ Add Relay 1"));
        QVERIFY(
            showsTheRedBin(w.shown<QWidget>("relayCard")[0]->findChild<QToolButton*>("deleteRelayButton")));
        w.shown<QWidget>("relayCard")[2]->findChild<QPushButton*>("lockButton")->click();
        QCOMPARE(w.snack(), QStringLiteral("Relay 3 locked — protected from deletion"));
        QVERIFY(waitUntil([&] { return w.actions().value(2) == QStringLiteral("Locked unlockButton"); }));
        // Edit opens the relay editor on the pending relay.
        w.shown<QWidget>("relayCard")[0]->findChild<QPushButton*>("editButton")->click();
        QVERIFY(waitUntil(
            [&] { return w.navigator->top()->objectName() == QStringLiteral("relayEditorScreen"); }));
    }

    void deletionNeedsAWrittenReason()
    {
        SchedulingFixture f;
        const RelayGroup g = f.filteredGroup(QStringLiteral("Rifle"));
        const Relay r = f.relay(g, 4, RelayStatus::completed);
        ListWindow w(f);
        tarvex::test::LogCapture log;
        QVERIFY(w.click("deleteRelayButton"));
        QCOMPARE(w.find<QLabel>("dialogTitle")->text(), QStringLiteral("Delete Relay 4?"));
        QPushButton* remove = w.find<QPushButton>("deleteButton");
        QVERIFY(!remove->isEnabled());
        QLineEdit* reason = w.find<QLineEdit>("reasonField");
        QTest::keyClicks(reason, "   ");
        QVERIFY(!remove->isEnabled());
        QTest::keyClicks(reason, "made twice ");
        QVERIFY(remove->isEnabled());
        remove->click();
        QVERIFY(waitUntil([&] { return f.count("relays") == 0; }));
        QVERIFY(
            log.contains(QStringLiteral("[RelayDelete] Relay 4 (%1) deleted. Reason: made twice").arg(r.id)));
        QVERIFY(waitUntil([&] { return w.texts("noRelays").size() == 1; }));
    }
};

TARVEX_TEST_MAIN(tst_RelayScreens)
#include "tst_relay_screens.moc"
