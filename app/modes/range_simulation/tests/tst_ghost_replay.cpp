/*
 * Drives the ghost replay, the match clock, the lane bridge, the saved-run queries and the field
 * standings from hand-moved time and built-in data, without real targets. Competitors, events and
 * seats come from three small builders, and a ManualSimTickSource handed to the replayer, clock or
 * bridge moves time only when a test calls advance. Shots flow from a ghost's list through the
 * replayer to a callback, or through the bridge onto the lanes of a LaneManager, where the
 * standings read them. The saved-run test writes session rows into a temporary database and reads
 * them back through the listing functions.
 */
#include "modes/range_simulation/academy_lane_bridge.h"
#include "modes/range_simulation/academy_sim_state.h"
#include "modes/range_simulation/field_standings.h"
#include "modes/range_simulation/saved_sim_groups.h"
#include "modes/range_simulation/saved_simulation_entry.h"
#include "modes/range_simulation/simulation_clock.h"
#include "range/controller/lane_manager.h"
#include "storage/database.h"
#include "storage/built_in_players.h"
#include "storage/database_helper.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::simulation;

namespace
{

// Builds a competitor whose shots come out at the given times in ms; every shot scores 10.4, so
// tests differ only in timing and rank. An empty list gives a competitor who never fires.
HistoricalCompetitor ghost(int rank, std::initializer_list<qint64> times)
{
    HistoricalCompetitor competitor;
    competitor.rank = rank;
    competitor.name = QStringLiteral("Ghost %1").arg(rank);
    competitor.nation = QStringLiteral("XYZ");
    int n = 1;
    // n is both the shot number and the position step: shot 1 lies at 0.31, shot 2 at 0.32, so two
    // equal times would still give two different places.
    for (qint64 t : times) {
        // Distinct positions: the lane refuses a second shot at the same place in the same millisecond.
        competitor.shots.append(CompetitorShot { n, t, 10.4, false, 0.3 + 0.01 * n, 0.2, std::nullopt });
        ++n;
    }
    return competitor;
}

// With both arguments left at 0 the event names no length of its own, and the clock then falls
// back to 75 minutes. The id turns up again inside the ghost shooters' ids.
AcademyCatalogEvent rifleEvent(qint64 limit = 0, qint64 duration = 0)
{
    AcademyCatalogEvent event;
    event.id = QStringLiteral("arw_test_q");
    event.discipline = QStringLiteral("AR");
    event.gender = QStringLiteral("W");
    event.shotsTotal = 60;
    event.timeLimitMs = limit;
    event.durationMs = duration;
    return event;
}

// A seat without a player still occupies its lane number, which matters for where the ghosts
// begin. The address is the one for manual lanes, not a link, so a link found on a lane later must
// come from the lane itself.
RealLaneAssignment seat(int lane, bool withPlayer)
{
    RealLaneAssignment assignment;
    assignment.lane = lane;
    assignment.target.ip = QString::fromLatin1(kManualLaneAddress);
    if (withPlayer) {
        players::Player player;
        player.name = QStringLiteral("Real %1").arg(lane);
        assignment.player = player;
    }
    return assignment;
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the rows for the slot of
// the same name, which then runs once per row and reads its columns with QFETCH.
class TstGhostReplay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replayerTicksFastForwardsAndPauses()
    {
        // Nothing moves until advance is called, so the elapsed values below are exact and do not
        // depend on the machine's speed.
        ManualSimTickSource ticks;
        QList<QPair<int, qint64>> emitted;
        std::vector<GhostCursor> cursors { { 5, ghost(1, { 0, 150, 1800000, 1900000 }), 0 },
            { 6, ghost(2, { 100, 1700000 }), 0 } };
        GhostReplayer replayer(std::move(cursors),
            [&](const GhostCursor& cursor, const CompetitorShot& shot) { emitted.append({ cursor.lane, shot.t }); },
            ticks);
        replayer.start();
        // The start tick does not advance: only the shot at 0 ms is out.
        QCOMPARE(emitted, (QList<QPair<int, qint64>> { { 5, 0 } }));
        ticks.advance(100);
        QCOMPARE(emitted.last(), (QPair<int, qint64> { 6, 100 }));
        // The shot at 150 ms falls between the two steps. It comes out with the tick that reaches
        // 200, but still carries its own time of 150.
        ticks.advance(100);
        QCOMPARE(replayer.elapsedMs(), qint64(200));
        QCOMPARE(emitted.last(), (QPair<int, qint64> { 5, 150 }));

        // A minute passes on the tick source while paused and must not count: elapsed stays at
        // 200, and resuming does not catch the minute up.
        replayer.pause();
        ticks.advance(60000);
        QCOMPARE(replayer.elapsedMs(), qint64(200));
        replayer.resume();

        emitted.clear();
        replayer.fastForwardReplay(1800000);
        // Lane 5's due shots before lane 6's, everything up to 30 minutes at once.
        QCOMPARE(emitted, (QList<QPair<int, qint64>> { { 5, 1800000 }, { 6, 1700000 } }));
        // Lane 6 has fired both its shots; lane 5 still holds the one at 1900000, so one ghost is
        // left and the ticking must go on. The next 100000 ms bring that shot out.
        QCOMPARE(replayer.ghostsOnSeries(), 1);
        QVERIFY(replayer.isTicking());
        ticks.advance(100000);
        QVERIFY(replayer.allGhostsDone());
        QVERIFY(!replayer.isTicking());
        // Running out of shots stops the ticks but does not end the replay: ended is a separate
        // state, reached for example when the clock abandons the match.
        QVERIFY(replayer.isStarted() && !replayer.isEnded());
    }

    // A time limit above 0 wins, then a duration above 0, and otherwise 4500000 ms apply. Negative
    // values count as not given.
    void clockLimitFollowsTheEvent_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("time limit") << qint64(3000000) << qint64(2000000) << qint64(3000000);
        QTest::newRow("duration") << qint64(0) << qint64(2000000) << qint64(2000000);
        QTest::newRow("both 0: 75 minutes") << qint64(0) << qint64(0) << qint64(4500000);
        QTest::newRow("negative") << qint64(-5) << qint64(-1) << qint64(4500000);
    }
    void clockLimitFollowsTheEvent()
    {
        QFETCH(qint64, limit);
        QFETCH(qint64, duration);
        QFETCH(qint64, expected);
        QCOMPARE(SimulationClock::limitMsFor(rifleEvent(limit, duration)), expected);
        // A ghost still firing after the limit: the match ends at the limit, naturally.
        ManualSimTickSource ticks;
        // The second shot lies at 27.5 hours, far beyond the longest limit of 75 minutes, so the
        // end cannot come from the ghosts finishing. No callback is given, so a due shot must not
        // need one.
        GhostReplayer replayer({ { 1, ghost(1, { 0, 99000000 }), 0 } }, {}, ticks);
        // The clock is given the replayer and the tick source, and being declared last it is
        // destroyed before both of them.
        SimulationClock clock(rifleEvent(limit, duration), replayer, ticks);
        clock.startMatch();
        // For a limit of 3000000 this stops at 2999000, one second short, where the match must
        // still be running. The next step takes the ticks to 3001000.
        ticks.advance(expected - 1000);
        QVERIFY(!clock.matchEnded());
        // The once-a-second check ends it within a second of replayed time at the limit.
        ticks.advance(2000);
        QVERIFY(clock.matchEnded());
        // The upper bound shows that the clock stops counting at the end: with the 3000000 limit
        // the ticks have reached 3001000, yet the elapsed time must stay below that.
        QVERIFY(clock.elapsedMs() >= expected && clock.elapsedMs() < expected + 1000);
        QVERIFY(clock.reachedNaturalEnd());
        QCOMPARE(clock.phase(), AcademyPhase::ended);
        // The end may be noticed a little after the limit, so the remaining time has to stop at 0
        // instead of turning negative.
        QCOMPARE(clock.remainingMs(), qint64(0));
    }

