/*
 * Drives the scheduling screens as a user would, through Qt Test: each test seeds a
 * SchedulingFixture, opens a window on it, clicks or types, then reads back texts, icons, snack
 * messages or row counts. The rows go in before the window is built, as the window helpers wait
 * for the screen's first load. Later loads are waited for by polling, since a click can return
 * before its result shows. Icons are checked by rendering the expected kit icon at the same size
 * and comparing pixels.
 */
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
#include "tests/support/picture_characters.h"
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

// Opens the relay setup screen and returns from construction once its first load is over. The base
// is built before the members, so screen is already set when the cast reads it.
struct SetupWindow : SchedulingWindow {
    explicit SetupWindow(SchedulingFixture& f)
        : SchedulingWindow(f, &buildRelaySetupScreen)
        , setup(qobject_cast<RelaySetupScreen*>(screen))
    {
        // Dealing players to relays goes through this hook; returning the list unchanged keeps the
        // order fixed, so a test gets the same deal on every run.
        if (setup) {
            setup->setup().shuffle = [](QList<CompPlayer> players) { return players; };
        }
        settle();
    }

    // Call this again after an action that reloads the screen, such as a filter click or creating
    // relays; texts read before it may still show the earlier state.
    void settle()
    {
        waitUntil([this] { return setup && !setup->setup().isLoading(); });
        // Runs the events still queued when the loading flag drops, so that widget updates posted
        // by the load are done before a test reads them.
        QCoreApplication::processEvents();
    }

    // The same object as the base's screen, under its real type; null if the builder returned some
    // other widget, in which case settle() never sees its condition met.
    RelaySetupScreen* setup = nullptr;
};

struct ListWindow : SchedulingWindow {
    // Waits for the first load only. Tests that change a relay poll for the outcome themselves
    // with waitUntil.
    explicit ListWindow(SchedulingFixture& f)
        : SchedulingWindow(f, &buildRelaysScreen)
        , relays(qobject_cast<RelayListScreen*>(screen))
    {
        waitUntil([this] { return relays && !relays->list().isLoading(); });
    }

