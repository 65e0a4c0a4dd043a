/*
 * Runs LaneSessionCommands against a real LaneManager and a RecordingPort that stands in for the
 * controller. The port notes what it was asked and applies the session changes to the same
 * manager, so the commands see their effect at once. The tests connect lanes, bring them into a
 * phase directly on the manager, run a command to its end and then compare the recorded calls, the
 * lane states and the log. Callbacks for the finish, the relay clock and the competition mode have
 * to be set before the command runs.
 */
#include "range/controller/lane_manager.h"
#include "range/dashboard/lane_session_commands.h"
#include "range/lane_tools/practice_progress_service.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"

#include <QTest>

#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;
using training::EventType;
using training::MatchPhase;

namespace
{

// The controller's side as the commands see it: what was asked, in order.
struct RecordingPort {
    // The manager belongs to the test, which has to declare it ahead of the port so that it
    // outlives it.
    LaneManager& lanes;
    // Requests that wait for an acknowledgement, as short texts in the order they came.
    QStringList calls;
    // Commands written straight to a lane, as lane number and JSON text. They are kept apart from
    // calls so a test can count either kind alone.
    QList<QPair<int, QString>> direct;

    // The handlers capture this, so the RecordingPort must stay at its address for as long as the
    // commands may use them.
    LaneCommandPort port()
    {
        LaneCommandPort port;
        // Starting changes the manager as well. Without that the lane would stay idle, and a
        // second start could not be recognised as unneeded.
        port.startLaneWithAck = [this](int lane, MatchPhase phase) -> QCoro::Task<bool> {
            calls.append(QStringLiteral("start %1 %2")
                             .arg(lane)
                             .arg(phase == MatchPhase::match ? "match" : "sighting"));
            lanes.startLaneSession(lane, phase);
            co_return true;
        };
        // Stops the lane but reports no acknowledgement, so the tests see that the commands log
        // this and still carry on to the finish.
        port.stopLaneWithAck = [this](int lane) -> QCoro::Task<bool> {
            calls.append(QStringLiteral("stop %1").arg(lane));
            lanes.stopLaneSession(lane);
            co_return false;
        };
        port.pauseLaneWithAck = [this](int lane) -> QCoro::Task<bool> {
            calls.append(QStringLiteral("pause %1").arg(lane));
            lanes.pauseLaneTimer(lane);
            co_return true;
        };
        port.resumeLaneWithAck = [this](int lane) -> QCoro::Task<bool> {
            calls.append(QStringLiteral("resume %1").arg(lane));
            lanes.resumeLaneTimer(lane);
            co_return true;
        };
        port.skipSightingOnLane = [this](int lane) -> QCoro::Task<bool> {
            calls.append(QStringLiteral("skip %1").arg(lane));
            lanes.changeLanePhase(lane, MatchPhase::match);
            co_return true;
        };
        port.sendToLane = [this](int lane, const Json& command) {
            // dump() writes compact JSON, so the tests can compare it with texts such as
            // {"STOP":1}.
            direct.append({ lane, QString::fromStdString(command.dump()) });
            return true;
        };
        port.assignShooterToLane
            = [this](int lane, const players::Player& shooter, EventType event, SessionType type) {
                  lanes.configureLane(lane, shooter, event, type, RuleSet::issf, false);
              };
        return port;
    }
};

// The id is the name in lower case: "Lane3" becomes "lane3". The player rows of the personal
// record test rely on this.
players::Player shooterNamed(const QString& name)
{
    players::Player player;
    player.id = name.toLower();
    player.name = name;
    return player;
}

// Passing nullopt as the type leaves the lane connected but without shooter, event or session
// type.
void connectLane(LaneManager& lanes, int lane, std::optional<SessionType> type = SessionType::match60)
{
    lanes.addOrUpdateLane(lane, QStringLiteral("127.0.0.%1").arg(lane + 1));
    lanes.setLaneConnected(lane, true);
    if (type) {
        lanes.configureLane(lane, shooterNamed(QStringLiteral("Lane%1").arg(lane)), EventType::airRifle10m,
            *type, RuleSet::issf, false);
    }
}

// One number sets the whole shot: 10.4 gives the integer score 10, an x of 10.4 and a time 10.4 s
// from now. Shots of different value therefore also differ in place and time.
training::Shot shotScoring(double decimal)
{
    training::Shot shot;
    shot.decimalScore = decimal;
    shot.score = static_cast<int>(decimal);
    shot.timestamp = QDateTime::currentDateTime().addMSecs(static_cast<qint64>(decimal * 1000));
    shot.x = decimal;
    return shot;
}

// Waits until the task has finished. The QVERIFY returns only from this helper, so after a failed
// wait the calling slot is marked as failed but still goes on.
void run(QCoro::Task<> task)
{
    bool done = false;
    // The task and the flag are passed as parameters and not captured: parameters are kept in the
    // coroutine's own frame, while captures would go away with the temporary lambda.
    auto watcher = [](QCoro::Task<> t, bool& flag) -> QCoro::Task<> {
        co_await t;
        flag = true;
    }(std::move(task), done);
    QVERIFY(test::waitUntil([&done] { return done; }));
}

} // namespace

