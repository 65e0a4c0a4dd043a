/*
 * Checks how the live simulation screen treats real lanes, ghost lanes and connected screens,
 * through clicks in the real window with fake targets, a test TV and a test tablet. The run has
 * three real lanes, with players on 1 and 3, so the ghosts begin at 4. Lane 1 stays connected and
 * fires, while lane 3 is disconnected midway and then serves as the selected lane without a
 * target. Later expectations depend on that order. Effects are checked where they land: in the
 * lane manager, at the fake targets, on the display clients, in the message bar and in SQLite.
 */
#include "range_simulation_app.h"

#include "audio/shot_fx.h"
#include "modes/range_simulation/ui/sim_field_list.h"
#include "modes/range_simulation/ui/sim_lane_details_panel.h"
#include "modes/range_simulation/ui/sim_target_tools.h"
#include "platform/preference_store.h"
#include "range/controller/virtual_lane_feed.h"
#include "range/dashboard/ui/lane_card.h"
#include "range/dashboard/ui/lane_displays_panel.h"
#include "range/dashboard/ui/range_status_views.h"
#include "range/display_link/ui/tv_displays_panel.h"
#include "range/display_link/ws_server.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "target/ui/connection/connection_mode_badge.h"
#include "tests/support/lane_tablet_client.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_registry.h"
#include "tests/support/tv_test_client.h"

#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>

#include "tests/support/test_runner.h"

namespace tst_range_simulation_lanes_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;

namespace
{

// The place of the click decides its effect: the box selects the lane, the middle of the card
// opens its panel. A failed check in here returns from this helper alone and not from the test
// slot.
void tapCard(QWidget* live, int lane, bool checkBox)
{
    // The dashboard's card, under the dashboard's name.
    auto* card = live->findChild<range::LaneCard*>(QStringLiteral("laneCard%1").arg(lane));
    QVERIFY(card != nullptr);
    // The click position is in the card's own coordinates, which is why rect() is used and not
    // geometry().
    const QPoint at = checkBox ? card->checkBoxRect().center().toPoint() : card->rect().center();
    QTest::mouseClick(card, Qt::LeftButton, {}, at);
}

// Searches the lines received so far for the code as text. The text has no closing mark after the
// number, so asking for 1 would also accept 14: a code asked for must not be the beginning of
// another one in use.
bool receivedTest(tarvex::test::FakeTarget& target, int code)
{
    for (const QString& line : target.receivedLines()) {
        if (line.contains(QStringLiteral("\"TEST\":%1").arg(code))) {
            return true;
        }
    }
    return false;
}

// Without a message bar this gives an empty string, so a wait for a certain message keeps polling
// instead of reading through a null pointer.
QString snack(QWidget* widget)
{
    shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(widget);
    return messenger != nullptr ? messenger->currentText() : QString();
}

} // namespace

