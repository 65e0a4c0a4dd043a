/*
 * Drives one championship simulation from the competition chooser to leaving the live screen, by
 * clicking the real window's widgets while fake targets stand in for the hardware. Replayed time
 * comes from a manual tick source, so ghosts fire when the test advances it and not with the wall
 * clock. Results are read back from three places: the widgets, the running lane manager and the
 * SQLite file. The stages run in one slot because each builds on the state the earlier ones left:
 * the seated lanes, the 630000 ms replayed and the stored sessions. UI and network effects arrive
 * through the event loop, so most steps poll for their result before going on.
 */
#include "range/dashboard/lane_card_model.h"
#include "range_simulation_app.h"

#include "modes/range_simulation/ui/sim_lane_grid.h"
#include "range/dashboard/ui/lane_card.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/test_registry.h"
#include "tests/support/window_contrast.h"

#include <QScrollArea>
#include <QScrollBar>

#include "tests/support/test_runner.h"

namespace tst_range_simulation_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::test;

class TstRangeSimulationFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after the slot has returned, also when a failed QVERIFY left it early.
    // The slot's locals, the run and the fake targets among them, are already destroyed by then.
    void cleanup() { SimulationRun::end(); }

    // Lanes 1 to 3 come from the targets and lane 4 is manual. Players sit on 1, 2 and 4, so lane
    // 3 stays a real lane without a shooter, and the ghosts take the numbers from 5 up. Most
    // expected values below follow from this layout.
    void aChampionshipSimulationRacesTheGhostFieldOnTheRange()
    {
        using namespace tarvex::shell;
        SimulationRun run;
        Navigator* nav = run.start();
        // QVERIFY returns from the slot when it fails, so the pointer checks here and below also
        // guard the dereferences that follow them.
        QVERIFY(nav != nullptr);
        AppWindow& app = run.app;
        const std::shared_ptr<simulation::ManualSimTickSource>& ticks = run.ticks;
        // Declared after the run, so the fake targets are destroyed before it when the slot ends.
        SimulationTargets fakes;
        const QStringList ids = makePlayers({ "Ada Quill", "Bea Marsh", "Cal Vent" });
        QVERIFY(openSimulationChooser(app, nav));

        // CHAMPIONSHIP SIMULATION → Women → Rifle: the sample's rifle women qualifications, newest first.
        QVERIFY(clickWhenShown(nav->top(), QStringLiteral("simCardChampionship")));
        // The cast gives null when another screen is on top, which turns a click that led
        // elsewhere into a failure at the next line.
        auto* setup = qobject_cast<simulation::ChampionshipSimSetupScreen*>(nav->top());
        QVERIFY(setup != nullptr);
        QVERIFY(clickWhenShown(setup, QStringLiteral("simChoice_Women")));
        QVERIFY(clickWhenShown(setup, QStringLiteral("simChoice_Rifle")));
        QCOMPARE(setup->title(), QStringLiteral("Championship Simulation — Choose competition"));
        // The count line is polled because the list may not be filled yet when the title already
        // reads right. The row order below is read only after the count is there.
        QVERIFY(test::waitUntil([&] {
            return text(setup, QStringLiteral("simCountLine"))
                == QStringLiteral("5 competitions available — most-recent first");
        }));
        QStringList order;
        for (QPushButton* row : setup->findChildren<QPushButton*>()) {
            if (row->objectName().startsWith(QStringLiteral("simCompetitionRow_"))) {
                // "simCompetitionRow_" is 18 characters long, so mid(18) leaves the competition
                // id: "simCompetitionRow_arw_wc_q" gives "arw_wc_q". A changed prefix needs a
                // changed number here.
                order.append(row->objectName().mid(18));
            }
        }
        QCOMPARE(order, (QStringList { "arw_wc_q", "arw_og_q", "arw_yog_q", "arw_mc_q", "arw_ec_q" }));
        // Upper-case accented search text finds the plain letters.
        auto* search = setup->findChild<QLineEdit*>(QStringLiteral("academy_filter_search"));
        QTest::keyClicks(search, QStringLiteral("CAFÉ"));
        QVERIFY(test::waitUntil([&] {
            return text(setup, QStringLiteral("simCountLine"))
                == QStringLiteral("1 of 5 competitions — most-recent first");
        }));
        QVERIFY(clickWhenShown(setup, QStringLiteral("academy_filter_search_clear")));
        // The two chips combine: the first leaves 2 of the 5 competitions, and the second narrows
        // those to 1. Clicking both again below takes the filters off before the row is chosen.
        QVERIFY(clickWhenShown(setup, QStringLiteral("academy_filter_chip_olympic")));
        QVERIFY(test::waitUntil([&] {
            return text(setup, QStringLiteral("simCountLine")).startsWith(QStringLiteral("2 of 5"));
        }));
        QVERIFY(clickWhenShown(setup, QStringLiteral("academy_filter_chip_junior")));
        QVERIFY(test::waitUntil([&] {
            return text(setup, QStringLiteral("simCountLine")).startsWith(QStringLiteral("1 of 5"));
        }));
        QVERIFY(clickWhenShown(setup, QStringLiteral("academy_filter_chip_junior")));
        QVERIFY(clickWhenShown(setup, QStringLiteral("academy_filter_chip_olympic")));

        // The lineup: three target chips, ADD ALL gives lanes 1 to 3, a manual lane 4, three players.
        QVERIFY(clickWhenShown(setup, QStringLiteral("simCompetitionRow_arw_wc_q")));
        auto* lineup = qobject_cast<simulation::ChampionshipSimLineupScreen*>(nav->top());
        QVERIFY(lineup != nullptr);
        // The targets have to be discovered over the network first, hence the longer limit of 15
        // seconds. ADD ALL must wait for all three, or the lanes would not come out as 1 to 3.
        QVERIFY(test::waitUntil([&] { return lineup->targets().size() == 3; }, 15000));
        QVERIFY(clickWhenShown(lineup, QStringLiteral("lineupAddAll")));
        QVERIFY(clickWhenShown(lineup, QStringLiteral("lineupAddManual")));
        QList<int> lanes;
        for (const simulation::RealLaneAssignment& assignment : lineup->lanes()) {
            lanes.append(assignment.lane);
        }
        // The list is compared in order, so this also fixes that the manual lane comes after the
        // three from the targets.
        QCOMPARE(lanes, (QList<int> { 1, 2, 3, 4 }));
        QVERIFY(test::waitUntil([&] { return lineup->players().size() >= 3; }));
        QVERIFY(seatPlayer(app, lineup, 1, ids[0]));
        QVERIFY(seatPlayer(app, lineup, 2, ids[1]));
        // Lane 3 is passed over on purpose in the checks that follow: it gets no sighting phase,
        // no session row and no live player label.
        QVERIFY(seatPlayer(app, lineup, 4, ids[2]));
        // Taken before the start, as the yardstick for the ghosts. With a field of 40 the ghost
        // lanes would run from 5 to 44, and the standings would hold 43 rows: 40 ghosts and three
        // seated players.
        const int fieldSize = static_cast<int>(lineup->field().size());
        QVERIFY(fieldSize >= 40);

        // Start Match: ghost lanes from 5, each with its badge, and the run's caption on the scoreboard.
        QVERIFY(clickWhenShown(lineup, QStringLiteral("lineupStartMatch")));
        auto* live = qobject_cast<simulation::ChampionshipSimLiveScreen*>(nav->top());
        QVERIFY(live != nullptr);
        // The ghost block begins right after the highest real lane: four real lanes, so the first
        // ghost is on 5.
        QCOMPARE(live->bridge().ghostLanes().first(), 5);
        QCOMPARE(live->bridge().ghostLanes().size(), fieldSize);
        QVERIFY(test::waitUntil(
            [&] { return live->findChild<QLabel*>(QStringLiteral("simGhostBadge_5")) != nullptr; }));
        QVERIFY(live->findChild<QLabel*>(QStringLiteral("simGhostBadge_4")) == nullptr);
        // Only the cards in view exist, not one per competitor of the field.
        auto* grid = live->findChild<simulation::SimLaneGrid*>(QStringLiteral("simLaneGrid"));
        QVERIFY(grid != nullptr);
        QVERIFY(!grid->shownLanes().isEmpty() && grid->shownLanes().first() == 1);
        // Less than half of all lanes may have a card. For a field of 40 that means fewer than (4
        // + 40) / 2 = 22 cards.
        QVERIFY(grid->builtCardCount() < (4 + fieldSize) / 2);
        // Counting the widgets themselves shows that the grid's own number is the cards alive now,
        // with none left over elsewhere under the screen.
        QCOMPARE(live->findChildren<range::LaneCard*>().size(), grid->builtCardCount());
        range::LaneManager& laneManager = range::runningControllerService()->lanes();
        QVERIFY(laneManager.getLane(5)->shooter->id.startsWith(QStringLiteral("ghost_arw_wc_q_")));
        // The file is read by path, next to the running application, so the checks below see what
        // was really stored and not what the application holds in memory.
        const QString database = tarvex::test::registry().lookup<storage::DatabaseHelper>()->databasePath();

        // Sighters: the sighting phase goes to targets 1 and 2 (the manual lane has none); no row yet.
        QVERIFY(test::waitUntil([&] { return laneManager.getLane(1)->targetIp.has_value(); }, 15000));
        QVERIFY(test::waitUntil([&] { return laneManager.getLane(2)->targetIp.has_value(); }, 15000));
        QVERIFY(clickWhenShown(live, QStringLiteral("simStartSighters")));
        QVERIFY(test::waitUntil([&] { return phaseSent(fakes.lane(1), QStringLiteral("sighting")); }));
        QVERIFY(test::waitUntil([&] { return phaseSent(fakes.lane(2), QStringLiteral("sighting")); }));
        // Checked after both expected commands have arrived, so that the absence on the third
        // target means something.
        QVERIFY(!phaseSent(fakes.lane(3), QStringLiteral("sighting")));
        QCOMPARE(
            test::sqliteRead(database, QStringLiteral("SELECT COUNT(*) FROM sessions")), QStringLiteral("0"));

        // Skip → match: three rows of one group, then the ghosts fire by their times.
        QVERIFY(clickWhenShown(live, QStringLiteral("simSkipToMatch")));
        QVERIFY(test::waitUntil([&] { return phaseSent(fakes.lane(1), QStringLiteral("match")); }));
        // One row for each seated player: lanes 1, 2 and 4. The ghosts get no rows, or the count
        // would be larger by the size of the field.
        QVERIFY(test::waitUntil([&] {
            return test::sqliteRead(database,
                       QStringLiteral("SELECT COUNT(*) FROM sessions WHERE id LIKE 'sim_%' AND "
                                      "isSimulation = 1 AND simSourceRef = 'arw_wc_q'"))
                == QStringLiteral("3");
        }));
        // The distinct count ties the three rows together: separate groups would give 2 or 3 here.
        QCOMPARE(test::sqliteRead(database,
                     QStringLiteral("SELECT COUNT(DISTINCT academy_session_group_id) FROM sessions")),
            QStringLiteral("1"));
        // The count is kept first, because the check is that advancing the time adds shots,
        // whatever the lane held at the start of the match.
        const int ghostShotsAtStart = static_cast<int>(laneManager.getLane(5)->matchShots.size());
        ticks->advance(600000);
        QVERIFY(static_cast<int>(laneManager.getLane(5)->matchShots.size()) > ghostShotsAtStart);
        // The exact equality holds because nothing but the tick source moves this clock. It
        // started from zero with the match, and 600000 ms were advanced.
        QCOMPARE(live->clock().elapsedMs(), qint64(600000));
        // A ghost card's header reads its GHOST mark and its status word side by side, at both sizes.
        const auto badgesOverStatus = [&] {
            QStringList found;
            int seen = 0;
            for (const int lane : grid->shownLanes()) {
                range::LaneCard* card = grid->card(lane);
                auto* badge = card != nullptr
                    ? card->findChild<QLabel*>(QStringLiteral("simGhostBadge_%1").arg(lane))
                    : nullptr;
                if (badge == nullptr || !badge->isVisible()) {
                    continue;
                }
                ++seen;
                // geometry() is in the coordinates of the badge's parent. It can be compared with
                // the card's status rectangle as long as the badge sits directly on the card.
                const QRectF mark(badge->geometry());
                // A negative left or top edge counts as a fault as well: a mark pushed out of the
                // card would no longer touch the status word, yet it would be cut off.
                if (mark.intersects(card->statusBadgeRect()) || mark.left() < 0 || mark.top() < 0) {
                    found << QStringLiteral("lane %1").arg(lane);
                }
            }
            return seen == 0 ? QStringList { QStringLiteral("no ghost badge shown") } : found;
        };
        // With an empty status word there would be nothing to overlap, and the check after it
        // would prove little.
        QVERIFY(!range::cardStatusText(grid->card(5)->status()).isEmpty());
        QVERIFY2(badgesOverStatus().isEmpty(), qPrintable(badgesOverStatus().join(QStringLiteral(", "))));
        app.window.resize(1920, 1080);
        // Resizing may replace the cards in view, so lane 5's card is looked up anew on each poll.
        // The short spin after it lets the layout settle before positions are measured.
        QVERIFY(test::waitUntil([&] { return grid->card(5) != nullptr && grid->card(5)->width() > 0; }));
        test::spinFor(100);
        QVERIFY2(badgesOverStatus().isEmpty(), qPrintable(badgesOverStatus().join(QStringLiteral(", "))));
        // Back to the smaller window, which the out-of-view checks below start from.
        app.window.resize(1280, 800);
        test::spinFor(100);
        // The last ghost's shots landed out of view and built no card; scrolled to, its card shows them.
        const int lastGhost = live->bridge().ghostLanes().last();
        // The lane has shots although its card doesn't exist: the shots live in the lane manager,
        // and the card has to catch up with them when it is built.
        QVERIFY(laneManager.getLane(lastGhost)->matchShots.size() > 0);
        QVERIFY(grid->card(lastGhost) == nullptr);
        const int builtBefore = grid->builtCardCount();
        auto* gridScroll = live->findChild<QScrollArea*>(QStringLiteral("simLaneGridScroll"));
        QVERIFY(gridScroll != nullptr);
        gridScroll->verticalScrollBar()->setValue(gridScroll->verticalScrollBar()->maximum());
        QVERIFY(test::waitUntil([&] {
            // The card is fetched inside the condition because it is null until scrolling has
            // built it. Comparing its shown shots with the lane's own list proves that the shots
            // fired before it existed were drawn too.
            range::LaneCard* card = grid->card(lastGhost);
            return card != nullptr && card->isVisible()
                && card->shownShots() == static_cast<int>(laneManager.getLane(lastGhost)->matchShots.size());
        }));
        // Lane 1's card is gone once it is out of view, so cards are released as well as built.
        // The bound below, with a slack of 8, keeps scrolling from piling them up.
        QVERIFY(grid->card(1) == nullptr);
        QVERIFY(grid->builtCardCount() <= builtBefore + 8);
        // The grid goes back to the top, so the later steps start again with lane 1's card in
        // place.
        gridScroll->verticalScrollBar()->setValue(0);
        QVERIFY(test::waitUntil([&] { return grid->card(1) != nullptr; }));
        // The standings: the real shooters who have not fired a match shot stay on top of the field,
        // the ghosts follow by score; the top strip holds the best eight ghosts over the event's total.
        const auto fieldRow = [&](int position) {
            return live->findChild<QLabel*>(QStringLiteral("simFieldRow_%1").arg(position));
        };
        const auto fieldLane = [&](int position) {
            QLabel* row = fieldRow(position);
            // A missing row gives 0, which is no lane in this run. The comparisons below then fail
            // and are polled again while the list is still being filled.
            return row ? row->property("lane").toInt() : 0;
        };
        const auto score = [&](int lane) {
            const range::LaneState* state = laneManager.lanePointer(lane);
            // A lane scored in decimals keeps its result in another field than one scored in whole
            // rings, so both are brought to double here before they are compared.
            return state->useDecimal ? state->totalScore : double(state->totalScoreInt);
        };
        const auto ghostsByScore = [&] {
            // Positions 1 to 3 belong to the seated players, so the ghosts fill 4 to fieldSize +
            // 3. Each step compares a row with the next one, so the loop stops one short: for a
            // field of 40 the last pair is 42 and 43. Equal scores are accepted in either order,
            // and a lane below 5 among the ghosts fails.
            for (int position = 4; position < fieldSize + 3; ++position) {
                if (fieldLane(position) < 5 || score(fieldLane(position)) < score(fieldLane(position + 1))) {
                    return false;
                }
            }
            return true;
        };
        QVERIFY(test::waitUntil([&] {
            // Compared as a set, since the order among three shooters without a match shot is not
            // part of the check. Lane 3 has no shooter and is not listed.
            return (QSet<int> { fieldLane(1), fieldLane(2), fieldLane(3) }) == (QSet<int> { 1, 2, 4 })
                && ghostsByScore();
        }));
        QVERIFY(fieldRow(1)->text().contains(QStringLiteral(" M "))
            || fieldRow(1)->text().contains(QStringLiteral(" W ")));
        // Three players and the field make fieldSize + 3 rows. One more would mean that the empty
        // lane 3 or a duplicate got into the list.
        QCOMPARE(fieldRow(fieldSize + 4), nullptr);
        // The best score is worked out again from the lanes, so the strip is checked against the
        // source and not against the list beside it.
        double bestGhost = 0.0;
        for (int lane : live->bridge().ghostLanes()) {
            bestGhost = std::max(bestGhost, score(lane));
        }
        auto* topCard = live->findChild<QLabel*>(QStringLiteral("simTopGhost_1"));
        QVERIFY(topCard != nullptr && topCard->isVisibleTo(live));
        const QStringList topLines = topCard->text().split(QLatin1Char('\n'));
        QCOMPARE(topLines.value(0), QStringLiteral("#1"));
        // value() gives an empty string past the end, so a card with too few lines fails the
        // comparison instead of reading out of range. The lines used are 0 for the rank, 2 for the
        // score and 3 for the total.
        QCOMPARE(topLines.value(2).toDouble(), bestGhost);
        QVERIFY(topLines.value(3).endsWith(QStringLiteral("/60")));
        QVERIFY(live->findChild<QLabel*>(QStringLiteral("simTopGhost_8")) != nullptr);
        QCOMPARE(live->findChild<QLabel*>(QStringLiteral("simTopGhost_9")), nullptr);
        QCOMPARE(text(live, QStringLiteral("simLivePlayer_4")).endsWith(QStringLiteral(" — LIVE")), true);
        QVERIFY(live->findChild<QLabel*>(QStringLiteral("simLivePlayer_3")) == nullptr);
        // Brings the replayed time to 600000 + 30000 = 630000 ms, the value that the pause check
        // further down expects.
        ticks->advance(30000);
        QVERIFY(test::waitUntil([&] {
            // DISTINCT folds equal values into one, so the single word "running" also shows that
            // all the session rows agree. The two queries after it work the same way.
            return test::sqliteRead(database,
                       QStringLiteral("SELECT DISTINCT json_extract(academy_state_json, "
                                      "'$.operator_status') FROM sessions"))
                == QStringLiteral("running");
        }));
        QCOMPARE(test::sqliteRead(database,
                     QStringLiteral("SELECT DISTINCT json_extract(academy_state_json, "
                                    "'$.virtual_lane_start') FROM sessions")),
            QStringLiteral("5"));
        QCOMPARE(test::sqliteRead(database,
                     QStringLiteral("SELECT DISTINCT json_extract(academy_state_json, "
                                    "'$.ghost_count') FROM sessions")),
            QString::number(fieldSize));
        // The keys are joined as stored, so this pins both their set and their order. A key added,
        // renamed or moved in the saved state has to be changed here too.
        QCOMPARE(test::sqliteRead(database,
                     QStringLiteral("SELECT group_concat(key, ',') FROM json_each((SELECT "
                                    "academy_state_json FROM sessions LIMIT 1))")),
            QStringLiteral(
                "version,group_id,event_id,elapsed_ms,phase,is_paused,match_ended,reached_natural_end,"
                "operator_status,real_player_lane_assignments,real_player_session_ids,virtual_lane_start,"
                "ghost_count,snapshot_taken_at,real_lane_targets"));

        // The bar's coloured actions read on their own faces: Auto Zoom while on, Clear Shots, End Match.
        QVERIFY(clickWhenShown(live, QStringLiteral("simAutoZoom")));
        QVERIFY(test::waitUntil([&] {
            auto* zoom = live->findChild<QPushButton*>(QStringLiteral("simAutoZoom"));
            return zoom != nullptr && zoom->text() == QStringLiteral("Auto Zoom ON");
        }));
        // The contrast is measured on the drawn button, so it covers the colours of its present
        // state. That is why Auto Zoom has to be on first.
        for (const char* name : { "simAutoZoom", "simClearShots", "simEndMatch" }) {
            auto* button = live->findChild<QPushButton*>(QString::fromLatin1(name));
            QVERIFY(button);
            const double contrast = test::drawnContrast(*button);
            QVERIFY2(contrast >= 4.5,
                qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(name)).arg(contrast)));
        }
        // Every text of the live screen reads on its face too, with Auto Zoom on and off, at both
        // desktop sizes.
        QString found = test::lowContrastTextsAtDesktopSizes(app.window).join(QLatin1Char('\n'));
        QVERIFY2(found.isEmpty(), qPrintable(found));
        QVERIFY(clickWhenShown(live, QStringLiteral("simAutoZoom")));
        QVERIFY(test::waitUntil([&] {
            auto* zoom = live->findChild<QPushButton*>(QStringLiteral("simAutoZoom"));
            return zoom != nullptr && zoom->text() == QStringLiteral("Auto Zoom");
        }));
        found = test::lowContrastTextsAtDesktopSizes(app.window).join(QLatin1Char('\n'));
        QVERIFY2(found.isEmpty(), qPrintable(found));
        // A panel's toggle while its panel is open reads on its face too.
        for (const char* name : { "simTvToggle", "simDisplaysToggle" }) {
            // The first click opens the panel, and the spin lets the toggle repaint in its open
            // state. The second click, after the measurement, closes the panel again so that the
            // next toggle is measured on its own.
            QVERIFY(clickWhenShown(live, QString::fromLatin1(name)));
            test::spinFor(200);
            auto* toggle = live->findChild<QPushButton*>(QString::fromLatin1(name));
            QVERIFY(toggle);
            const double contrast = test::drawnContrast(*toggle);
            QVERIFY2(contrast >= 4.5,
                qPrintable(QStringLiteral("%1 open: %2").arg(QString::fromLatin1(name)).arg(contrast)));
            QVERIFY(clickWhenShown(live, QString::fromLatin1(name)));
            test::spinFor(200);
        }
        // The lanes' Motor and Brightness open the range's motor and LED dialogs for the linked lanes.
        QVERIFY(clickWhenShown(live, QStringLiteral("simMotorButton")));
        QWidget* motor = nullptr;
        QVERIFY(test::waitUntil([&] {
            // The condition stores the overlay it finds, so the pointer is at hand for the
            // dismissal once the wait has succeeded.
            return (motor = test::shownOverlayContent(app.window, QStringLiteral("motorDialog"))) != nullptr;
        }));
        test::overlayHolding(motor)->dismiss();
        // The first dialog must be gone before the next button is clicked, as an open overlay may
        // take the click.
        QVERIFY(test::waitUntil(
            [&] { return test::shownOverlayContent(app.window, QStringLiteral("motorDialog")) == nullptr; }));
        QVERIFY(clickWhenShown(live, QStringLiteral("simBrightnessButton")));
        QWidget* led = nullptr;
        QVERIFY(test::waitUntil([&] {
            return (led = test::shownOverlayContent(app.window, QStringLiteral("rangeLedDialog"))) != nullptr;
        }));
        test::overlayHolding(led)->dismiss();
        QVERIFY(test::waitUntil([&] {
            return test::shownOverlayContent(app.window, QStringLiteral("rangeLedDialog")) == nullptr;
        }));

        // Pause freezes the replayed time.
        QVERIFY(clickWhenShown(live, QStringLiteral("simPauseResume")));
        // A whole minute of ticks is sent while paused, and the clock still reads 630000.
        ticks->advance(60000);
        QCOMPARE(live->clock().elapsedMs(), qint64(630000));
        // A real match shot arrives while the ghosts wait, and its shooter leaves the top of the field.
        fakes.lane(1).sendShot(0.0, 0.0);
        QVERIFY(test::waitUntil([&] { return laneManager.getLane(1)->matchShotCount == 1; }));
        QVERIFY(test::waitUntil([&] {
            // Polled, because the standings follow the shot later than the lane does. Lane 1 now
            // takes its place by score, and one shot is not enough for the first place after the
            // two who haven't fired.
            return (QSet<int> { fieldLane(1), fieldLane(2) }) == (QSet<int> { 2, 4 });
        }));
        QVERIFY(fieldLane(3) != 1);
        // A target linked to a ghost lane's number: its shot is dropped, never the ghost's.
        {
            // The capture starts before the shot is sent, so the message can't be missed, and ends
            // with this block.
            test::LogCapture log;
            const int ghostShots = static_cast<int>(laneManager.getLane(6)->matchShots.size());
            target::DiscoveredDevice third;
            third.ip = QStringLiteral("127.0.0.4");
            third.port = fakes.lane(3).port();
            third.name = QStringLiteral("LANE 3");
            // Links the third target to number 6, inside the ghost block. waitFor runs the event
            // loop until the coroutine has finished, so the link attempt is over before the shot
            // goes out.
            QVERIFY(
                QCoro::waitFor(range::runningControllerService()->links().registerTargetSocket(third, 6)));
            fakes.lane(3).sendShot(1.0, 1.0);
            QVERIFY(test::waitUntil([&] {
                return log.contains(
                    QStringLiteral("Dropped a target shot for lane 6: the lane replays a simulated shooter"));
            }));
            // Comparing right after sending would prove nothing, as the shot might still be on its
            // way. The logged line shows that it was handled, and only then is the count compared.
            QCOMPARE(static_cast<int>(laneManager.getLane(6)->matchShots.size()), ghostShots);
        }
        QVERIFY(clickWhenShown(live, QStringLiteral("simPauseResume")));

        // End Match names the ghosts still firing and stores "abandoned".
        QVERIFY(clickWhenShown(live, QStringLiteral("simEndMatch")));
        QVERIFY(test::waitUntil([&] {
            return test::shownOverlayContent(app.window, QStringLiteral("simEndMatchDialog")) != nullptr;
        }));
        // The number in the dialog can be compared with the bridge's present one because no ticks
        // are sent in between, so no ghost moves on.
        QVERIFY(shownDialogText(app, QStringLiteral("simEndMatchDialogText"))
                    .contains(QStringLiteral("— %1 ghosts on series.").arg(live->bridge().ghostsOnSeries())));
        QVERIFY(clickWhenShown(&app.window, QStringLiteral("simEndMatchDialog_EndMatch")));
        QVERIFY(test::waitUntil([&] {
            return test::sqliteRead(database,
                       QStringLiteral("SELECT DISTINCT json_extract(academy_state_json, "
                                      "'$.operator_status') FROM sessions"))
                == QStringLiteral("abandoned");
        }));

        // Leaving removes every simulation lane and keeps the linked targets as idle lanes.
        QVERIFY(clickWhenShown(live, QStringLiteral("simLiveBack")));
        QVERIFY(test::waitUntil(
            [&] { return qobject_cast<simulation::ChampionshipSimLineupScreen*>(nav->top()) != nullptr; }));
        // The lanes are taken down after the screen has changed, so lane 5 is polled until it is
        // gone. Lanes 3 and 4 have gone as well, and so has 6, although a target was linked to
        // that number.
        QVERIFY(test::waitUntil([&] { return !laneManager.hasLane(5); }));
        QCOMPARE(laneManager.laneNumbers(), (QList<int> { 1, 2 }));
        QVERIFY(!laneManager.getLane(1)->shooter);
        QVERIFY(laneManager.getLane(1)->connected);
        // No snapshot lands after the screen has closed.
        const QString lastUpdate
            = test::sqliteRead(database, QStringLiteral("SELECT MAX(updatedAt) FROM sessions"));
        // Replayed time goes on and the event loop gets a moment to run. A snapshot still
        // scheduled would store a newer updatedAt and change the maximum read above.
        ticks->advance(90000);
        QTest::qWait(50);
        QCOMPARE(
            test::sqliteRead(database, QStringLiteral("SELECT MAX(updatedAt) FROM sessions")), lastUpdate);
    }
};

TARVEX_TEST_MAIN(TstRangeSimulationFromStart)
} // namespace tst_range_simulation_from_start
#include "tst_range_simulation_from_start.moc"