// Each slot builds its own manager, port and commands, so no lane state carries over. The manager
// comes first because the others refer to it.
class tst_LaneSessionCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The session type alone picks the phase: an unlimited session goes straight to match, a
    // 60-shot match begins with sighting.
    void startPhaseFollowsSessionType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("logged");
        QTest::newRow("unlimited starts in match") << int(SessionType::unlimited) << "start 2 match"
                                                   << "phase: MATCH, ACKed: true";
        QTest::newRow("60-shot starts in sighting") << int(SessionType::match60) << "start 2 sighting"
                                                    << "phase: SIGHTER, ACKed: true";
    }
    void startPhaseFollowsSessionType()
    {
        QFETCH(int, type);
        QFETCH(QString, call);
        QFETCH(QString, logged);
        LaneManager lanes;
        RecordingPort port { lanes, {}, {} };
        LaneSessionCommands commands(lanes, port.port(), nullptr);
        connectLane(lanes, 2, SessionType(type));
        // Has to exist before the command runs, as the message about waiting is written before the
        // port is asked.
        test::LogCapture log;
        run(commands.startSessionOnLane(2));
        QCOMPARE(port.calls, QStringList { call });
        QVERIFY(log.contains(QStringLiteral("[Dashboard] Starting session on lane 2, waiting for ACK...")));
        QVERIFY(log.contains(QStringLiteral("[Dashboard] Started session on lane 2 (") + logged + ")"));
        // The lane is active because the recorded start changed the manager; the repeated start
        // below depends on that.
        QVERIFY(lanes.getLane(2)->isSessionActive);
        // A live lane is not started again.
        run(commands.startSessionOnLane(2));
        QCOMPARE(port.calls.size(), 1);
    }

    // Lane 1 has a link but no configuration, and lane 9 is not known to the manager. Both are
    // passed over without a call to the port.
    void unconfiguredLaneIsNotStarted()
    {
        LaneManager lanes;
        RecordingPort port { lanes, {}, {} };
        LaneSessionCommands commands(lanes, port.port(), nullptr);
        connectLane(lanes, 1, std::nullopt);
        run(commands.startSessionOnLane(1));
        run(commands.startSessionOnLane(9));
        QVERIFY(port.calls.isEmpty());
    }

    void stopAllActsOnSelectedLiveLanesAndFinishesEveryConfiguredLane()
    {
        LaneManager lanes;
        RecordingPort port { lanes, {}, {} };
        LaneSessionCommands commands(lanes, port.port(), nullptr);
        QList<LaneState> finished;
        commands.setPracticeFinish([&finished](const QList<LaneState>& lanesDone,
                                       const QList<PersonalRecordEntry>&) { finished = lanesDone; });
        // The three lanes differ on purpose: 3 has a shot and is already stopped, 5 is live with a
        // shot, 6 is live but not selected.
        connectLane(lanes, 3);
        connectLane(lanes, 5);
        connectLane(lanes, 6);
        lanes.startLaneSession(3, MatchPhase::match);
        lanes.addShot(3, shotScoring(9.5));
        lanes.stopLaneSession(3);
        lanes.startLaneSession(5, MatchPhase::match);
        lanes.addShot(5, shotScoring(10.4));
        lanes.startLaneSession(6, MatchPhase::match);
        test::LogCapture log;
        run(commands.stopTargetLanes({ 3, 5 }));
        // Lane 3 is selected but no longer live, so there is no stop request for it.
        QCOMPARE(port.calls, QStringList { "stop 5" });
        // Beside the acknowledged stop, the lane gets one direct STOP command.
        QCOMPARE(port.direct.size(), 1);
        QCOMPARE(port.direct[0].first, 5);
        QCOMPARE(port.direct[0].second, QStringLiteral("{\"STOP\":1}"));
        QVERIFY(lanes.getLane(6)->isSessionActive);
        QVERIFY(log.contains(QStringLiteral("[Dashboard] Stopped session on lane 5 (ACKed: false)")));
        // Lane 3 takes part in the finish although it was stopped earlier; lane 6 is still running
        // and stays out. Lane 5 with 10.4 comes ahead of lane 3 with 9.5, so the list is not in
        // lane order.
        QCOMPARE(finished.size(), 2);
        QCOMPARE(finished[0].lane, 5);
        QCOMPARE(finished[1].lane, 3);
    }

    void practiceFinishListsNewPersonalRecords()
    {
        // Declared first and so destroyed last: the database file lives in this directory.
        test::TestHome home;
        storage::DatabaseHelper helper(
            storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) });
        storage::Database* db = *storage::test::run(helper.database())->value;
        // The ids have to equal those shooterNamed() derives from "Lane3", "Lane5" and "Lane6", or
        // the earlier sessions would not be found for these shooters.
        for (const char* id : { "lane3", "lane5", "lane6" }) {
            db->insert(QStringLiteral("players"),
                Json { { "id", id }, { "name", id }, { "createdAt", "2026-01-01T00:00:00" },
                    { "updatedAt", "2026-01-01T00:00:00" }, { "pin", "0000" } });
        }
        // Plants a completed 60-shot air rifle session, the same kind connectLane() sets up, so
        // that its total is what the new result is compared with.
        const auto earlier = [db](const char* id, const char* player, double total) {
            db->insert(QStringLiteral("sessions"),
                Json { { "id", id }, { "playerId", player }, { "matchType", "MatchMode.match60" },
                    { "targetType", "TargetType.airRifle" }, { "status", "complete" },
                    { "totalDecimalScore", total }, { "startTime", "2026-01-01T09:00:00" },
                    { "currentPhase", "MatchPhase.complete" }, { "lastUpdated", "2026-01-01T10:00:00" },
                    { "createdAt", "2026-01-01T09:00:00" }, { "updatedAt", "2026-01-01T10:00:00" } });
        };
        // Lane 3 has a best of 9.0 and lane 6 one of 20.0; lane 5 has no earlier session at all.
        earlier("s3", "lane3", 9.0);
        earlier("s6", "lane6", 20.0);
        PracticeProgressService progress(helper);

        LaneManager lanes;
        RecordingPort port { lanes, {}, {} };
        LaneSessionCommands commands(lanes, port.port(), nullptr);
        commands.setPracticeProgress(&progress);
        QList<PersonalRecordEntry> records;
        // Counted apart from the records, as an empty list alone would not show whether the finish
        // was called.
        int finishes = 0;
        commands.setPracticeFinish([&](const QList<LaneState>&, const QList<PersonalRecordEntry>& found) {
            records = found;
            ++finishes;
        });
        for (int lane : { 3, 5, 6 }) {
            connectLane(lanes, lane);
            lanes.startLaneSession(lane, MatchPhase::match);
        }
        // 9.5 beats the earlier 9.0, 10.4 is a first result, and 10.0 stays below 20.0. That
        // leaves two records from three lanes.
        lanes.addShot(3, shotScoring(9.5));
        lanes.addShot(5, shotScoring(10.4));
        lanes.addShot(6, shotScoring(10.0));
        // An empty selection stands for all connected lanes.
        run(commands.stopTargetLanes({}));
        QCOMPARE(finishes, 1);
        QCOMPARE(records.size(), 2);
        QCOMPARE(records[0].name, QStringLiteral("Lane5"));
        QCOMPARE(records[0].label, QStringLiteral("AR 10m 60-Shot"));
        QCOMPARE(personalRecordScoreText(records[0]), QStringLiteral("10.4  (debut)"));
        QCOMPARE(records[1].name, QStringLiteral("Lane3"));
        // The gain is measured against the earlier best: 9.5 - 9.0 = 0.5. A first result has
        // nothing to compare with and reads "debut" instead.
        QCOMPARE(personalRecordScoreText(records[1]), QStringLiteral("9.5  (+0.5)"));

        // A failing check leaves the lane out and the finish still comes.
        db->execute(QStringLiteral("DROP TABLE sessions"));
        lanes.startLaneSession(5, MatchPhase::match);
        test::LogCapture log;
        run(commands.stopTargetLanes({ 5 }));
        QCOMPARE(finishes, 2);
        // The list still held two records from the first finish, so being empty shows that the
        // second one delivered its own result.
        QVERIFY(records.isEmpty());
        // Lane 5 starts afresh without shots, so lanes 3 and 6 are the finished ones.
        QCOMPARE(log.count(QStringLiteral("[Dashboard] PR check failed for lane ")), 2);
        QVERIFY(log.contains(QStringLiteral("[Dashboard] PR check failed for lane 3: ")));
        QVERIFY(log.contains(QStringLiteral("[Dashboard] PR check failed for lane 6: ")));
    }

    // No competition mode is set here, so the direct writes are expected: two lanes with two
    // writes each make 4.
    void practicePauseAndResumeWriteTheDirectCommandTwice()
    {
        LaneManager lanes;
        RecordingPort port { lanes, {}, {} };
        LaneSessionCommands commands(lanes, port.port(), nullptr);
        connectLane(lanes, 1);
        connectLane(lanes, 2);
        lanes.startLaneSession(1, MatchPhase::match);
        lanes.startLaneSession(2, MatchPhase::match);
        run(commands.pauseTargetLanes({}));
        QCOMPARE(port.direct.size(), 4);
        // Counted by lane and text and not by position, so the test does not fix how the writes of
        // the two lanes interleave.
        QCOMPARE(std::count_if(port.direct.begin(), port.direct.end(),
                     [](const auto& entry) { return entry.first == 1 && entry.second == "{\"STOP\":1}"; }),
            2);
        QVERIFY(lanes.getLane(1)->isPaused);
        // Cleared so that the next count covers the writes of the resume alone.
        port.direct.clear();
        run(commands.resumeTargetLanes({}));
        QCOMPARE(port.direct.size(), 4);
        QCOMPARE(port.direct[0].second, QStringLiteral("{\"START\":1}"));
        QVERIFY(!lanes.getLane(2)->isPaused);
    }

    void competitionPauseStopsTheClockOnlyWhenNoLaneRuns()
    {
        LaneManager lanes;
        RecordingPort port { lanes, {}, {} };
        LaneSessionCommands commands(lanes, port.port(), nullptr);
        // In competition mode the commands work the relay clock, and a pause writes nothing
        // directly to the lanes.
        commands.setCompetitionMode([] { return true; });
        int paused = 0;
        int resumed = 0;
        commands.setRelayClock([&paused] { ++paused; }, [&resumed] { ++resumed; });
        connectLane(lanes, 1);
        connectLane(lanes, 2);
        lanes.startLaneSession(1, MatchPhase::match);
        lanes.startLaneSession(2, MatchPhase::match);
        // Lane 2 is still shooting, so the shared clock has to keep running.
        run(commands.pauseTargetLanes({ 1 }));
        QCOMPARE(paused, 0);
        QVERIFY(port.direct.isEmpty());
        // Now lane 2 is paused as well and no lane runs any more, so the clock stops, once.
        run(commands.pauseTargetLanes({}));
        QCOMPARE(paused, 1);
        // One resumed lane is enough to start the clock again, even with lane 1 still paused.
        run(commands.resumeTargetLanes({ 2 }));
        QCOMPARE(resumed, 1);
    }

    // Lane 2 is already in the match phase. Only lane 1 may get the request, even though the empty
    // selection covers both.
    void skipSightingActsOnSightingLanesOnly()
    {
        LaneManager lanes;
        RecordingPort port { lanes, {}, {} };
        LaneSessionCommands commands(lanes, port.port(), nullptr);
        connectLane(lanes, 1);
        connectLane(lanes, 2);
        lanes.startLaneSession(1, MatchPhase::sighting);
        lanes.startLaneSession(2, MatchPhase::match);
        run(commands.skipSightingTargetLanes({}));
        QCOMPARE(port.calls, QStringList { "skip 1" });
        QCOMPARE(lanes.getLane(1)->phase, MatchPhase::match);
    }

    // The result is in lane order, whatever the order of connecting, and lanes without a link are
    // left out.
    void targetLanesAreConnectedLanesOfTheSelection()
    {
        LaneManager lanes;
        RecordingPort port { lanes, {}, {} };
        LaneSessionCommands commands(lanes, port.port(), nullptr);
        connectLane(lanes, 4);
        connectLane(lanes, 1);
        // Lane 2 has an address but no link, and lane 3 was only added. Neither is a target.
        lanes.addOrUpdateLane(2, QStringLiteral("127.0.0.3"));
        lanes.setLaneConnected(2, false);
        lanes.addOrUpdateLane(3);
        QList<int> numbers;
        for (const LaneState& lane : commands.targetLanes({})) {
            numbers.append(static_cast<int>(lane.lane));
        }
        QCOMPARE(numbers, QList<int>({ 1, 4 }));
        // Selecting a lane does not make it a target: of 4 and 2 only the connected lane 4
        // remains.
        QCOMPARE(commands.targetLanes({ 4, 2 }).size(), 1);
    }

    // A configured lane that has not fired leads to a log message when it is saved, not to an
    // error.
    void laneWithoutShotsIsNotSaved()
    {
        LaneManager lanes;
        RecordingPort port { lanes, {}, {} };
        LaneSessionCommands commands(lanes, port.port(), nullptr);
        connectLane(lanes, 4);
        test::LogCapture log;
        run(commands.saveLaneSession(*lanes.getLane(4)));
        QVERIFY(log.contains(QStringLiteral("[Dashboard] No shots to save for lane 4")));
    }

    // The date is written with padded month and day. Without a range type the name begins with
    // "Practice" and has no gap where the range would be.
    void practiceRangeNames()
    {
        const QDate day(2026, 3, 7);
        QCOMPARE(practiceRangeName(tarvex::shell::RangeType::range25m, day),
            QStringLiteral("25m Range Practice 2026-03-07"));
        QCOMPARE(practiceRangeName(std::nullopt, day), QStringLiteral("Practice 2026-03-07"));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_LaneSessionCommands)
#include "tst_lane_session_commands.moc"