    void abandonIsNotANaturalEnd()
    {
        ManualSimTickSource ticks;
        GhostReplayer replayer({ { 1, ghost(1, { 0, 5000 }), 0 } }, {}, ticks);
        SimulationClock clock(rifleEvent(), replayer, ticks);
        // Skipping the sighters changes only the phase. The ghosts do not fire until startMatch,
        // so the two calls are separate steps.
        clock.skipSighters();
        QCOMPARE(clock.phase(), AcademyPhase::match);
        QVERIFY(!replayer.isStarted());
        clock.startMatch();
        // Abandoning ends the clock and the replayer together; only the natural-end flag tells
        // this case from a match that ran to its limit.
        clock.abandon();
        QVERIFY(clock.matchEnded());
        QVERIFY(!clock.reachedNaturalEnd());
        QVERIFY(replayer.isEnded());
    }

    // The flags overlap, so their order decides: ended is looked at first and split by natural,
    // then paused, then started. The completed and abandoned rows also have paused and started
    // set, to prove that those do not win.
    void operatorStatusOrder_data()
    {
        QTest::addColumn<bool>("ended");
        QTest::addColumn<bool>("natural");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<bool>("started");
        QTest::addColumn<QString>("status");
        QTest::newRow("completed") << true << true << true << true << "completed";
        QTest::newRow("abandoned") << true << false << true << true << "abandoned";
        QTest::newRow("paused") << false << false << true << true << "paused";
        QTest::newRow("running") << false << false << false << true << "running";
        QTest::newRow("pre-start") << false << false << false << false << "pre-start";
    }
    void operatorStatusOrder()
    {
        QFETCH(bool, ended);
        QFETCH(bool, natural);
        QFETCH(bool, paused);
        QFETCH(bool, started);
        QFETCH(QString, status);
        QCOMPARE(deriveOperatorStatus(ended, natural, paused, started), status);
    }

