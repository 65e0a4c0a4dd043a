/*
 * Exercises the relay group screen through its widgets: day chips, counts, relay cards and their
 * menus, lane swaps, the dialogs and the bar's actions. A test writes shooters, relays and
 * assignments into the fixture's database, opens the screen through Relay Setup and acts on
 * widgets found by object name. It then compares what is shown, what the message says and what the
 * tables hold. Services have to be registered before the window is built, which the tests do by
 * calling groupScreenActions() within the window's arguments. Many steps finish only after the
 * event loop has run, so the tests wait for a visible or stored result before they go on. Signs
 * are checked both as exact images and by the contrast they reach when drawn.
 */
#include "competition/competition_documents.h"
#include "range/scheduling/ui/relay_group_screen.h"
#include "range/scheduling/ui/relay_setup_screen.h"
#include "scheduling_window.h"
#include "shell/tests/recording_system_actions.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/picture_characters.h"
#include <QScopeGuard>

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::competition;
using namespace tarvex::range::contest;
using namespace tarvex::range::contest::test;
using tarvex::test::waitUntil;

namespace
{

// The relay group screen reached from Relay Setup's group card.
struct GroupScreenWindow : SchedulingWindow {
    // The recorder is not used inside; what counts is when it is made. With groupScreenActions(f)
    // written as the argument, the services are in the registry before the base class builds the
    // first screen. As the waits' results are dropped, a test learns of a failed start from a null
    // group.
    GroupScreenWindow(SchedulingFixture& f, std::shared_ptr<shell::test::RecordingSystemActions> recorder)
        : SchedulingWindow(f, &buildRelaySetupScreen)
    {
        auto* setup = qobject_cast<RelaySetupScreen*>(screen);
        waitUntil([setup] { return setup && !setup->setup().isLoading(); });
        if (QWidget* card = find(QStringLiteral("groupCard"))) {
            QTest::mouseClick(card, Qt::LeftButton);
        }
        waitUntil([this] { return qobject_cast<RelayGroupScreen*>(navigator->top()) != nullptr; });
        group = qobject_cast<RelayGroupScreen*>(navigator->top());
        if (group) {
            screen = group;
            // Players come back in the order given, so that shuffling has the same outcome in each
            // run.
            group->board().shuffle = [](QList<CompPlayer> players) { return players; };
        }
        (void)recorder;
        settle();
    }

    // Waits until the board has loaded and then lets pending events run, so that the widgets catch
    // up with the data. Tests call it again after a change that reloads the board, before they
    // reach for a card.
    void settle()
    {
        waitUntil([this] { return group && !group->board().isLoading(); });
        QCoreApplication::processEvents();
    }

    // Looks for the whole text, the count included: "Day 2 (3)" is found, "Day 2" is not. The
    // result is null if no shown chip matches, so it should be checked before it is clicked.
    QPushButton* chip(const QString& text)
    {
        for (QPushButton* button : shown<QPushButton>(QStringLiteral("dayChip"))) {
            if (button->text() == text) {
                return button;
            }
        }
        return nullptr;
    }

    // The index counts the cards shown at the moment, not relay numbers. With Day 2 chosen,
    // card(0) may be Relay 4. A position past the end gives null.
    QWidget* card(int index) { return shown<QWidget>(QStringLiteral("relayCard")).value(index); }

    // Stays null if Relay Setup did not lead to the group screen.
    RelayGroupScreen* group = nullptr;
};

// The recording actions and the fixture's publisher, registered before the screens take them.
std::shared_ptr<shell::test::RecordingSystemActions> groupScreenActions(SchedulingFixture& f)
{
    // Returned as well as registered, so that a test can line up answers for the time picker and
    // look at the requests afterwards. No competition documents are registered here, and
    // documentsSayWhyTheyAreNotMade depends on that.
    auto recorder = std::make_shared<shell::test::RecordingSystemActions>();
    tarvex::test::registry().registerInstance<shell::SystemActions>(recorder);
    tarvex::test::registry().registerInstance<FirebaseCompetitionSyncService>(f.publisher);
    return recorder;
}

// Inserts a relay with ten targets directly into the table. An empty day means not scheduled yet.
// The suffix with the number keeps the ids of differently numbered relays distinct.
Relay groupScreenRelay(SchedulingFixture& f, const RelayGroup& g, int number, std::optional<int> day,
    std::optional<QString> time = std::nullopt)
{
    Relay r = newRelay(g.id, number);
    r.id += QStringLiteral("_g") + QString::number(number);
    r.scheduledDay = day;
    r.scheduledTime = time;
    r.targetCount = 10;
    f.db->insert(QStringLiteral("relays"), relayToMap(r));
    return r;
}

} // namespace