// The steps share one slot, since the lane states that one leaves behind are what the next one
// checks.
class TstRangeSimulationLanesFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after the slot and the destruction of its locals, whether the slot passed or stopped at
    // a failed check.
    void cleanup() { test::SimulationRun::end(); }

    // The live screen's lanes: the target tools on the real targets only, a lane's panel, the
    // TVs and lane displays of the range, and the ghosts' shot sounds.
    void theLanesPanelActsOnTheRealTargetsAndTheTitleBarOnTheDisplays()
    {
        using namespace tarvex::test;
        SimulationRun run;
        shell::Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        AppWindow& app = run.app;
        // Wide enough for the side panel: below a width of 900 the live screen drops it, which is
        // checked near the end.
        app.window.resize(1400, 900);
        SimulationTargets fakes;
        const QStringList ids = makePlayers({ "Eve Lark", "Fay Dunn" });
        auto* lineup = openWomenRifleLineup(app, nav, QStringLiteral("arw_yog_q"));
        QVERIFY(lineup != nullptr);
        QVERIFY(waitUntil([&] { return lineup->targets().size() == 3; }, 15000));
        // Each target chip carries the compact badge of the network it answers on.
        const QList<target::ConnectionModeBadge*> badges
            = lineup->findChildren<target::ConnectionModeBadge*>();
        QCOMPARE(badges.size(), 3);
        for (target::ConnectionModeBadge* badge : badges) {
            QVERIFY(badge->objectName().startsWith(QStringLiteral("lineupTargetBadge_127.0.0.")));
            // The badge must know its network and still show no label: a badge that is merely
            // empty would also have no text, so isEmpty() is checked beside it.
            QVERIFY(badge->isCompact() && !badge->isEmpty() && badge->labelText().isEmpty());
        }
        QVERIFY(clickWhenShown(lineup, QStringLiteral("lineupAddAll")));
        QVERIFY(waitUntil([&] { return lineup->players().size() >= 2; }));
        QVERIFY(seatPlayer(app, lineup, 1, ids[0]));
        // Lane 2 stays without a player. It has no session row, but it still counts as a real lane
        // when all are selected at the end.
        QVERIFY(seatPlayer(app, lineup, 3, ids[1]));
        range::LaneManager& lanes = range::runningControllerService()->lanes();

        // A practice session running on a number of the ghost block refuses the start, naming it.
        players::Player practising;
        practising.id = QStringLiteral("practice-shooter");
        practising.name = QStringLiteral("Hal Moor");
        // The ghosts would start at 4, so number 5 falls inside their block. The session gets a
        // match shot too, which makes it possible to see afterwards whether the refused start has
        // touched it.
        QVERIFY(lanes.registerVirtualLane(
            5, training::EventType::airRifle10m, range::SessionType::match60, practising, false));
        lanes.startLaneSession(5, training::MatchPhase::match);
        QVERIFY(lanes.addShot(
            5, range::ghostShotToShot(range::GhostShot { 1, 10.2, false, 0.0, 0.0 }, QStringLiteral("AR"))));
        QVERIFY(clickWhenShown(lineup, QStringLiteral("lineupStartMatch")));
        QCOMPARE(text(lineup, QStringLiteral("lineupMessage")),
            QStringLiteral("Lane 5 has a running session — end it before starting the match."));
        // The refusal must leave everything as it was: the lineup on top, and lane 5 with its one
        // shot and its own shooter.
        QCOMPARE(nav->top(), lineup);
        QCOMPARE(lanes.getLane(5)->matchShotCount, qint64(1));
        QCOMPARE(lanes.getLane(5)->shooter->id, QStringLiteral("practice-shooter"));
        // Ending the session is enough. The lane itself still exists, and the same click is
        // accepted now.
        lanes.stopLaneSession(5);

        QVERIFY(clickWhenShown(lineup, QStringLiteral("lineupStartMatch")));
        auto* live = qobject_cast<simulation::ChampionshipSimLiveScreen*>(nav->top());
        QVERIFY(live != nullptr);
        QVERIFY(waitUntil([&] { return lanes.getLane(1)->targetIp.has_value(); }, 15000));
        QVERIFY(waitUntil([&] { return lanes.getLane(3)->targetIp.has_value(); }, 15000));
        const QString database
            = tarvex::test::registry().lookup<storage::DatabaseHelper>()->databasePath();
        const int firstGhost = live->bridge().ghostLanes().first();
        // Three lanes came from the targets and no manual one was added, so the first ghost is 3 +
        // 1 = 4.
        QCOMPARE(firstGhost, 4);

        // A TV and lane 1's tablet on the controller's display server: the title bar counts them and
        // opens their panels; the TV sees the ghost lanes under the run's caption.
        range::ControllerDisplayLink* link = range::runningDisplayLink();
        QVERIFY(link != nullptr);
        // The clients connect by port, and the port is 0 until the server listens, so both
        // conditions have to hold before either client is opened.
        QVERIFY(waitUntil([&] { return link->isWired() && link->server().port() != 0; }));
        TvTestClient tv(QStringLiteral("tv-sim"), QStringLiteral("Hall"));
        QVERIFY(tv.open(link->server().port()));
        tv.hello(1, QStringLiteral("leaderboard"));
        LaneTabletClient tablet(1, QStringLiteral("tablet-1"));
        QVERIFY(tablet.open(link->server().port()));
        tablet.hello();
        QVERIFY(waitUntil([&] {
            return pushButton(live, QStringLiteral("simTvToggle"))->text() == QStringLiteral("1 TV");
        }));
        QVERIFY(waitUntil([&] {
            return pushButton(live, QStringLiteral("simDisplaysToggle"))->text()
                == QStringLiteral("1 Displays");
        }));
        // The server load counts every lane of the run, ghosts included, and the two screens.
        auto* load = live->findChild<range::ServerLoadGauge*>(QStringLiteral("simServerLoad"));
        QVERIFY(load != nullptr);
        QVERIFY(waitUntil([&] {
            // The 2 stands for the one TV and the one tablet connected above. The lane count is
            // read again on each poll, so the expected text follows the run.
            return load->text() == QStringLiteral("Server Load: %1 / 200").arg(lanes.laneCount() + 2);
        }));
        QVERIFY(
            live->findChild<range::ControllerIdentityChip*>(QStringLiteral("simIdentityChip")) != nullptr);
        QVERIFY(clickWhenShown(live, QStringLiteral("simTvToggle")));
        QVERIFY(waitUntil([&] {
            auto* panel = live->findChild<range::TvDisplaysPanel*>();
            return panel != nullptr && panel->isVisible()
                && panel->rowTvIds() == QStringList { QStringLiteral("tv-sim") };
        }));
        QVERIFY(live->tvPanelShown());
        QVERIFY(clickWhenShown(live, QStringLiteral("simDisplaysToggle")));
        // The TV panel must be gone and not merely hidden, as findChild would still find a hidden
        // one. The two panels take turns.
        QVERIFY(waitUntil([&] {
            auto* panel = live->findChild<range::LaneDisplaysPanel*>();
            return panel != nullptr && panel->isVisible()
                && live->findChild<range::TvDisplaysPanel*>() == nullptr;
        }));
        QVERIFY(!live->tvPanelShown());
        const QString caption
            = simulation::ChampionshipSimLiveScreen::captionFor(live->bridge().lineup().event);
        // Goes through the frames received so far and wants the caption and the ghost lane in the
        // same one. The text "lane":4 would also match 40 or 41, which does no harm: from 4 up the
        // run's lanes are ghosts.
        const auto tvSawGhosts = [&] {
            for (const Json& frame : tv.frames()) {
                const std::string dump = frame.dump();
                if (QString::fromStdString(dump).contains(caption)
                    && dump.find("\"lane\":" + std::to_string(firstGhost)) != std::string::npos) {
                    return true;
                }
            }
            return false;
        };

        // The race: lane 1's shots reach its tablet, the ghosts fire with their shot sounds.
        QSignalSpy sounds(&live->shotFx(), &audio::ShotFx::shotSoundScheduled);
        auto* soundButton = live->findChild<QToolButton*>(QStringLiteral("simShotSounds"));
        QVERIFY(soundButton != nullptr);
        QCOMPARE(soundButton->toolTip(), QStringLiteral("Shot sounds"));
        // The kit's painted speaker, not a picture character.
        QVERIFY(soundButton->text().isEmpty());
        // Both icons are rendered at the same size and compared as images, because icon objects
        // say nothing about what they draw.
        QCOMPARE(soundButton->icon().pixmap(22, 22).toImage(),
            shell::kitIcon(shell::KitIcon::speaker, shell::palette::text, 22).pixmap(22, 22).toImage());
        // The menu's action is triggered directly. Opening the menu would start a popup that waits
        // for input.
        soundButton->menu()->findChild<QAction*>(QStringLiteral("simShots_full"))->trigger();
        QCOMPARE(live->shotFx().level(), audio::ShotFxLevel::full);
        QVERIFY(clickWhenShown(live, QStringLiteral("simStartSighters")));
        QVERIFY(clickWhenShown(live, QStringLiteral("simSkipToMatch")));
        QVERIFY(waitUntil([&] {
            // One row for each of the two seated lanes, 1 and 3. Lane 2 and the ghosts add none.
            return sqliteRead(database, QStringLiteral("SELECT COUNT(*) FROM sessions"))
                == QStringLiteral("2");
        }));
        // The shots are sent after both lanes are registered with the persistence, as the stored
        // count is compared with the shots fired further down.
        QVERIFY(waitUntil([&] { return live->persistence()->registeredLanes().size() == 2; }));
        fakes.lane(1).sendShot(0.0, 0.0);
        fakes.lane(1).sendShot(1.0, 1.0);
        // Two shots are followed along three ways, to the lane, to the tablet and to the database.
        // They arrive independently, so each has its own wait.
        QVERIFY(waitUntil([&] { return lanes.getLane(1)->matchShotCount == 2; }));
        QVERIFY(waitUntil([&] { return tablet.acceptedShots().size() >= 2; }));
        const QString laneOneSession = live->persistence()->sessionIdForLane(1);
        // A shot row refers to its series and the series to the session, so the join is what
        // narrows the count to lane 1. The text is kept because the same query must give 0 after
        // the shots are cleared.
        const QString storedShots
            = QStringLiteral("SELECT COUNT(*) FROM shots JOIN series ON shots.seriesId = series.id "
                             "WHERE series.sessionId = '%1'")
                  .arg(laneOneSession);
        QVERIFY(waitUntil([&] { return sqliteRead(database, storedShots) == QStringLiteral("2"); }));
        run.ticks->advance(600000);
        QVERIFY(lanes.getLane(firstGhost)->matchShotCount > 0);
        // The condition is run again on each poll, so a frame that comes in later still counts.
        QVERIFY(waitUntil(tvSawGhosts));
        const qsizetype heard = sounds.size();
        QVERIFY(heard > 0);
        soundButton->menu()->findChild<QAction*>(QStringLiteral("simShots_off"))->trigger();
        // Five more minutes of replay with the sound off must add no signal, so the count stays at
        // what was heard before. Without the check that it was above zero, a spy that never fired
        // would pass too.
        run.ticks->advance(300000);
        QCOMPARE(sounds.size(), heard);
        // A newly made store reads the value back, which shows that the choice was saved and not
        // just held by the screen.
        QCOMPARE(PreferenceStore().getString(QLatin1String(audio::shotFxLevelKey)), QStringLiteral("off"));

        // Lane 3's panel: disconnected from the simulation, its shots kept, the panel closed.
        tapCard(live, 3, false);
        QVERIFY(waitUntil(
            [&] { return text(live, QStringLiteral("simLanePanelStatus")) == QStringLiteral("Connected"); }));
        QCOMPARE(text(live, QStringLiteral("simLanePanelRole")), QStringLiteral("Live player"));
        // The held settings follow the kit's painted lock and the panel closes from its painted cross.
        QWidget* panel = live->findChild<QLabel*>(QStringLiteral("simLanePanelStatus"))->parentWidget();
        QCOMPARE(panel->objectName(), QStringLiteral("simLanePanel"));
        for (const char* name : { "simLanePanelEvent", "simLanePanelSession", "simLanePanelScoring" }) {
            // The lock is found by the setting's name with "Lock" added: "simLanePanelEvent" leads
            // to "simLanePanelEventLock".
            auto* lock = panel->findChild<QLabel*>(QLatin1String(name) + QStringLiteral("Lock"));
            QVERIFY2(lock != nullptr && lock->isVisibleTo(panel), name);
            QCOMPARE(lock->pixmap().toImage(),
                shell::kitIcon(shell::KitIcon::lock, QColor(0xc9, 0xd1, 0xd9), 14).pixmap(14, 14).toImage());
        }
        QVERIFY(text(live, QStringLiteral("simLanePanelScoring")).startsWith(QStringLiteral("SCORING  ")));
        auto* close = panel->findChild<QPushButton*>(QStringLiteral("simLanePanelClose"));
        QVERIFY(close->text().isEmpty());
        QCOMPARE(close->icon().pixmap(20, 20).toImage(),
            shell::kitIcon(shell::KitIcon::close, Qt::white, 20).pixmap(20, 20).toImage());
        QVERIFY2(tarvex::test::shownPictureCharacters(*panel).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*panel).join(QLatin1Char('|'))));
        // Without a shot the lane shows no series and no shot list.
        QVERIFY(!live->findChild<QLabel*>(QStringLiteral("simLanePanelSeriesTitle"))->isVisibleTo(live));
        QVERIFY(!live->findChild<QLabel*>(QStringLiteral("simLanePanelShotsTitle"))->isVisibleTo(live));
        QVERIFY(clickWhenShown(live, QStringLiteral("simLanePanelDisconnect")));
        QCOMPARE(shownDialogText(app, QStringLiteral("simDisconnectDialogText")),
            QStringLiteral("Lane 3 (Fay Dunn) will be disconnected from the simulation. Shots fired before "
                           "now are kept. "
                           "You can resume later from the load screen."));
        QVERIFY(clickWhenShown(&app.window, QStringLiteral("simDisconnectDialog_Disconnect")));
        // The lane stays in the manager with its connection off, so the lane can still be read
        // here and its box ticked later.
        QVERIFY(waitUntil([&] { return !lanes.getLane(3)->connected; }));
        QVERIFY(waitUntil([&] { return live->findChild<simulation::SimLaneDetailsPanel*>() == nullptr; }));

        // Test LED with nothing selected: the connected real lane only, after the live-session question.
        QVERIFY(clickWhenShown(live, QStringLiteral("simTestLed")));
        QWidget* question = nullptr;
        QVERIFY(waitUntil([&] {
            return (question = shownOverlayContent(app.window, QStringLiteral("liveSessionDialog")))
                != nullptr;
        }));
        // The test goes out only after the question is answered, so the wait for the target's line
        // starts behind this click.
        QVERIFY(clickWhenShown(question, QStringLiteral("liveSessionRun")));
        QVERIFY(waitUntil([&] { return receivedTest(fakes.lane(1), 14); }));
        QVERIFY(waitUntil([&] { return snack(live) == QStringLiteral("LED test sent to 1 targets"); }));
        // Checked once the message has reported the round as sent, so the missing line means that
        // lane 3 was left out and not that its test was still to come.
        QVERIFY(!receivedTest(fakes.lane(3), 14));

        // Clear Shots: one target asked about, lane 1 and its stored shots emptied, the ghosts untouched.
        const qint64 ghostShots = lanes.getLane(firstGhost)->matchShotCount;
        QVERIFY(clickWhenShown(live, QStringLiteral("simClearShots")));
        // The dialog speaks of one target although lane 3 is a real lane as well: it was
        // disconnected above and no longer counts.
        QCOMPARE(shownDialogText(app, QStringLiteral("simClearShotsDialogText")),
            QStringLiteral(
                "Clear all match + sighting shots on 1 target? Their scores reset to 0. Ghost lanes are not "
                "affected."));
        QVERIFY(clickWhenShown(&app.window, QStringLiteral("simClearShotsDialog_Clear")));
        QVERIFY(waitUntil(
            [&] { return lanes.getLane(1)->matchShotCount == 0 && lanes.getLane(1)->matchShots.empty(); }));
        QVERIFY(waitUntil([&] { return snack(live) == QStringLiteral("Cleared shots on 1 target(s)"); }));
        QCOMPARE(shell::SnackBarMessenger::of(live)->durationMs(), 2000);
        // The lane is emptied in memory first and the database follows, so the stored count is
        // polled with the same query that gave 2 before.
        QVERIFY(waitUntil([&] { return sqliteRead(database, storedShots) == QStringLiteral("0"); }));
        QCOMPARE(sqliteRead(database,
                     QStringLiteral("SELECT totalScore FROM sessions WHERE id = '%1'").arg(laneOneSession)),
            QStringLiteral("0"));
        QCOMPARE(lanes.getLane(firstGhost)->matchShotCount, ghostShots);
        QVERIFY(receivedTest(fakes.lane(1), 14));

        // Selecting both real lanes: a count on every control but Brightness; a ghost's box does nothing.
        tapCard(live, 1, true);
        tapCard(live, 3, true);
        tapCard(live, firstGhost, true);
        // Three boxes were clicked and two lanes are selected: the ghost's click is ignored, while
        // the disconnected lane 3 can still be picked and is counted on the buttons.
        QCOMPARE(live->selection(), (QSet<int> { 1, 3 }));
        QVERIFY(waitUntil([&] {
            return pushButton(live, QStringLiteral("simTestLed"))->text() == QStringLiteral("Test LED (2)");
        }));
        QCOMPARE(pushButton(live, QStringLiteral("simTestPaper"))->text(), QStringLiteral("Test Paper (2)"));
        QCOMPARE(pushButton(live, QStringLiteral("simMotorButton"))->text(), QStringLiteral("Motor (2)"));
        QCOMPARE(
            pushButton(live, QStringLiteral("simClearShots"))->text(), QStringLiteral("Clear Shots (2)"));
        QCOMPARE(
            pushButton(live, QStringLiteral("simBrightnessButton"))->text(), QStringLiteral("Brightness"));
        // Only the disconnected lane selected: the controls stay enabled and say no target is connected.
        tapCard(live, 1, true);
        QCOMPARE(live->selection(), (QSet<int> { 3 }));
        QVERIFY(clickWhenShown(live, QStringLiteral("simMotorButton")));
        QVERIFY(waitUntil([&] { return snack(live) == QStringLiteral("No connected targets"); }));
        QVERIFY(clickWhenShown(live, QStringLiteral("simTestPaper")));
        QVERIFY(waitUntil([&] { return snack(live) == QStringLiteral("No connected targets to test"); }));
        // Lane 1 is connected but not selected, so it must not get the paper test in place of the
        // selected lane 3.
        QVERIFY(!receivedTest(fakes.lane(1), 6) && !receivedTest(fakes.lane(3), 6));
        // Scan: one discovery round, its count told, the button back.
        QVERIFY(clickWhenShown(live, QStringLiteral("simScan")));
        // All three fake targets are counted. Lane 3 was disconnected from the simulation, but its
        // target still answers the discovery.
        QVERIFY(waitUntil(
            [&] { return snack(live) == QStringLiteral("Scan complete — found 3 target(s)"); }, 15000));
        QCOMPARE(pushButton(live, QStringLiteral("simScan"))->text(), QStringLiteral("Scan"));

        // A ghost's panel: its replay, its historical shooter, no hardware actions.
        tapCard(live, firstGhost, false);
        QVERIFY(waitUntil([&] {
            return text(live, QStringLiteral("simLanePanelStatus")) == QStringLiteral("Ghost replay");
        }));
        QCOMPARE(text(live, QStringLiteral("simLanePanelRole")), QStringLiteral("Historical competitor"));
        // A ghost has no target behind it, so the button is not just disabled but absent.
        QCOMPARE(pushButton(live, QStringLiteral("simLanePanelDisconnect")), nullptr);
        QCOMPARE(text(live, QStringLiteral("simLanePanelScoreTitle")), QStringLiteral("MATCH"));
        QVERIFY(live->findChild<range::LaneDisplaysPanel*>() == nullptr);

        // Narrower than 900: the field list under the grid and no side panel; wider again, the lane's panel.
        app.window.resize(800, 900);
        // The layout follows the new size through the event loop, so the screen's own width is
        // part of the condition.
        QVERIFY(waitUntil([&] {
            return live->width() < 900 && live->findChild<simulation::SimLaneDetailsPanel*>() == nullptr;
        }));
        QVERIFY(live->findChild<simulation::SimFieldList*>()->isVisibleTo(live));
        app.window.resize(1400, 900);
        QVERIFY(waitUntil([&] {
            auto* panel = live->findChild<simulation::SimLaneDetailsPanel*>();
            // The lane is compared as well as the panel's presence: the panel was destroyed while
            // the window was narrow, and the new one must open on the same ghost.
            return panel != nullptr && panel->isVisibleTo(live) && panel->lane() == firstGhost;
        }));
        QVERIFY(!live->findChild<simulation::SimFieldList*>()->isVisibleTo(live));

        // Select All over the three real lanes of the lineup, then none.
        QVERIFY(clickWhenShown(live, QStringLiteral("simSelectAll")));
        // Being selectable depends on the lane being real, not on a player or a connection: lane 2
        // has no player and lane 3 is disconnected.
        QCOMPARE(live->selection(), (QSet<int> { 1, 2, 3 }));
        QVERIFY(waitUntil([&] {
            return pushButton(live, QStringLiteral("simSelectAll"))->text() == QStringLiteral("Deselect All");
        }));
        QVERIFY(clickWhenShown(live, QStringLiteral("simSelectAll")));
        QVERIFY(live->selection().isEmpty());

        // Leaving: the caption goes with the run.
        QVERIFY(clickWhenShown(live, QStringLiteral("simLiveBack")));
        // The match was not ended before leaving, so the screen asks first, and the lineup returns
        // after the run is discarded.
        QVERIFY(clickWhenShown(&app.window, QStringLiteral("simExitDialog_Discardrun")));
        QVERIFY(waitUntil([&] { return nav->top() == lineup; }));
        // Checked once the lineup is back on top. Until then the scoreboard may still belong to
        // the run.
        QCOMPARE(link->scoreboard()->scoreboardTitle().contains(caption), false);
    }
};

TARVEX_TEST_MAIN(TstRangeSimulationLanesFromStart)
} // namespace tst_range_simulation_lanes_from_start
#include "tst_range_simulation_lanes_from_start.moc"