    // The action names of each card, in list order.
    QStringList actions()
    {
        // Yields one string per card, so index 0 is the first relay listed. A completed, locked
        // relay gives "Locked unlockButton": the button's object name with the marker put in
        // front.
        QStringList all;
        for (QWidget* card : shown<QWidget>(QStringLiteral("relayCard"))) {
            QStringList names;
            // findChildren returns hidden buttons too, so an action has to be absent from the
            // card, not just invisible, to stay out of the list. Asking for QAbstractButton covers
            // both push buttons and tool buttons.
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
    // Both icons are rendered at one size and converted to one pixel format, because QImage treats
    // images of different formats as unequal even when they look alike.
    const auto picture = [](const QIcon& icon) {
        return icon.pixmap(20, 20).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    return button != nullptr
        && picture(button->icon()) == picture(shell::kitIcon(shell::KitIcon::bin, shell::palette::error, 20));
}

} // namespace

// Each test slot builds its own fixture and window, so no rows or widgets carry over from one to
// the next. A slot ending in _data fills the table for the slot of the same name, which then runs
// once per row.
class tst_RelayScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theHubOpensTheScheduleScreens()
    {
        SchedulingFixture f;
        f.shooters(3);
        f.filteredGroup(QStringLiteral("Rifle"));
        // The hub takes its services as well as the screens, so it needs a builder of its own in
        // place of the ready-made ones the two window helpers pass.
        SchedulingWindow w(f, [](const CompetitionScreens* screens, const Competition& competition) -> QWidget* {
            return new CompetitionDetailScreen(
                CompetitionUiServices::registered(tarvex::test::registry(), screens), competition);
        });
        auto* hub = qobject_cast<CompetitionDetailScreen*>(w.screen);
        QVERIFY(hub);
        QVERIFY(waitUntil([&] { return !hub->isLoading(); }));
        // Pairs the label of a stat card with the object name of the screen that tapping it must
        // put on top.
        const QList<std::pair<QString, QString>> doors { { "DAY PLANNER", "dayPlannerScreen" },
            { "RELAYS", "relaySetupScreen" } };
        for (const auto& door : doors) {
            const QString label = door.first;
            const QString screen = door.second;
            hub->tapStatCard(label);
            QVERIFY2(
                waitUntil([&] { return w.navigator->top()->objectName() == screen; }), qPrintable(label));
            // The hub must be on top again before the next card is tapped; otherwise the second
            // check would start from the first door's screen.
            w.navigator->pop();
            QVERIFY(waitUntil([&] { return w.navigator->top() == hub; }));
        }
        QVERIFY(w.click("goLive"));
        QVERIFY(waitUntil([&] { return qobject_cast<RelayListScreen*>(w.navigator->top()) != nullptr; }));
    }

    // With players but no relay group, the totals, the ready card and the groups heading must be
    // absent altogether, while the strip still counts all 23 unassigned players.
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
        // Two pistol shooters who must not be counted: with the Rifle filter on, the create button
        // has to say 23 players, not 25.
        f.shooters(2, EventType::airPistol10m, QStringLiteral("P"));
        SetupWindow w(f);
        QVERIFY(w.click("weapon_Rifle"));
        w.settle();
        // The relay count is players divided by lanes, rounded up: 23 players on 10 lanes fill two
        // relays and leave 3 for a third.
        QCOMPARE(w.texts("relayPreview"), QStringList { "\u2192 3 relays" });
        QLineEdit* lanes = w.find<QLineEdit>("lanesField");
        lanes->setFocus();
        // Two key presses clear a two-digit lane count. The emptied field must still preview 3
        // relays and keep the focus, so the screen may not rebuild the field on an edit; that
        // would also leave the lanes pointer dangling.
        QTest::keyClick(lanes, Qt::Key_Backspace);
        QTest::keyClick(lanes, Qt::Key_Backspace);
        QCOMPARE(w.texts("relayPreview"), QStringList { "\u2192 3 relays" });
        QVERIFY(lanes->hasFocus());
        // 23 players on 5 lanes need 5 relays, the last with 3 players. Had a leading 1 been left
        // in the field, this would read 15 lanes and preview 2.
        QTest::keyClicks(lanes, "5");
        QCOMPARE(w.texts("relayPreview"), QStringList { "\u2192 5 relays" });
        lanes->setText(QStringLiteral("10"));
        // QLineEdit emits textEdited only for user edits, not for setText(), so the signal is sent
        // by hand to make the screen take up the 10.
        Q_EMIT lanes->textEdited(lanes->text());
        // The double ampersand is Qt's escape for a literal one in button text; a single one would
        // mark a shortcut key. text() returns the escaped form.
        QCOMPARE(w.find<QPushButton>("createButton")->text(),
            QStringLiteral("Create && Auto-Assign (23 players)"));
        QVERIFY(w.click("createButton"));
        QCOMPARE(w.snack(), QStringLiteral("Created 3 relays — 23 of 23 players assigned"));
        // Creation changes the groups and the unassigned count, so the reload has to finish before
        // the checks below. With no matching player left, the button is disabled and the preview
        // goes away.
        w.settle();
        QCOMPARE(w.texts("groupSubtitle"), QStringList { "23 players · 3 relays" });
        QCOMPARE(w.texts("readyStrip"), QStringList { "All matching players already assigned" });
        QVERIFY(!w.find<QPushButton>("createButton")->isEnabled());
        QVERIFY(w.texts("relayPreview").isEmpty());
        QCOMPARE(w.texts("totalRelays"), QStringList { "3" });
        QCOMPARE(w.texts("totalDone"), QStringList { "0/3" });
    }

    // One locked relay is enough to keep the whole group. The dialog counts both completed relays,
    // locked or not, and the refusal comes only after the confirmation, naming relay 2 and leaving
    // the group's row in place.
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