class tst_RelayGroupScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chipsCountsFairnessAndLanes()
    {
        SchedulingFixture f;
        const QList<CompPlayer> s = f.shooters(8);
        const RelayGroup g = f.filteredGroup(QStringLiteral("Rifle"));
        QList<Relay> relays;
        for (int n = 1; n <= 6; ++n) {
            // Relays 1 to 3 go on day 1 and 4 to 6 on day 2. Day 3 stays empty, and its chip is
            // expected without a number.
            relays.append(groupScreenRelay(f, g, n, n <= 3 ? 1 : 2, QStringLiteral("08:30")));
        }
        // Players s[2] to s[6] are moved to one district and placed in lanes 1 to 5 of relay 1,
        // the lane being i - 1. With s[0] in relay 4 that makes 6 of 8 assigned and leaves s[1]
        // and s[7] over.
        for (int i = 2; i < 7; ++i) {
            f.db->update(QStringLiteral("comp_players"), Json { { "district", "North" } },
                QStringLiteral("id = ?"), { s[i].id.toStdString() });
            f.assignment(relays[0], s[i], i - 1, AssignmentStatus::assigned);
        }
        f.assignment(relays[3], s[0], 1, AssignmentStatus::assigned);
        GroupScreenWindow w(f, groupScreenActions(f));
        QVERIFY(w.group);
        QStringList chips;
        for (QPushButton* button : w.shown<QPushButton>(QStringLiteral("dayChip"))) {
            chips.append(button->text());
        }
        QCOMPARE(chips, (QStringList { "All (6)", "Day 1 (3)", "Day 2 (3)", "Day 3" }));
        // The chosen day reads on its orange (white read at 2.5 : 1 there).
        for (QPushButton* button : w.shown<QPushButton>(QStringLiteral("dayChip"))) {
            if (button->isChecked()) {
                // The measured area leaves out half the button's height on the left and right and
                // four pixels above and below, so that the chip's rim does not take part in the
                // contrast.
                const double chosen = tarvex::test::drawnContrastWithin(
                    *button, button->rect().adjusted(button->height() / 2, 4, -button->height() / 2, -4));
                QVERIFY2(chosen >= 4.5,
                    qPrintable(button->text() + QStringLiteral(": ") + QString::number(chosen)));
            }
        }
        QCOMPARE(w.texts("countPlayers"), QStringList { "8" });
        QCOMPARE(w.texts("countAssigned"), QStringList { "6" });
        QCOMPARE(w.texts("countUnassigned"), QStringList { "2" });
        QCOMPARE(w.texts("relaySubtitle").first(),
            QStringLiteral("Day 1, 08:30  \u2014  5 shooters  \u2014  Pending"));
        QCOMPARE(w.texts("relaySubtitle").at(1),
            QStringLiteral("Day 1, 08:30  \u2014  0 shooters  \u2014  Pending"));
        QLabel* dot = w.card(0)->findChild<QLabel*>(QStringLiteral("fairnessDot"));
        QVERIFY(dot);
        // Five shooters from a single district are the one-sided case, so the mark must be poor
        // and the tooltip must name the district with its count. A relay without shooters has
        // nothing to judge and carries no dot.
        QCOMPARE(dot->property("fairness").toString(), QStringLiteral("poor"));
        QCOMPARE(dot->toolTip(), QStringLiteral("North: 5"));
        QVERIFY(!w.card(1)->findChild<QLabel*>(QStringLiteral("fairnessDot")));
        QCOMPARE(w.card(1)->findChild<QPushButton*>(QStringLiteral("startButton"))->toolTip(),
            QStringLiteral("No shooters yet \u2014 assign lanes after connecting targets"));

        // The cards open to their lanes.
        w.card(0)->findChild<QToolButton*>(QStringLiteral("expandButton"))->click();
        // The list is zero-based and the bibs start at 1, so s[2] to s[6] appear as #003 to #007,
        // in lane order.
        QCOMPARE(w.texts("laneBib"), (QStringList { "#003", "#004", "#005", "#006", "#007" }));

        QVERIFY(w.chip("Day 2 (3)"));
        w.chip("Day 2 (3)")->click();
        QVERIFY(waitUntil([&] { return w.texts("countRelays") == QStringList { "3" }; }));
        // Choosing a day narrows the relays but not the player counts, which cover the whole
        // group. Only one shooter is in a Day 2 relay, yet 6 assigned and 2 unassigned remain.
        QCOMPARE(w.texts("countAssigned"), QStringList { "6" });
        QCOMPARE(w.texts("countUnassigned"), QStringList { "2" });
        QCOMPARE(w.texts("relayTitle"), (QStringList { "Relay 4", "Relay 5", "Relay 6" }));
        // A drag while a day is chosen leaves the numbers as they are.
        const QString before
            = f.read(QStringLiteral("SELECT group_concat(relayNumber) FROM relays ORDER BY id"));
        // Calls the list's drop handling directly instead of imitating a mouse drag. The positions
        // refer to the filtered list, where 0 is Relay 4; they do not fit the full order of the
        // group, so nothing may be renumbered.
        w.find<RelayCardList>(QStringLiteral("relayList"))->dropRelay(0, 2);
        QCoreApplication::processEvents();
        QCOMPARE(f.read(QStringLiteral("SELECT group_concat(relayNumber) FROM relays ORDER BY id")), before);
        QCOMPARE(w.texts("relayTitle"), (QStringList { "Relay 4", "Relay 5", "Relay 6" }));
    }

    void renumberingPreviewsAndReports()
    {
        SchedulingFixture f;
        const RelayGroup g = f.filteredGroup(QStringLiteral("Rifle"));
        // The numbers have gaps on purpose: renumbering has to close them and not merely shift
        // them.
        for (const int n : { 3, 5, 9 }) {
            groupScreenRelay(f, g, n, std::nullopt);
        }
        GroupScreenWindow w(f, groupScreenActions(f));
        QVERIFY(w.click("renumberButton"));
        QCOMPARE(w.find<QLabel>("renumberPreview")->text(), QStringLiteral("3 relays \u2192 R1 to R3"));
        QLineEdit* start = w.find<QLineEdit>("startField");
        start->clear();
        QCOMPARE(w.find<QLabel>("renumberPreview")->text(), QStringLiteral("3 relays \u2192 R1 to R3"));
        // With the field empty the preview falls back to a start of 1, but confirming is another
        // matter: the dialog has to stay open until a number is typed.
        QVERIFY(w.click("renumberButton"));
        QVERIFY(w.find<QWidget>("renumberDialog") != nullptr);
        QTest::keyClicks(start, "10");
        // The last number is start plus count minus one: 10 + 3 - 1 = 12.
        QCOMPARE(w.find<QLabel>("renumberPreview")->text(), QStringLiteral("3 relays \u2192 R10 to R12"));
        // The bar's action and the dialog's confirming button share this object name, so the
        // search starts from the dialog.
        w.find<QWidget>("renumberDialog")->findChild<QPushButton*>("renumberButton")->click();
        QCOMPARE(w.snack(), QStringLiteral("Renumbered 3 relays: 10 \u2192 12"));
        QCOMPARE(f.read(QStringLiteral("SELECT group_concat(relayNumber) FROM relays ORDER BY relayNumber")),
            QStringLiteral("10,11,12"));
        QVERIFY(waitUntil([&] { return w.texts("relayTitle").value(2) == QStringLiteral("Relay 12"); }));
    }

    void anEmptyGroupOffersAutoCreation_data()
    {
        QTest::addColumn<int>("players");
        QTest::addColumn<QString>("line");
        QTest::newRow("with players") << 25 << "25 players available for 10m Air Rifle";
        QTest::newRow("without players") << 0 << "0 players available for 10m Air Rifle";
    }

    void anEmptyGroupOffersAutoCreation()
    {
        QFETCH(int, players);
        QFETCH(QString, line);
        SchedulingFixture f;
        // With 0 players this still sets up the event, so the second row tests a group without
        // players and not a competition without events.
        f.shooters(players);
        f.filteredGroup(QStringLiteral("Rifle"));
        GroupScreenWindow w(f, groupScreenActions(f));
        QCOMPARE(w.texts("emptyLine"), QStringList { line });
        QPushButton* create = w.find<QPushButton>("autoCreateButton");
        QCOMPARE(create->isEnabled(), players > 0);
        QCOMPARE(w.texts("emptyHint").size(), players > 0 ? 0 : 1);
        // The empty list's timer and the creation's stars are the kit's painted signs, the stars in
        // the ink of the button's words on its orange face, or in the closed grey.
        auto* mark = w.find<QLabel>("emptyIcon");
        QCOMPARE(mark->property("sign").toInt(), int(shell::KitIcon::timer));
        // Both pictures are brought to the same form and compared pixel by pixel, so a wrong sign,
        // colour or size fails alike.
        QCOMPARE(argb(mark->pixmap()), kitImage(shell::KitIcon::timer, shell::palette::textMuted, 56));
        QCOMPARE(create->text(), QStringLiteral("Auto-Create Relays"));
        QCOMPARE(create->property("sign").toInt(), int(shell::KitIcon::stars));
        // An icon holds separate pictures for its normal and disabled states. The one compared
        // must be the one the button shows, which depends on whether there are players to place.
        QCOMPARE(argb(create->icon().pixmap(QSize(18, 18), players > 0 ? QIcon::Normal : QIcon::Disabled)),
            kitImage(shell::KitIcon::stars,
                players > 0 ? shell::readableTextOn(shell::palette::primary)
                            : shell::disabledTextOn(shell::palette::border),
                18));
        QVERIFY2(tarvex::test::shownPictureCharacters(*w.group).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*w.group).join(QLatin1Char('|'))));
        // Without players automatic assignment stops at a message, and the rest of the test, which
        // works in its dialog, does not apply.
        if (players == 0) {
            QVERIFY(w.click("autoAssignButton"));
            QCOMPARE(w.snack(), QStringLiteral("No players registered for this event type"));
            return;
        }
        create->click();
        QLineEdit* lanes = w.find<QLineEdit>("lanesField");
        QLabel* info = w.find<QLabel>("autoAssignInfo");
        // The dialog starts from ten lanes: 25 players over 10 lanes round up to 3 relays.
        QCOMPARE(info->text(), QStringLiteral("Will create 3 relays with up to 10 shooters each"));
        // With 25 lanes one relay is enough. A zero is shown as typed, while the relays are
        // counted as if each took one player, which gives 25; creation is closed in that case.
        // Text that is no number falls back to ten lanes and leaves creation open.
        const QList<std::pair<QString, QString>> typed {
            { "25", "Will create 1 relay with up to 25 shooters each" },
            { "0", "Will create 25 relays with up to 0 shooters each" },
            { "x", "Will create 3 relays with up to 10 shooters each" }
        };
        for (const auto& [text, expected] : typed) {
            lanes->setText(text);
            QCOMPARE(info->text(), expected);
            QCOMPARE(w.find<QPushButton>("createButton")->isEnabled(), text != QStringLiteral("0"));
        }
        lanes->setText(QStringLiteral("10"));
        w.find<QPushButton>("createButton")->click();
        QVERIFY(waitUntil([&] { return w.shown<QWidget>("relayCard").size() == 3; }));
        QCOMPARE(w.texts("countAssigned"), QStringList { "25" });
        // Three relays and 25 assignments go out as one push of the group, not as one push for
        // each row.
        QCOMPARE(f.publisher->pushedGroups.size(), 1);
    }

    void relayCardsAndTheirMenusDrawTheKitsSigns_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("statusSign");
        QTest::addColumn<QColor>("statusInk");
        QTest::addColumn<QString>("startName");
        QTest::addColumn<QString>("startText");
        QTest::addColumn<QColor>("startInk");
        QTest::newRow("pending") << int(RelayStatus::pending) << int(shell::KitIcon::timer)
                                 << QColor(0x8B, 0x94, 0x9E) << "startButton"
                                 << "START" << QColor(shell::palette::success);
        QTest::newRow("active") << int(RelayStatus::active) << int(shell::KitIcon::play)
                                << QColor(0xF0, 0x88, 0x3E) << "resumeButton"
                                << "RESUME" << QColor(0xF0, 0x88, 0x3E);
        // A completed relay can be neither started nor resumed. Its row names no button, and the
        // test then skips the checks on the start button's face.
        QTest::newRow("completed") << int(RelayStatus::completed) << int(shell::KitIcon::check)
                                   << QColor(shell::palette::success) << ""
                                   << "" << QColor();
    }

    void relayCardsAndTheirMenusDrawTheKitsSigns()
    {
        QFETCH(int, status);
        QFETCH(int, statusSign);
        QFETCH(QColor, statusInk);
        QFETCH(QString, startName);
        QFETCH(QString, startText);
        QFETCH(QColor, startInk);
        SchedulingFixture f;
        f.shooters(2);
        const RelayGroup g = f.filteredGroup(QStringLiteral("Rifle"));
        // The status travels through the table as an int and is turned back into the enum here, as
        // is the sign further down.
        f.relay(g, 1, RelayStatus(status));
        GroupScreenWindow w(f, groupScreenActions(f));
        QVERIFY(waitUntil([&] { return w.card(0) != nullptr; }));
        QWidget* card = w.card(0);
        auto* mark = card->findChild<QLabel*>(QStringLiteral("relayStatusIcon"));
        QVERIFY(mark != nullptr);
        QCOMPARE(mark->property("sign").toInt(), statusSign);
        QCOMPARE(argb(mark->pixmap()), kitImage(shell::KitIcon(statusSign), statusInk, 14));
        // START and RESUME lead with the kit's play sign in their outline's colour.
        auto* start = startName.isEmpty() ? nullptr : card->findChild<QPushButton*>(startName);
        // Guards the rows against a missing button: one must be found exactly when the row names
        // one.
        QCOMPARE(start != nullptr, !startName.isEmpty());
        if (start != nullptr) {
            QCOMPARE(start->text(), startText);
            QCOMPARE(start->property("sign").toInt(), int(shell::KitIcon::play));
            QCOMPARE(argb(start->icon().pixmap(QSize(16, 16))), kitImage(shell::KitIcon::play, startInk, 16));
        }
        // The card's menu entries carry the kit's signs, their words no picture character.
        const QList<std::pair<QString, shell::KitIcon>> entries { { "day", shell::KitIcon::calendar },
            { "time", shell::KitIcon::history }, { "add_player", shell::KitIcon::plus },
            { "assigned_players", shell::KitIcon::menu }, { "relay_summary", shell::KitIcon::chart },
            { "scoresheets", shell::KitIcon::checkBox } };
        auto* menu = card->findChild<QMenu*>(QStringLiteral("relayMenu"));
        QVERIFY(menu != nullptr);
        // Entries are looked up by object name, so this loop does not check their order;
        // timesGoThroughTheTimePicker does that.
        for (const auto& [key, sign] : entries) {
            auto* action = menu->findChild<QAction*>(key);
            QVERIFY2(action != nullptr, qPrintable(key));
            QCOMPARE(action->property("sign").toInt(), int(sign));
            QCOMPARE(argb(action->icon().pixmap(18, 18)), kitImage(sign, shell::palette::text, 18));
            QVERIFY2(!tarvex::test::holdsPictureCharacter(action->text()), qPrintable(action->text()));
        }
        QCOMPARE(
            menu->findChild<QAction*>("scoresheets")->text(), QStringLiteral("Sign Sheets (Safety Record)"));
        // A relay without players offers Add Player with the kit's person and plus.
        auto* add = card->findChild<QPushButton*>(QStringLiteral("addPlayerButton"));
        QVERIFY(add != nullptr);
        QCOMPARE(add->text(), QStringLiteral("Add Player"));
        QCOMPARE(add->property("sign").toInt(), int(shell::KitIcon::personAdd));
        QCOMPARE(argb(add->icon().pixmap(QSize(18, 18))),
            kitImage(shell::KitIcon::personAdd, shell::readableTextOn(shell::palette::primary), 18));
        // The button could be found and checked while the card was closed, as findChild does not
        // care about visibility. The card is opened so that the search for picture characters,
        // which looks at shown widgets, takes in this part too.
        card->findChild<QToolButton*>(QStringLiteral("expandButton"))->click();
        QVERIFY(waitUntil([&] { return add->isVisible(); }));
        QVERIFY2(tarvex::test::shownPictureCharacters(*w.group).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*w.group).join(QLatin1Char('|'))));
    }

    void timesGoThroughTheTimePicker()
    {
        SchedulingFixture f;
        const RelayGroup g = f.filteredGroup(QStringLiteral("Rifle"));
        // A time without leading zeros, to show that the picker still opens at five past nine.
        groupScreenRelay(f, g, 1, 1, QStringLiteral("9:5"));
        auto recorder = groupScreenActions(f);
        // One answer for two requests: the first gets 14:30, and the second finds none left, which
        // stands for a cancelled picker.
        recorder->timeAnswers = { QTime(14, 30) };
        GroupScreenWindow w(f, recorder);
        QMenu* menu = w.card(0)->findChild<QMenu*>(QStringLiteral("relayMenu"));
        QStringList keys;
        // Separators have no object name, so a dash marks their place and the grouping of the menu
        // is checked together with its order.
        for (QAction* action : menu->actions()) {
            keys.append(action->isSeparator() ? QStringLiteral("-") : action->objectName());
        }
        QCOMPARE(keys,
            (QStringList {
                "day", "time", "add_player", "-", "assigned_players", "relay_summary", "scoresheets" }));
        menu->findChild<QAction*>(QStringLiteral("time"))->trigger();
        QVERIFY(
            waitUntil([&] { return f.read(QStringLiteral("SELECT scheduledTime FROM relays")) == "14:30"; }));
        QCOMPARE(recorder->timeRequests.size(), 1);
        QCOMPARE(recorder->timeRequests[0].initial, QTime(9, 5));
        QVERIFY(waitUntil([&] { return w.texts("relaySubtitle").value(0).startsWith("Day 1, 14:30"); }));
        // Cancelled: nothing changes.
        w.card(0)->findChild<QMenu*>(QStringLiteral("relayMenu"))->findChild<QAction*>("time")->trigger();
        QVERIFY(waitUntil([&] { return recorder->timeRequests.size() == 2; }));
        // The picker now starts from the time stored a moment ago, so the menu works with the new
        // value and not with the one the screen was opened with.
        QCOMPARE(recorder->timeRequests[1].initial, QTime(14, 30));
        QCOMPARE(f.read(QStringLiteral("SELECT scheduledTime FROM relays")), QStringLiteral("14:30"));
    }

    void tappedLanesMarkTheSwapAndSwap()
    {
        SchedulingFixture f;
        const QList<CompPlayer> s = f.shooters(2);
        const RelayGroup g = f.filteredGroup(QStringLiteral("Rifle"));
        const Relay r = groupScreenRelay(f, g, 1, 1);
        // Lanes 2 and 6 are occupied and the lanes between are free. The rows used below are the
        // shooters' rows by position, 0 for lane 2 and 1 for lane 6, not lane numbers.
        f.assignment(r, s[0], 2, AssignmentStatus::assigned);
        f.assignment(r, s[1], 6, AssignmentStatus::assigned);
        GroupScreenWindow w(f, groupScreenActions(f));
        w.card(0)->findChild<QToolButton*>(QStringLiteral("expandButton"))->click();
        QTest::mouseClick(w.shown<QWidget>("laneRow").value(0), Qt::LeftButton);
        QCOMPARE(w.snack(), QStringLiteral("Select another player to swap with, or tap empty lane"));
        QVERIFY(w.find<QToolButton>("cancelSwapButton"));
        QCOMPARE(w.shown<QWidget>("swapMark").size(), 1);
        // Leaving the swap has to clear the chosen lane as well as the mark. The next tap shows
        // it: it picks a source again, where a leftover choice would have taken it as the second
        // half of a swap.
        QVERIFY(w.click("cancelSwapButton"));
        QVERIFY(waitUntil([&] { return w.shown<QWidget>("swapMark").isEmpty(); }));
        QVERIFY(w.shown<QWidget>("cancelSwapButton").isEmpty());
        QTest::mouseClick(w.shown<QWidget>("laneRow").value(0), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return w.shown<QWidget>("swapMark").size() == 1; }));
        QTest::mouseClick(w.shown<QWidget>("laneRow").value(1), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return w.snack() == QStringLiteral("Players swapped"); }));
        // The lanes stay as they were and the players change places: s[1] is now in lane 2 and
        // s[0] in lane 6. The rows come back joined by line breaks.
        QCOMPARE(f.read(QStringLiteral(
                     "SELECT playerId || ' ' || laneNumber FROM player_assignments ORDER BY laneNumber")),
            QStringLiteral("%1 2\n%2 6").arg(s[1].id, s[0].id));
    }

    // On the application's dark face a lane's remove button shows its cross, and the way out of a
    // swap its red one: the stock drawings are dark grey and all but vanish there.
    void theLaneSignsReadOnTheDarkCard_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("red");
        QTest::addColumn<QColor>("ink");
        // Each row gives the button to look for, the ink its cross is painted in, and whether the
        // drawn picture must also come out red.
        QTest::newRow("remove a player") << "removeLaneButton" << false << shell::palette::textMuted;
        QTest::newRow("cancel the swap") << "cancelSwapButton" << true << shell::palette::error;
    }

    void theLaneSignsReadOnTheDarkCard()
    {
        QFETCH(QString, button);
        QFETCH(bool, red);
        SchedulingFixture f;
        const QList<CompPlayer> s = f.shooters(2);
        const RelayGroup g = f.filteredGroup(QStringLiteral("Rifle"));
        const Relay r = groupScreenRelay(f, g, 1, 1);
        f.assignment(r, s[0], 2, AssignmentStatus::assigned);
        f.assignment(r, s[1], 6, AssignmentStatus::assigned);
        // The style sheet belongs to the whole application and would carry over into later tests.
        // The guard takes it off again even when a failed check leaves the test early. It is set
        // before the window is built so that the screens are drawn with it from the start.
        qApp->setStyleSheet(shell::darkStyleSheet());
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        GroupScreenWindow w(f, groupScreenActions(f));
        w.card(0)->findChild<QToolButton*>(QStringLiteral("expandButton"))->click();
        // The second row becomes the swap's source; the first keeps its remove button.
        QTest::mouseClick(w.shown<QWidget>("laneRow").value(1), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return w.shown<QWidget>("swapMark").size() == 1; }));
        QList<QToolButton*> shown = w.shown<QToolButton>(button);
        QVERIFY(!shown.isEmpty());
        QToolButton* sign = shown.first();
        // Both are the kit's painted cross, in an ink that reads on the dark face.
        QFETCH(QColor, ink);
        QVERIFY(shell::contrastRatio(ink, shell::palette::background) >= 4.5);
        QCOMPARE(argb(sign->icon().pixmap(20, 20)), kitImage(shell::KitIcon::close, ink, 20));
        // The button's place is translated into the window's coordinates and the window is grabbed
        // there, so the sign is measured on the background it is really drawn on. The icon's own
        // picture has no such background.
        const QRect area(sign->mapTo(&w.window, QPoint(0, 0)), sign->size());
        const QImage drawn = w.window.grab(area).toImage();
        const double contrast = tarvex::test::pictureContrastWithin(drawn, drawn.rect());
        QVERIFY2(contrast >= 3.0, qPrintable(QString::number(contrast)));
        // Red means here that the red part is more than twice the green and more than twice the
        // blue. The ink is read from the grabbed picture, so a style that recolours the sign would
        // be noticed.
        if (red) {
            const QColor ink = tarvex::test::pictureInkWithin(drawn, drawn.rect());
            QVERIFY2(ink.red() > 2 * ink.green() && ink.red() > 2 * ink.blue(), qPrintable(ink.name()));
        }
    }

    // The bar's actions read on the dark bar and are told apart by their signs: shuffling and
    // refreshing drew the same stock arrows.
    void theBarActionsAreDistinctReadableSigns()
    {
        SchedulingFixture f;
        f.shooters(2);
        const RelayGroup g = f.filteredGroup(QStringLiteral("Rifle"));
        groupScreenRelay(f, g, 1, 1);
        qApp->setStyleSheet(shell::darkStyleSheet());
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        GroupScreenWindow w(f, groupScreenActions(f));
        const QStringList names { "renumberButton", "shuffleButton", "addRelayButton", "autoAssignButton",
            "combinedPdfButton", "refreshButton" };
        QList<QImage> signs;
        for (const QString& name : names) {
            QList<QToolButton*> shown = w.shown<QToolButton>(name);
            // Exactly one of each is expected, so an action missing from the bar and one drawn
            // twice both fail.
            QVERIFY2(shown.size() == 1, qPrintable(name));
            QToolButton* action = shown.first();
            QVERIFY2(!action->toolTip().isEmpty(), qPrintable(name));
            const QImage drawn
                = w.window.grab(QRect(action->mapTo(&w.window, QPoint(0, 0)), action->size())).toImage();
            const double contrast = tarvex::test::pictureContrastWithin(drawn, drawn.rect());
            QVERIFY2(contrast >= 3.0, qPrintable(name + QStringLiteral(": ") + QString::number(contrast)));
            // The icons are put into one pixel format before they are kept, so that two signs
            // differ because of their pixels and not because of how they are stored.
            signs.append(action->icon().pixmap(20, 20).toImage().convertToFormat(QImage::Format_ARGB32));
        }
        // Compares each pair once, 15 pairs for six signs. The lists of signs and names run in
        // step, so a failure can name both actions.
        for (qsizetype a = 0; a < signs.size(); ++a) {
            for (qsizetype b = a + 1; b < signs.size(); ++b) {
                QVERIFY2(signs[a] != signs[b], qPrintable(names[a] + QStringLiteral(" / ") + names[b]));
            }
        }
    }

    // The Select Player dialog's magnifier is the kit's, in an ink that reads on the field: the
    // stock drawing was dark on the dark face.
    void theSelectPlayerSearchSignReads()
    {
        SchedulingFixture f;
        const QList<CompPlayer> s = f.shooters(2);
        const RelayGroup g = f.filteredGroup(QStringLiteral("Rifle"));
        groupScreenRelay(f, g, 1, 1);
        GroupScreenWindow w(f, groupScreenActions(f));
        // Add Player in the card's menu opens the dialog; the field is then looked up from the
        // window helper by its object name.
        w.card(0)
            ->findChild<QMenu*>(QStringLiteral("relayMenu"))
            ->findChild<QAction*>("add_player")
            ->trigger();
        QLineEdit* field = w.find<QLineEdit>("playerSearchField");
        QVERIFY(field != nullptr);
        QVERIFY(field->findChild<QAction*>(QStringLiteral("searchSign")) != nullptr);
        // The sign being present is not enough, as a dark one was there before too. What counts is
        // the contrast measured in the window.
        const double contrast = tarvex::test::leadingSignContrast(*field, w.window);
        QVERIFY2(contrast >= 3.0, qPrintable(QString::number(contrast)));
    }

    void playersAreAddedRemovedAndRelaysRescheduledThroughTheirDialogs()
    {
        SchedulingFixture f;
        const QList<CompPlayer> s = f.shooters(3);
        // Adds the pistol event without any new shooters, and the next line registers s[2] for it.
        // S3 is then in two events, the case in which the dialog has to ask for one.
        f.shooters(0, training::EventType::airPistol10m);
        f.registration(f.events.value(training::EventType::airPistol10m), s[2]);
        const RelayGroup g = f.filteredGroup(QStringLiteral("Rifle"));
        const Relay r = groupScreenRelay(f, g, 1, 1);
        f.assignment(r, s[0], 1, AssignmentStatus::assigned);
        GroupScreenWindow w(f, groupScreenActions(f));
        // Finds the card anew on each call, so that it does not hold on to a menu from before a
        // reload.
        const auto menuEntry = [&](const char* key) {
            return w.card(0)->findChild<QMenu*>(QStringLiteral("relayMenu"))->findChild<QAction*>(key);
        };

        menuEntry("add_player")->trigger();
        QListWidget* list = w.find<QListWidget>("playerList");
        // Three shooters are registered and S1 already has a lane in this relay, so two are on
        // offer.
        QCOMPARE(list->count(), 2);
        QLineEdit* search = w.find<QLineEdit>("playerSearchField");
        QTest::keyClicks(search, "zz");
        QVERIFY(w.find<QLabel>("noPlayersFound"));
        // The blank typed before the digit is part of the search and matches nobody, while the
        // bare digit finds S3. The text is not trimmed.
        search->setText(QStringLiteral(" 3"));
        QCOMPARE(list->count(), 0);
        search->setText(QStringLiteral("3"));
        QCOMPARE(list->count(), 1);
        // The list takes mouse events on its viewport, and the item's rectangle is given in the
        // viewport's coordinates, so the click goes there and not to the list widget.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QCOMPARE(w.find<QLabel>("dialogTitle")->text(), QStringLiteral("S3 — which event?"));
        QStringList codes;
        for (QPushButton* button : w.shown<QPushButton>("eventChoice")) {
            codes.append(button->text());
        }
        QCOMPARE(codes, (QStringList { "AR 10m", "AP 10m" }));
        w.shown<QPushButton>("eventChoice").value(1)->click();
        // Lane 1 is taken by S1, so the new shooter gets lane 2. The stored event must be the one
        // chosen in the dialog, not the group's rifle event.
        QVERIFY(waitUntil([&] {
            return f.read(QStringLiteral(
                       "SELECT laneNumber || ' ' || eventType FROM player_assignments WHERE playerId = '%1'")
                              .arg(s[2].id))
                == QStringLiteral("2 airPistol10m");
        }));

        w.settle();
        w.card(0)->findChild<QToolButton*>(QStringLiteral("expandButton"))->click();
        // The first remove button belongs to the lowest occupied lane, here S1 in lane 1, as the
        // question in the dialog confirms.
        w.shown<QToolButton>("removeLaneButton").value(0)->click();
        QCOMPARE(w.find<QLabel>("dialogText")->text(), QStringLiteral("Remove S1 from Relay 1, Lane 1?"));
        QVERIFY(w.click("confirmYes"));
        QVERIFY(waitUntil([&] { return f.count("player_assignments") == 1; }));

        w.settle();
        menuEntry("day")->trigger();
        QCOMPARE(w.find<QLabel>("dialogTitle")->text(), QStringLiteral("Relay 1 — Schedule Day"));
        QVERIFY(w.find<QRadioButton>("dayChoice1")->isChecked());
        QVERIFY(w.find<QRadioButton>("dayChoice3"));
        QVERIFY(w.click("noDayChoice"));
        // A relay without a day stores NULL. The query turns that into a word, so that a cleared
        // day can be told from a missing row.
        QVERIFY(waitUntil([&] {
            return f.read(QStringLiteral("SELECT ifnull(scheduledDay, 'none') FROM relays")) == "none";
        }));
        QVERIFY(waitUntil([&] { return w.texts("relaySubtitle").value(0).startsWith("No day"); }));
    }

    void relaysAreAddedAndShuffledThroughTheirDialogs()
    {
        SchedulingFixture f;
        const QList<CompPlayer> s = f.shooters(4);
        const RelayGroup g = f.filteredGroup(QStringLiteral("Rifle"));
        // The only relay has number 5, so the relay added below has to become 6: the next number
        // follows the highest one and not the count of relays.
        const Relay five = groupScreenRelay(f, g, 5, std::nullopt);
        for (int i = 0; i < 4; ++i) {
            f.assignment(five, s[i], i + 1, AssignmentStatus::assigned);
        }
        GroupScreenWindow w(f, groupScreenActions(f));
        QVERIFY(w.click("addRelayButton"));
        QLineEdit* lanes = w.find<QLineEdit>("lanesField");
        // Zero lanes are refused: the dialog stays open, and the same field is then used for a
        // proper number.
        lanes->setText(QStringLiteral("0"));
        QVERIFY(w.click("addButton"));
        QVERIFY(w.find<QWidget>("addRelayDialog"));
        lanes->setText(QStringLiteral("8"));
        auto* days = w.find<QComboBox>("dayChoice");
        // The choices are the competition's three days and one entry for no day, which comes
        // first. Index 3 is therefore Day 3, as the stored "8 3" confirms.
        QCOMPARE(days->count(), 4);
        days->setCurrentIndex(3);
        QVERIFY(w.click("addButton"));
        QVERIFY(waitUntil([&] { return f.count("relays") == 2; }));
        QCOMPARE(f.read(QStringLiteral(
                     "SELECT targetCount || ' ' || scheduledDay FROM relays WHERE relayNumber = 6")),
            QStringLiteral("8 3"));

        w.settle();
        QVERIFY(w.click("shuffleButton"));
        // Spreading by district is the choice on opening; switching to clubs makes sure that the
        // other way runs as well.
        QVERIFY(w.find<QRadioButton>("distributeDistrict")->isChecked());
        w.find<QRadioButton>("distributeClub")->click();
        // The dialog's title and its SHUFFLE are led by the kit's crossed arrows in the dialog's gold.
        {
            const auto argb = [](const QPixmap& pixmap) {
                return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
            };
            // The checks look inside the dialog, because the bar has an action that is called
            // shuffleButton too. Title and button take their colours from two separate entries of
            // the dialog's palette and differ in size, so each is compared with a picture of its
            // own.
            QWidget* dialog = w.find<QWidget>("shufflePlayersDialog");
            QCOMPARE(dialog->findChild<QLabel*>("dialogTitle")->text(), QStringLiteral("Shuffle Players"));
            auto* sign = dialog->findChild<QLabel*>("dialogTitleSign");
            QVERIFY(sign != nullptr);
            QCOMPARE(sign->property("sign").toInt(), int(shell::KitIcon::shuffle));
            QCOMPARE(argb(sign->pixmap()),
                argb(shell::kitIcon(shell::KitIcon::shuffle, shell::appDialogColours::primary, 22)
                         .pixmap(22, 22)));
            auto* shuffle = dialog->findChild<QPushButton*>("shuffleButton");
            QCOMPARE(shuffle->text(), QStringLiteral("SHUFFLE"));
            QCOMPARE(shuffle->property("sign").toInt(), int(shell::KitIcon::shuffle));
            QCOMPARE(argb(shuffle->icon().pixmap(QSize(18, 18))),
                argb(shell::kitIcon(shell::KitIcon::shuffle, shell::appDialogColours::textButton, 18)
                         .pixmap(18, 18)));
            QVERIFY2(tarvex::test::shownPictureCharacters(*dialog).isEmpty(),
                qPrintable(tarvex::test::shownPictureCharacters(*dialog).join(QLatin1Char('|'))));
        }
        w.find<QWidget>("shufflePlayersDialog")->findChild<QPushButton*>("shuffleButton")->click();
        QCOMPARE(w.snack(), QStringLiteral("Shuffled 4 players across pending relays"));
        // Shuffling moves players between relays, so the number of assignments has to stay at
        // four: nobody is lost and nobody is placed twice.
        QCOMPARE(f.count("player_assignments"), 4);
    }

    void documentsSayWhyTheyAreNotMade_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("withEvent");
        QTest::addColumn<bool>("unavailable");
        QTest::newRow("sign sheets") << "scoresheets" << true << true;
        QTest::newRow("assigned players") << "assigned_players" << true << true;
        QTest::newRow("summary") << "relay_summary" << true << true;
        // The rows without events use the same registry as the others, so documents cannot be made
        // there either. That the message speaks of events shows that this check comes first.
        QTest::newRow("summary without events") << "relay_summary" << false << false;
        QTest::newRow("combined") << "" << true << true;
        QTest::newRow("combined without events") << "" << false << false;
    }

    void documentsSayWhyTheyAreNotMade()
    {
        QFETCH(QString, key);
        QFETCH(bool, withEvent);
        QFETCH(bool, unavailable);
        SchedulingFixture f;
        if (withEvent) {
            // Asks for no shooters but still sets up the event, which is all that the rows with an
            // event need.
            f.shooters(0);
        }
        const RelayGroup g = f.filteredGroup(QStringLiteral("Rifle"));
        groupScreenRelay(f, g, 1, 1);
        GroupScreenWindow w(f, groupScreenActions(f));
        // The combined document belongs to the whole group and is reached from the bar; the others
        // are entries in a relay's menu and have a key.
        if (key.isEmpty()) {
            QVERIFY(w.click("combinedPdfButton"));
        } else {
            w.card(0)->findChild<QMenu*>(QStringLiteral("relayMenu"))->findChild<QAction*>(key)->trigger();
        }
        QCOMPARE(w.snack(),
            unavailable ? documentsUnavailableText()
                        : QStringLiteral("No events configured for this competition"));
    }
};

TARVEX_TEST_MAIN(tst_RelayGroupScreen)
#include "tst_relay_group_screen.moc"