    // A decimal total of 0 means that none was stored, so the whole-ring total 571 is used and the
    // row is not marked decimal. A decimal total above 0 is preferred to the integer one, as 612.4
    // is to 600.
    void savedRowScoreAndStateReading()
    {
        const SavedMatchPlayerRow row = savedMatchPlayerRow(
            Json { { "id", "sim_1" }, { "playerId", "p" }, { "decimalTotalScore", 0 }, { "totalScore", 571 } }, {});
        QCOMPARE(row.score, 571.0);
        QVERIFY(!row.isDecimal);
        // Without a snapshot in the row there is no status to read, and a dash is shown.
        QCOMPARE(row.status, QStringLiteral("—"));
        const SavedMatchPlayerRow decimal
            = savedMatchPlayerRow(Json { { "decimalTotalScore", 612.4 }, { "totalScore", 600 } }, {});
        QCOMPARE(decimal.score, 612.4);
        QVERIFY(decimal.isDecimal);
        // Broken text and valid JSON that is not an object both give an empty object, so callers
        // can look up keys without checking the text first.
        QVERIFY(readSimStateJson(QStringLiteral("{not json")) == Json::object());
        QVERIFY(readSimStateJson(QStringLiteral("[1]")) == Json::object());
        // Values that are not strings are turned into text instead of being dropped: the number 7
        // becomes "7".
        const QList<QPair<QString, QString>> pairs
            = simStatePairs(Json::parse(R"({"m":{"1":"p1","2":7}})"), "m");
        QCOMPARE(pairs, (QList<QPair<QString, QString>> { { "1", "p1" }, { "2", "7" } }));
    }

    // Ghosts start one above the highest real lane, whatever the order of the list: 9 and 2 give
    // 10. Gaps are not filled, and with no real lanes the ghosts start at 1.
    void firstGhostLaneFollowsTheRealSeats_data()
    {
        QTest::addColumn<QList<int>>("lanes");
        QTest::addColumn<int>("first");
        QTest::newRow("lanes 3 and 5") << QList<int> { 3, 5 } << 6;
        QTest::newRow("none") << QList<int> {} << 1;
        QTest::newRow("unseated still counts") << QList<int> { 9, 2 } << 10;
    }
    void firstGhostLaneFollowsTheRealSeats()
    {
        QFETCH(QList<int>, lanes);
        QFETCH(int, first);
        SimulationLineup lineup;
        for (int lane : lanes) {
            // Lane 9 is the one seat built without a player, so the last data row shows that an
            // empty seat still pushes the ghosts up.
            lineup.lanes.append(seat(lane, lane != 9));
        }
        QCOMPARE(AcademyLaneBridge::firstGhostLane(lineup), first);
    }