    // One row for a group whose only relay is completed and one for a group whose relay is
    // pending. Enum values travel as int and are cast back in the test.
    void relaySetupCardsDrawTheKitsSigns_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("badge");
        QTest::addColumn<QColor>("badgeInk");
        QTest::newRow("done") << int(RelayStatus::completed) << int(shell::KitIcon::check)
                              << QColor(shell::palette::success);
        QTest::newRow("to shoot") << int(RelayStatus::pending) << int(shell::KitIcon::table)
                                  << QColor(0x58, 0xA6, 0xFF);
    }

    void relaySetupCardsDrawTheKitsSigns()
    {
        QFETCH(int, status);
        QFETCH(int, badge);
        QFETCH(QColor, badgeInk);
        SchedulingFixture f;
        f.shooters(2);
        const RelayGroup g = f.filteredGroup(QStringLiteral("Rifle"));
        // The relay gets no assignments, which is why both shooters count as unassigned in either
        // row, even when the relay is completed.
        f.relay(g, 1, RelayStatus(status));
        SetupWindow w(f);
        const auto image
            = [](const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32); };
        // The group's badge: a finished group's green check, one still to shoot its blue table.
        QCOMPARE(w.shown<QLabel>("groupBadge").size(), 1);
        QLabel* mark = w.shown<QLabel>("groupBadge").first();
        // The sign property holds the KitIcon number and tells which icon was chosen; the pixel
        // comparison further down also covers its colour and size. The empty text shows that the
        // badge is a picture, not a character.
        QCOMPARE(mark->property("sign").toInt(), badge);
        QVERIFY(mark->text().isEmpty());
        QCOMPARE(
            image(mark->pixmap()), image(shell::kitIcon(shell::KitIcon(badge), badgeInk, 20).pixmap(20, 20)));
        // Both players wait for a relay: the amber warning leads the line.
        QCOMPARE(w.texts("unassignedWarning"), QStringList { "2 players not yet assigned to relays" });
        QCOMPARE(w.shown<QLabel>("unassignedWarningSign").size(), 1);
        QLabel* warning = w.shown<QLabel>("unassignedWarningSign").first();
        QCOMPARE(warning->property("sign").toInt(), int(shell::KitIcon::warning));
        QCOMPARE(image(warning->pixmap()),
            image(shell::kitIcon(shell::KitIcon::warning, QColor(0xF5, 0xB0, 0x41), 16).pixmap(16, 16)));
        // The ready card's title leads with the kit's green play sign.
        QCOMPARE(w.texts("readyTitle"), QStringList { "Ready to Shoot" });
        QCOMPARE(w.shown<QLabel>("readyTitleSign").size(), 1);
        QCOMPARE(image(w.shown<QLabel>("readyTitleSign").first()->pixmap()),
            image(shell::kitIcon(shell::KitIcon::play, shell::palette::success, 16).pixmap(16, 16)));
        // Scans the whole screen for picture characters in shown text, where kit icons are wanted;
        // on failure the message lists those found, separated by bars.
        QVERIFY2(tarvex::test::shownPictureCharacters(*w.setup).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*w.setup).join(QLatin1Char('|'))));
    }

    // Takes one relay in each state through the list: a pending one can be started, edited or
    // deleted, a live one only opened, and a completed one locked or deleted.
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
        // Covers the singular and the plural: only the first relay has an assignment, so it alone
        // reads "1 shooter".
        QCOMPARE(w.texts("relayShooters"), (QStringList { "1 shooter", "0 shooters", "0 shooters" }));
        QCOMPARE(w.texts("relayStatus"), (QStringList { "PENDING", "LIVE", "DONE" }));
        QCOMPARE(w.actions(),
            (QStringList { "startButton editButton deleteRelayButton", "openLiveButton",
                "lockButton deleteRelayButton" }));
        QCOMPARE(w.find<QPushButton>("addRelayButton")->text(), QStringLiteral("+ Add Relay 1"));
        QVERIFY(
            showsTheRedBin(w.shown<QWidget>("relayCard")[0]->findChild<QToolButton*>("deleteRelayButton")));
        w.shown<QWidget>("relayCard")[2]->findChild<QPushButton*>("lockButton")->click();
        QCOMPARE(w.snack(), QStringLiteral("Relay 3 locked — protected from deletion"));
        // Locking must replace both the lock and the delete action with unlock. value(2) gives an
        // empty string when fewer than three cards are shown, so polling stays within range while
        // the list is being refreshed.
        QVERIFY(waitUntil([&] { return w.actions().value(2) == QStringLiteral("Locked unlockButton"); }));
        // Edit opens the relay editor on the pending relay.
        w.shown<QWidget>("relayCard")[0]->findChild<QPushButton*>("editButton")->click();
        QVERIFY(waitUntil(
            [&] { return w.navigator->top()->objectName() == QStringLiteral("relayEditorScreen"); }));
    }

    void relayCardsDrawTheKitsSigns_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("statusText");
        // The status's sign: none, the kit's blue check, or the painted red dot of a live relay.
        QTest::addColumn<QString>("statusSign");
        // These three columns belong together: the button to look up on the card, the icon it must
        // carry and that icon's colour. A row names one button at most, so Start on a pending
        // relay is checked separately.
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("buttonSign");
        QTest::addColumn<QColor>("buttonInk");
        QTest::newRow("pending") << int(RelayStatus::pending) << false << "PENDING"
                                 << ""
                                 << "editButton" << int(shell::KitIcon::pencil) << QColor(0x58, 0xA6, 0xFF);
        QTest::newRow("live") << int(RelayStatus::active) << false << "LIVE"
                              << "dot"
                              << "" << -1 << QColor();
        QTest::newRow("done") << int(RelayStatus::completed) << false << "DONE"
                              << "check"
                              << "lockButton" << int(shell::KitIcon::lock) << QColor(shell::palette::success);
        // Differs from the row above only in the lock flag: the status text and its check stay the
        // same, and the lock shows beside the name instead.
        QTest::newRow("locked") << int(RelayStatus::completed) << true << "DONE"
                                << "check"
                                << "" << -1 << QColor();
    }

    void relayCardsDrawTheKitsSigns()
    {
        QFETCH(int, status);
        QFETCH(bool, locked);
        QFETCH(QString, statusText);
        QFETCH(QString, statusSign);
        QFETCH(QString, button);
        QFETCH(int, buttonSign);
        QFETCH(QColor, buttonInk);
        SchedulingFixture f;
        const RelayGroup g = f.filteredGroup(QStringLiteral("Rifle"));
        f.relay(g, 1, RelayStatus(status), locked);
        ListWindow w(f);
        QVERIFY(w.relays);
        // Waits for exactly one card before first() is called on the list.
        QVERIFY(waitUntil([&] { return w.shown<QWidget>("relayCard").size() == 1; }));
        QWidget* card = w.shown<QWidget>("relayCard").first();
        const auto image
            = [](const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32); };
        QCOMPARE(w.texts("relayStatus"), QStringList { statusText });
        auto* sign = card->findChild<QLabel*>(QStringLiteral("relayStatusSign"));
        // Works in both directions: a sign that is missing fails, and so does one that is not
        // expected. Past this line, a row that names a sign can use the pointer without a null
        // check.
        QCOMPARE(sign != nullptr, !statusSign.isEmpty());
        if (statusSign == QLatin1String("check")) {
            QCOMPARE(sign->property("sign").toInt(), int(shell::KitIcon::check));
            QCOMPARE(image(sign->pixmap()),
                image(shell::kitIcon(shell::KitIcon::check, QColor(0x58, 0xA6, 0xFF), 16).pixmap(16, 16)));
        } else if (statusSign == QLatin1String("dot")) {
            // A filled red disc: red at its heart, clear at its corners.
            const QImage dot = image(sign->pixmap());
            QVERIFY(!dot.isNull());
            // The dot is not a kit icon, so there is no picture to compare it with; two sample
            // pixels stand for the shape. A filled square would pass at the centre but fail at the
            // corner.
            QCOMPARE(dot.pixelColor(dot.width() / 2, dot.height() / 2), QColor(shell::palette::error));
            QCOMPARE(dot.pixelColor(0, 0).alpha(), 0);
        }
        // A locked relay's name carries the kit's green lock.
        auto* lock = card->findChild<QLabel*>(QStringLiteral("lockIcon"));
        // The same two-way check for the lock: present on a locked relay, absent on the others,
        // and never null inside the branch below.
        QCOMPARE(lock != nullptr, locked);
        if (locked) {
            QCOMPARE(image(lock->pixmap()),
                image(shell::kitIcon(shell::KitIcon::lock, shell::palette::success, 16).pixmap(16, 16)));
        }
        // An empty name skips this check; it does not claim that the card has no buttons. A live
        // relay, for one, still offers openLiveButton.
        if (!button.isEmpty()) {
            auto* action = card->findChild<QPushButton*>(button);
            QVERIFY(action != nullptr);
            QCOMPARE(action->property("sign").toInt(), buttonSign);
            QCOMPARE(image(action->icon().pixmap(16, 16)),
                image(shell::kitIcon(shell::KitIcon(buttonSign), buttonInk, 16).pixmap(16, 16)));
        }
        // A pending relay's Start leads with the kit's green play sign, as Edit with its pencil.
        if (RelayStatus(status) == RelayStatus::pending) {
            auto* start = card->findChild<QPushButton*>(QStringLiteral("startButton"));
            QVERIFY(start != nullptr);
            QCOMPARE(start->text(), QStringLiteral("Start"));
            QCOMPARE(start->property("sign").toInt(), int(shell::KitIcon::play));
            QCOMPARE(image(start->icon().pixmap(16, 16)),
                image(shell::kitIcon(shell::KitIcon::play, shell::palette::success, 16).pixmap(16, 16)));
        }
        QVERIFY2(tarvex::test::shownPictureCharacters(*w.relays).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*w.relays).join(QLatin1Char('|'))));
    }

    void deletionNeedsAWrittenReason()
    {
        SchedulingFixture f;
        const RelayGroup g = f.filteredGroup(QStringLiteral("Rifle"));
        // The relay is number 4 although it is the only one, so the dialog title and the log line
        // must use its number, not its place in the list.
        const Relay r = f.relay(g, 4, RelayStatus::completed);
        ListWindow w(f);
        // Must exist before the click, so that the log line written during the deletion is
        // captured.
        tarvex::test::LogCapture log;
        QVERIFY(w.click("deleteRelayButton"));
        QCOMPARE(w.find<QLabel>("dialogTitle")->text(), QStringLiteral("Delete Relay 4?"));
        QPushButton* remove = w.find<QPushButton>("deleteButton");
        QVERIFY(!remove->isEnabled());
        QLineEdit* reason = w.find<QLineEdit>("reasonField");
        // Blanks alone do not count as a reason, so the delete button has to stay disabled.
        QTest::keyClicks(reason, "   ");
        QVERIFY(!remove->isEnabled());
        // The field now holds the three blanks, the words and one more blank, yet the log line is
        // expected to have "made twice" directly after "Reason: ", so leading blanks must be
        // dropped.
        QTest::keyClicks(reason, "made twice ");
        QVERIFY(remove->isEnabled());
        remove->click();
        // The row has to be gone from the table first; the log and then the list's empty notice
        // are checked after that.
        QVERIFY(waitUntil([&] { return f.count("relays") == 0; }));
        QVERIFY(
            log.contains(QStringLiteral("[RelayDelete] Relay 4 (%1) deleted. Reason: made twice").arg(r.id)));
        QVERIFY(waitUntil([&] { return w.texts("noRelays").size() == 1; }));
    }
};

// The class is declared with Q_OBJECT in a .cpp file, so moc's output has to be included after it;
// without that include the meta-object code would be missing at link time.
TARVEX_TEST_MAIN(tst_RelayScreens)
#include "tst_relay_screens.moc"