    void bridgePutsGhostsOnTheLanesAndTearsThemDown()
    {
        range::LaneManager lanes;
        ManualSimTickSource ticks;
        SimulationLineup lineup;
        lineup.event = rifleEvent();
        lineup.lanes = { seat(1, true), seat(2, true), seat(4, true) };
        // The highest real seat is 4, so the three ghosts need lanes 5, 6 and 7. The third has no
        // shots but takes a lane all the same.
        lineup.field = { ghost(1, { 0, 1000 }), ghost(2, { 500 }), ghost(3, {}) };
        // A running session on a number the run needs refuses it; an idle lane does not.
        lanes.addOrUpdateLane(6);
        lanes.registerVirtualLane(7, training::EventType::airRifle10m, range::SessionType::unlimited,
            players::Player {}, false);
        int sounds = 0;
        // The callback stands where a shot's sound would be played; counting its calls shows how
        // many shots reached the lanes.
        AcademyLaneBridge bridge(lanes, lineup, nullptr, ticks, [&](const QString&) { ++sounds; });
        // The answer is worked out anew on each call: once lane 7 is removed, the same bridge
        // reports no lanes in use.
        QCOMPARE(bridge.lanesInUse(), QList<int> { 7 });
        lanes.removeLane(7);
        QVERIFY(bridge.lanesInUse().isEmpty());

        // No registerGhostLanes call comes first here, so starting the replay has to put the
        // shooters on their lanes by itself.
        bridge.startGhostReplay();
        QCOMPARE(bridge.realLanes(), (QList<int> { 1, 2, 4 }));
        QCOMPARE(bridge.ghostLanes(), (QList<int> { 5, 6, 7 }));
        // The id joins event id, rank and lane, here arw_test_q, 1 and 5, which keeps ghosts of
        // one run apart.
        QCOMPARE(lanes.getLane(5)->shooter->id, QStringLiteral("ghost_arw_test_q_1_5"));
        QCOMPARE(lanes.getLane(5)->matchShots.size(), 1);
        ticks.advance(1000);
        QCOMPARE(lanes.getLane(5)->matchShots.size(), 2);
        QCOMPARE(lanes.getLane(6)->matchShots.size(), 1);
        // One sound per shot: lane 5 at 0 and 1000 ms, lane 6 at 500 ms. Lane 7 has nothing to
        // fire, so no ghost is left on its series.
        QCOMPARE(sounds, 3);
        QCOMPARE(bridge.ghostsOnSeries(), 0);

        bridge.teardown();
        // Teardown clears the real seats as well as the ghosts, and also lane 6, which was there
        // before the run and was taken over by it.
        QCOMPARE(lanes.laneCount(), 0);
        ticks.advance(1000);
        QCOMPARE(sounds, 3);
    }
    // A seat that is not dialled again (a resumed run's lane) keeps the link its lane has, and a seat
    // with no link at all reads disconnected once the run asks.
    void aRealSeatKeepsItsLanesTargetLink_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("connected");
        QTest::newRow("linked lane") << QStringLiteral("127.0.0.2:5000") << true;
        QTest::newRow("no link") << QString() << false;
    }
    void aRealSeatKeepsItsLanesTargetLink()
    {
        QFETCH(QString, link);
        QFETCH(bool, connected);
        range::LaneManager lanes;
        ManualSimTickSource ticks;
        // An empty column means no link at all, so it is passed as nullopt and not as an empty
        // address.
        lanes.addOrUpdateLane(1, link.isEmpty() ? std::nullopt : std::optional<QString>(link));
        // The port and the identified flag are set before the bridge exists, so the checks below
        // can tell what registering the seats keeps and what it resets.
        lanes.updateLane(1, [](const range::LaneState& state) {
            range::LaneState next = state;
            next.targetPort = 5000;
            next.targetIdentified = true;
            return next;
        });
        SimulationLineup lineup;
        lineup.event = rifleEvent();
        lineup.lanes = { seat(1, true) };
        lineup.field = { ghost(1, { 0 }) };
        AcademyLaneBridge bridge(lanes, lineup, nullptr, ticks);
        bridge.registerGhostLanes();
        // Comes after the registration, because it judges the lanes as the run has set them up.
        bridge.markUnlinkedLanesDisconnected();
        const range::LaneState lane = *lanes.getLane(1);
        QCOMPARE(lane.shooter->name, QStringLiteral("Real 1"));
        QVERIFY(lane.isSessionActive);
        QCOMPARE(lane.targetIp.value_or(QString()), link);
        QCOMPARE(lane.connected, connected);
        // Without a link the identified flag set above is lost and the port is back at its
        // default; with a link both survive the new session on the lane.
        QCOMPARE(lane.targetIdentified, !link.isEmpty());
        QCOMPARE(lane.targetPort, link.isEmpty() ? range::kDefaultTargetPort : qint64(5000));
        // The ghost lane never carries a target.
        QVERIFY(!lanes.getLane(2)->targetIp);
        // The only seat is lane 1, so the ghost is on lane 2. Having no target must not make it
        // read as disconnected, although the same lack does so for a real seat.
        QVERIFY(lanes.getLane(2)->connected);
    }

    void savedGroupsListTheLatestSnapshotOfEachRun()
    {
        // Declared before the helper and so destroyed after it: the folder with the database file
        // goes last.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        storage::DatabaseHelper helper(storage::StorageSettings { dir.filePath(QStringLiteral("t.db")) });
        helper.useStandardUpgradeChain();
        // waitFor runs an event loop until the coroutine has finished, which lets a plain test
        // slot use the asynchronous database calls.
        storage::Database* db = QCoro::waitFor(helper.database());
        // Inserts one session row. A null group or state leaves its column out of the insert, so
        // it reads back as NULL and not as empty text.
        const auto row = [&](const char* id, const char* group, const char* started, const char* updated,
                             const char* state, int total) {
            Json values = Json::object();
            values["id"] = id;
            values["playerId"] = storage::kGuestPlayerId;
            values["matchType"] = "MatchType.match";
            values["eventType"] = "airRifle10m";
            values["status"] = "in_progress";
            values["currentPhase"] = "match";
            values["duration"] = 0;
            values["decimalTotalScore"] = 0.0;
            values["totalDecimalScore"] = 0.0;
            values["totalScore"] = total;
            values["startTime"] = started;
            values["createdAt"] = started;
            values["lastUpdated"] = updated;
            values["updatedAt"] = updated;
            values["isSimulation"] = 1;
            values["simSourceRef"] = "arw_test_q";
            if (group) {
                values["academy_session_group_id"] = group;
            }
            if (state) {
                values["academy_state_json"] = state;
            }
            db->insert(QStringLiteral("sessions"), values);
        };
        // Run A: the second row's last refresh failed, so it holds the older, textually greater
        // snapshot; the latest row's is the one to read.
        row("sim_a1", "run_a", "2026-03-01T10:00:00.000", "2026-03-01T10:05:30.000", "{\"elapsed_ms\":10000}", 560);
        // Compared as text, 9500 and 9000 both sort above 10000 because 9 is greater than 1, so
        // taking the greatest snapshot text would give the wrong one.
        row("sim_a2", "run_a", "2026-03-01T09:59:59.000", "2026-03-01T10:05:00.000", "{\"elapsed_ms\":9000}", 580);
        row("sim_a3", "run_a", "2026-03-01T10:00:00.000", "2026-03-01T10:05:29.000", "{\"elapsed_ms\":9500}", 570);
        // Run B is older; a final's rows carry no snapshot.
        row("sim_b1", "run_b", "2026-02-01T10:00:00.000", "2026-02-01T11:00:00.000", nullptr, 100);
        // A plain training row is no saved run.
        row("plain", nullptr, "2026-04-01T10:00:00.000", "2026-04-01T10:00:00.000", nullptr, 590);

        const QList<Json> groups = QCoro::waitFor(listSavedSimGroups(helper));
        // Three kinds of row went in, but the training row has no group id and forms no group.
        QCOMPARE(groups.size(), 2);
        QCOMPARE(jsonString(groups[0], "group_id"), QStringLiteral("run_a"));
        // The group's times are drawn from different rows: the earliest start is that of sim_a2,
        // the latest update that of sim_a1.
        QCOMPARE(jsonString(groups[0], "startedAt"), QStringLiteral("2026-03-01T09:59:59.000"));
        QCOMPARE(jsonString(groups[0], "updatedAt"), QStringLiteral("2026-03-01T10:05:30.000"));
        QCOMPARE(jsonInt(groups[0], "playerCount"), qint64(3));
        QCOMPARE(jsonInt(readSimStateJson(jsonString(groups[0], "state_json")), "elapsed_ms"), qint64(10000));
        QCOMPARE(jsonString(groups[0], "simSourceRef"), QStringLiteral("arw_test_q"));
        QCOMPARE(jsonString(groups[1], "group_id"), QStringLiteral("run_b"));
        QVERIFY(groups[1]["state_json"].is_null());

        const QList<Json> rows = QCoro::waitFor(sessionsOfSimGroup(helper, QStringLiteral("run_a")));
        QStringList ids;
        for (const Json& r : rows) {
            ids << jsonString(r, "id");
        }
        // This is neither the order of insertion nor of the ids; it goes with the falling totals
        // 580, 570 and 560.
        QCOMPARE(ids, (QStringList { QStringLiteral("sim_a2"), QStringLiteral("sim_a3"), QStringLiteral("sim_a1") }));
        QVERIFY(rows[0].contains("academy_state_json") && rows[0].contains("currentPhase"));
        // An unknown group gives an empty list, not an error.
        QVERIFY(QCoro::waitFor(sessionsOfSimGroup(helper, QStringLiteral("run_x"))).isEmpty());

        // The load screen offers only runs with a snapshot to rebuild from: the final's run is left out.
        const QList<SavedSimulationEntry> saved = QCoro::waitFor(loadSavedSimulations(helper));
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved[0].groupId, QStringLiteral("run_a"));
        QCOMPARE(saved[0].elapsedMs, qint64(10000));
        QCOMPARE(saved[0].playerCount, 3);
    }
    // The top list is cut at eight ghosts: five give 5, forty give 8. A real shooter who has not
    // fired is placed first.
    void fieldStandingsOrderTheLanes_data()
    {
        QTest::addColumn<int>("ghosts");
        QTest::addColumn<bool>("realHasShot");
        QTest::addColumn<int>("topCount");
        QTest::addColumn<int>("firstLane");
        QTest::newRow("five ghosts, real shooter waiting") << 5 << false << 5 << 1;
        QTest::newRow("forty ghosts, real shooter waiting") << 40 << false << 8 << 1;
        // 99.5 sits below the best ghost (lane 2, 100) and above the next (lane 3, 99).
        QTest::newRow("real shooter placed by score") << 5 << true << 5 << 2;
    }

    void fieldStandingsOrderTheLanes()
    {
        QFETCH(int, ghosts);
        QFETCH(bool, realHasShot);
        QFETCH(int, topCount);
        QFETCH(int, firstLane);
        QList<FieldStandingRow> rows;
        // Zero shots, not the score of 0.0, marks the shooter as waiting; the score alone would
        // put this row last.
        rows.append(FieldStandingRow { 1, QStringLiteral("Real"), QStringLiteral("W"), realHasShot ? 99.5 : 0.0,
            realHasShot ? 1 : 0, true });
        for (int i = 0; i < ghosts; ++i) {
            // Ghost scores fall by one per lane: lane 2 has 100, lane 3 has 99, and so on, which
            // leaves no ties to settle.
            rows.append(FieldStandingRow { 2 + i, QStringLiteral("Ghost"), QStringLiteral("XYZ"), 100.0 - i, 10, false });
        }
        const QList<FieldStandingRow> field = fieldOrder(rows);
        QCOMPARE(field.size(), ghosts + 1);
        QCOMPARE(field.first().lane, firstLane);
        if (realHasShot) {
            QCOMPARE(field[1].lane, 1);
        }
        // Starts at 2 to leave out the first pair: a waiting real shooter stands there with 0.0
        // above a ghost with 100.
        for (qsizetype i = 2; i < field.size(); ++i) {
            QVERIFY(field[i - 1].score >= field[i].score);
        }
        // Takes the unordered rows, real shooter included, and has to do the filtering and ranking
        // itself.
        const QList<FieldStandingRow> top = topGhosts(rows);
        QCOMPARE(top.size(), topCount);
        QCOMPARE(top.first().lane, 2);
        QVERIFY(std::none_of(top.begin(), top.end(), [](const FieldStandingRow& row) { return row.real; }));
    }

    void fieldStandingRowsReadTheLanes_data()
    {
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<int>("decimals");
        QTest::newRow("decimal") << true << 1;
        QTest::newRow("integer") << false << 0;
    }

    void fieldStandingRowsReadTheLanes()
    {
        QFETCH(bool, decimal);
        QFETCH(int, decimals);
        ManualSimTickSource ticks;
        range::LaneManager lanes;
        SimulationLineup lineup;
        lineup.event = rifleEvent();
        lineup.event.decimalScoring = decimal;
        // Lane 2 has no player and gets no row below, but it still counts as a real seat, so the
        // ghosts sit on lanes 3 and 4.
        lineup.lanes = { seat(1, true), seat(2, false) };
        lineup.lanes[0].player->isMale = false;
        lineup.field = { ghost(1, { 100 }), ghost(2, { 100 }) };
        lineup.field[1].nation = QStringLiteral("ABC");
        AcademyLaneBridge bridge(lanes, lineup, nullptr, ticks);
        bridge.registerGhostLanes();
        bridge.startGhostReplay();
        ticks.advance(200);
        lanes.registerVirtualLane(1, training::EventType::airRifle10m, range::SessionType::unlimited,
            *lineup.lanes[0].player, decimal);
        // A lane number past the field has no historical nation.
        lanes.registerVirtualLane(9, training::EventType::airRifle10m, range::SessionType::unlimited,
            players::Player {}, decimal);
        // The first ghost lane turns a lane number into a place in the field: lane 3 is entry 0,
        // lane 4 entry 1, and lane 9 would be entry 6 of only two, hence its empty nation.
        const QList<FieldStandingRow> rows = fieldStandingRows(lanes, lineup, AcademyLaneBridge::firstGhostLane(lineup));
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0].lane, 1);
        QVERIFY(rows[0].real);
        // A real shooter has no historical nation; the column shows W here because isMale was set
        // to false above.
        QCOMPARE(rows[0].nation, QStringLiteral("W"));
        QCOMPARE(rows[0].shots, qint64(0));
        QCOMPARE(rows[1].lane, 3);
        QVERIFY(!rows[1].real);
        QCOMPARE(rows[1].nation, QStringLiteral("XYZ"));
        QCOMPARE(rows[2].nation, QStringLiteral("ABC"));
        QCOMPARE(rows[2].shots, qint64(1));
        const range::LaneState* fourth = lanes.lanePointer(4);
        QCOMPARE(standingScoreText(rows[2].score, decimal),
            decimal ? QString::number(fourth->totalScore, 'f', 1) : QString::number(fourth->totalScoreInt));
        // Counts the digits after the point. Text without a point has no second section, which
        // gives size 0 for the integer case.
        QCOMPARE(standingScoreText(rows[2].score, decimal).section(QLatin1Char('.'), 1).size(), decimals);
        QCOMPARE(rows[3].lane, 9);
        QVERIFY(rows[3].nation.isEmpty());
        bridge.teardown();
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file.
TARVEX_TEST_MAIN(TstGhostReplay)
#include "tst_ghost_replay.moc"
