/*
 * Exercises the controller's lane commands end to end: lanes are started, simulated tablets
 * attached, a command run, and its result compared with the lane state, the session state and the
 * messages the tablets received. Every test builds its own CommandRange and checks ready right
 * after, so no state passes from one test to the next. Commands finish asynchronously: run() hands
 * back a command after giving it a time limit, while start() leaves it going so that two can
 * overlap. Checks that nothing more was sent let time pass first, so that a late message would
 * still be seen.
 */
#include "display_link_fixture.h"
#include "range/controller/lane_commands.h"
#include "range/controller/reliable_relay.h"
#include "range/controller/tests/relay_lane_fixture.h"
#include "tests/support/lane_tablet_client.h"
#include "tests/support/log_capture.h"

#include <QElapsedTimer>

#include <QTest>
#include <limits>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::Json;
using tarvex::test::LaneTabletClient;
using tarvex::test::LogCapture;
using tarvex::test::RelayTabletClient;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;
using tarvex::training::EventType;
using tarvex::training::MatchPhase;
using tarvex::training::Shot;

namespace
{

// Lanes 1..count shooting in the match phase, each with a tablet behind its target and
// a WebSocket tablet on lanes 1 and 2.
struct CommandRange {
    // A failed step ends the loops and leaves ready false. With a count of 0 both loops are
    // skipped and ready is simply the answer of startLanes.
    explicit CommandRange(int count, ControllerTiming timing = scaledRelayTiming())
        : f(timing)
    {
        ready = f.startLanes(count);
        for (int lane = 1; ready && lane <= count; ++lane) {
            relayTablets.push_back(attachTablet(f.target(lane), lane));
            // The tablet is pushed before it is checked, so a failed attach leaves a null entry at
            // the end: relay() may be used only once ready has been verified.
            ready = relayTablets.back() != nullptr;
        }
        for (int lane = 1; ready && lane <= std::min(count, 2); ++lane) {
            auto tablet = std::make_unique<LaneTabletClient>(lane, QStringLiteral("ws-%1").arg(lane));
            ready = tablet->open(f.port());
            tablet->hello(0);
            // Testing ready first keeps a failed open from being overwritten and skips the wait.
            // Once the snapshot is in, the lane has answered the hello before a test sends its
            // first command.
            ready = ready && tablet->waitForType(QStringLiteral("lane_snapshot")) >= 0;
            wsTablets.push_back(std::move(tablet));
        }
    }

    // Tablets are pushed in lane order starting at 1, so lane 3 sits at index 2. A lane without a
    // tablet makes at() throw instead of reading past the end.
    RelayTabletClient& relay(int lane) { return *relayTablets.at(static_cast<std::size_t>(lane - 1)); }
    // Valid for lanes 1 and 2 at most, whatever the size of the range.
    LaneTabletClient& ws(int lane) { return *wsTablets.at(static_cast<std::size_t>(lane - 1)); }
    LaneCommands& commands() { return f.controller->laneCommands(); }

    // Counts from the controller's own lane state, so a lane whose tablet never answered is
    // counted too.
    int pausedLanes() const
    {
        int paused = 0;
        for (const LaneState& lane : f.lanes.allLanes()) {
            paused += lane.isPaused ? 1 : 0;
        }
        return paused;
    }

    // Declared before the tablets because members are destroyed in reverse order: the tablets go
    // while the controller they are attached to still exists.
    DisplayLinkFixture f;
    bool ready = false;
    std::vector<std::unique_ptr<RelayTabletClient>> relayTablets;
    std::vector<std::unique_ptr<LaneTabletClient>> wsTablets;
};

// Position and time depend on i alone, so a test can recognise the shot: index 5 gives x 0.05, y
// 0.1 and a time 5,000 ms after index 0. The scores are the same for every index.
Shot shotNumber(int i)
{
    Shot shot;
    shot.x = 0.01 * i;
    shot.y = 0.02 * i;
    shot.score = 9;
    shot.decimalScore = 9.5;
    shot.timestamp = QDateTime::fromMSecsSinceEpoch(qint64(1765000000000) + i * 1000);
    return shot;
}

} // namespace

// Qt Test runs each private slot as a test. A failing QVERIFY or QCOMPARE returns from the slot,
// so later lines may rely on what earlier ones checked, such as a pointer not being null or a list
// not being empty.
class tst_LaneCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pauseAllAndResumeAllReachEveryLaneTogether()
    {
        // The relay's waits at half the protocol's (retries every 400 ms, failure at 1,200 ms): an
        // answering lane is sent its command exactly once only if its answer is back before the
        // first retry, which a busy machine cannot promise in the tenth the other tests use.
        ControllerTiming timing = scaledRelayTiming();
        timing.relay.retryMs = 400;
        timing.relay.awaitLimitMs = 1500;
        CommandRange r(8, timing);
        QVERIFY(r.ready);
        // Two silent tablets out of eight show both that a missing answer turns the overall result
        // to false and that it does not keep the remaining lanes, or even the silent ones, from
        // being paused.
        r.relay(3).setSilent(true);
        r.relay(6).setSilent(true);
        SessionService& session = r.f.controller->sessionService();
        session.startMatch();
        // Starts at -1 so that a hook that never ran can be told from one that ran while no lane
        // was paused.
        int pausedAtHook = -1;
        LaneCommandHooks hooks = r.commands().hooks();
        // The capture copies the old hook before the assignment replaces it, so the wrapper calls
        // the original and not itself. It has to pass the call on, because that hook is what
        // pauses the session.
        hooks.allLanesPaused = [&r, &pausedAtHook, pauseSession = hooks.allLanesPaused] {
            pausedAtHook = r.pausedLanes();
            pauseSession();
        };
        r.commands().setHooks(hooks);

        // The silent lanes must wait side by side: two limits of 1,500 ms one after the other
        // would already take 3,000 ms, the bound checked below.
        QElapsedTimer clock;
        clock.start();
        const auto paused = run(r.commands().pauseAllLanes(), 15000);
        QVERIFY(paused->done);
        QCOMPARE(paused->value, std::optional<bool>(false));
        // One failure time for all of them, not one after another.
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
        // The session service pauses before the lanes do.
        QCOMPARE(session.state(), SessionState::paused);
        // A count of 8 here would mean that the lanes had been paused before the session was.
        QCOMPARE(pausedAtHook, 0);
        QCOMPARE(r.f.opsLog.allOpsEvents().last().type, OpsEventType::sessionPaused);
        QCOMPARE(r.pausedLanes(), 8);
        qint64 firstArrival = std::numeric_limits<qint64>::max();
        qint64 lastArrival = 0;
        for (int lane = 1; lane <= 8; ++lane) {
            const QList<Json> sent = r.relay(lane).receivedOfType(QStringLiteral("TIMER_PAUSE"));
            // A silent lane gets the first copy and two retries; an answering one gets the first
            // copy alone.
            QCOMPARE(sent.size(), lane == 3 || lane == 6 ? 3 : 1);
            // This is the first message of any type, so the spread measures the pause only as long
            // as nothing else reaches a relay tablet before it.
            firstArrival = std::min(firstArrival, r.relay(lane).received().at(0).epochMs);
            lastArrival = std::max(lastArrival, r.relay(lane).received().at(0).epochMs);
        }
        // Every first copy went out before any retry was due.
        QVERIFY2(lastArrival - firstArrival < 400, qPrintable(QString::number(lastArrival - firstArrival)));
        for (int lane = 1; lane <= 2; ++lane) {
            QVERIFY(r.ws(lane).waitForType(QStringLiteral("lane_timer")) >= 0);
            const Json timer = r.ws(lane).framesOfType(QStringLiteral("lane_timer")).last();
            QVERIFY(timer["isPaused"].get<bool>());
            QVERIFY(timer.contains("seq"));
            QCOMPARE(timer["phase"].get<std::string>(), std::string("MATCH"));
        }

        // Kept to show that the resume frame is numbered after the pause frame of the same lane.
        const qint64 pausedSeq
            = r.ws(1).framesOfType(QStringLiteral("lane_timer")).last()["seq"].get<qint64>();
        // Lanes 3 and 6 are still silent, so this is false again, yet all eight lanes must end up
        // running.
        const auto resumed = run(r.commands().resumeAllLanes(), 15000);
        QCOMPARE(resumed->value, std::optional<bool>(false));
        QCOMPARE(session.state(), SessionState::match);
        QCOMPARE(r.f.opsLog.allOpsEvents().last().type, OpsEventType::sessionResumed);
        QCOMPARE(r.pausedLanes(), 0);
        for (int lane = 1; lane <= 8; ++lane) {
            QCOMPARE(r.relay(lane).receivedOfType(QStringLiteral("TIMER_RESUME")).size(),
                lane == 3 || lane == 6 ? 3 : 1);
        }
        // Exactly two frames: one for the pause and one for the resume.
        QVERIFY(waitUntil([&] { return r.ws(1).countOfType(QStringLiteral("lane_timer")) == 2; }));
        const Json timer = r.ws(1).framesOfType(QStringLiteral("lane_timer")).last();
        QVERIFY(!timer["isPaused"].get<bool>());
        QVERIFY(timer["seq"].get<qint64>() > pausedSeq);
    }

    void aWaitingCommandHoldsUpNoOtherLane()
    {
        CommandRange r(2);
        QVERIFY(r.ready);
        r.relay(1).setSilent(true);
        // start() is needed here: run() would sit out the whole wait for lane 1 before lane 2 got
        // its command.
        const auto stopping = start(r.commands().stopLaneWithAck(1));
        const auto pausing = start(r.commands().pauseLaneWithAck(2));
        QVERIFY(waitUntil([&] { return pausing->done; }, 1000));
        QCOMPARE(pausing->value, std::optional<bool>(true));
        // The order of these checks matters. While the stop is still waiting, lane 1 stays active;
        // once the wait has failed, the lane is stopped all the same and only the result tells
        // that its tablet gave no answer.
        QVERIFY(!stopping->done);
        QVERIFY(r.f.lanes.lanePointer(2)->isPaused);
        QVERIFY(r.f.lanes.lanePointer(1)->isSessionActive);
        QVERIFY(waitUntil([&] { return stopping->done; }, 1000));
        QCOMPARE(stopping->value, std::optional<bool>(false));
        QVERIFY(!r.f.lanes.lanePointer(1)->isSessionActive);
    }

    void relayClockStartsWithTheFirstLaneAndPausesWithTheRange()
    {
        CommandRange r(2);
        QVERIFY(r.ready);
        r.f.controller->setCompetitionContext(competitionRelayOn({ 1, 2 }));
        RelayClock& clock = r.f.controller->relayClock();
        // Arming alone does not start the clock. The first lane start does, and it also ends the
        // armed state.
        clock.armRelayClock(SessionType::match60);
        QCOMPARE(run(r.commands().startLaneWithAck(1, MatchPhase::sighting), 2000)->value,
            std::optional<bool>(true));
        QVERIFY(clock.isRunning() && !clock.isArmed());
        QCOMPARE(run(r.commands().pauseAllLanes(), 2000)->value, std::optional<bool>(true));
        QVERIFY(clock.isPaused());
        QCOMPARE(run(r.commands().resumeAllLanes(), 2000)->value, std::optional<bool>(true));
        QVERIFY(clock.isRunning() && !clock.isPaused());
    }

    void pauseAllWithoutActiveLaneStillPausesTheSession()
    {
        // With no lane there is no answer to miss, so the result is true, and the session must be
        // paused even though no lane took part.
        CommandRange r(0);
        QVERIFY(r.ready);
        r.f.controller->sessionService().startMatch();
        const auto paused = run(r.commands().pauseAllLanes(), 1000);
        QCOMPARE(paused->value, std::optional<bool>(true));
        QCOMPARE(r.f.controller->sessionService().state(), SessionState::paused);
    }

    void commandsOnALaneInTheWrongStateSendNothing()
    {
        CommandRange r(1);
        QVERIFY(r.ready);
        // Stopped directly on the lane manager, not through a command, so that the tablet has no
        // stop message to receive.
        r.f.lanes.stopLaneSession(1);
        QCOMPARE(run(r.commands().pauseLaneWithAck(1), 100)->value, std::optional<bool>(false));
        QCOMPARE(run(r.commands().resumeLaneWithAck(1), 100)->value, std::optional<bool>(false));
        // Lane 9 does not exist, which is refused in the same way as a lane in the wrong state.
        QCOMPARE(run(r.commands().stopLaneWithAck(9), 100)->value, std::optional<bool>(false));
        spinFor(100);
        // Empty means no message of any type since the tablet was attached, not just none of the
        // three commands.
        QVERIFY(r.relay(1).received().isEmpty());
    }

    void stoppingALaneTellsBothKindsOfTablet()
    {
        CommandRange r(1);
        QVERIFY(r.ready);
        r.f.sendShots(1, 0, 3);
        // Shots arrive asynchronously. Stopping before all three are counted would make the totals
        // below depend on timing.
        QVERIFY(waitUntil([&] { return r.f.lanes.lanePointer(1)->matchShotCount == 3; }));
        const auto stopped = run(r.commands().stopLaneWithAck(1), 2000);
        QCOMPARE(stopped->value, std::optional<bool>(true));
        const LaneState* lane = r.f.lanes.lanePointer(1);
        QVERIFY(!lane->isSessionActive);
        QCOMPARE(lane->phase, MatchPhase::complete);
        QVERIFY(r.ws(1).waitForType(QStringLiteral("lane_session_stop")) >= 0);
        const Json wsStop = r.ws(1).framesOfType(QStringLiteral("lane_session_stop")).at(0);
        QCOMPARE(wsStop["reason"].get<std::string>(), std::string("STOPPED"));
        QCOMPARE(wsStop["totalShots"].get<int>(), 3);
        // The relay message nests its fields under data, while the WebSocket frame above has them
        // at the top level. Both must report the same reason and shot count.
        const Json stop = r.relay(1).receivedOfType(QStringLiteral("SESSION_STOP")).at(0);
        QCOMPARE(stop["data"]["reason"].get<std::string>(), std::string("STOPPED"));
        QCOMPARE(stop["data"]["totalShots"].get<int>(), 3);
        QCOMPARE(stop["data"]["totalScore"].get<double>(), lane->totalScore);
    }

    void sessionTypeChangeResendsTheConfigurationDecimalToggleDoesNot()
    {
        CommandRange r(1);
        QVERIFY(r.ready);
        // Setup may already have sent configurations, so the later checks count from here and not
        // from zero.
        const int configsBefore = r.ws(1).countOfType(QStringLiteral("lane_config"));
        r.commands().setLaneSessionType(1, SessionType::match40);
        QVERIFY(waitUntil(
            [&] { return !r.relay(1).receivedOfType(QStringLiteral("SESSION_CONFIG")).isEmpty(); }));
        QCOMPARE(r.relay(1)
                     .receivedOfType(QStringLiteral("SESSION_CONFIG"))
                     .at(0)["data"]["session"]["totalShots"]
                     .get<int>(),
            40);
        QVERIFY(waitUntil(
            [&] { return r.ws(1).countOfType(QStringLiteral("lane_config")) == configsBefore + 1; }));

        const bool decimal = r.f.lanes.lanePointer(1)->useDecimal;
        LogCapture log;
        // The toggle changes the lane's own flag; neither tablet may get a new configuration for
        // it, hence the unchanged counts after the wait.
        r.f.lanes.toggleDecimalScoring(1);
        QCOMPARE(r.f.lanes.lanePointer(1)->useDecimal, !decimal);
        QVERIFY(log.contains(QStringLiteral("[LaneManager] Toggled decimal scoring for lane 1: ")));
        spinFor(150);
        QCOMPARE(r.relay(1).receivedOfType(QStringLiteral("SESSION_CONFIG")).size(), 1);
        QCOMPARE(r.ws(1).countOfType(QStringLiteral("lane_config")), configsBefore + 1);
    }

    void configurationOfASmallboreLane()
    {
        CommandRange r(1);
        QVERIFY(r.ready);
        r.commands().setLaneEvent(1, EventType::rifle3P50m);
        r.commands().setLaneSessionType(1, SessionType::match60);
        // Each of the two settings sends its own configuration. The last one is read because only
        // it reflects both the event and the session type.
        QVERIFY(waitUntil(
            [&] { return r.relay(1).receivedOfType(QStringLiteral("SESSION_CONFIG")).size() == 2; }));
        const Json data = r.relay(1).receivedOfType(QStringLiteral("SESSION_CONFIG")).last()["data"];
        QCOMPARE(data["event"]["distance"].get<int>(), 50);
        QCOMPARE(data["event"]["targetType"].get<std::string>(), std::string("smallbore"));
        QCOMPARE(data["session"]["shotsPerSeries"].get<int>(), 10);
        QCOMPARE(data["session"]["totalShots"].get<int>(), 60);
        QCOMPARE(data["session"]["sightingDuration"].get<int>(), 900);
        QCOMPARE(data["session"]["matchDuration"].get<int>(), 4500);
        // A lane that does not exist is reported by the return value.
        QVERIFY(!r.commands().sendSessionConfig(7));
    }

    void overridingAShotThatDoesNotExistSendsNothing()
    {
        CommandRange r(1);
        QVERIFY(r.ready);
        r.f.sendShots(1, 0, 60);
        QVERIFY(waitUntil([&] { return r.f.lanes.lanePointer(1)->matchShotCount == 60; }));
        QVERIFY(r.ws(1).waitForType(QStringLiteral("lane_shot")) >= 0);
        const qint64 totalBefore = r.f.lanes.lanePointer(1)->totalScoreInt;
        // Read before the override, which replaces this shot in the list.
        const int replacedScore = r.f.lanes.lanePointer(1)->matchShots.at(5).score;
        Shot corrected = shotNumber(5);
        corrected.score = 10;
        corrected.decimalScore = 10.4;
        // With 60 shots the valid indexes are 0 to 59, so 60 is the first one past the end. A
        // refused override must leave the total untouched.
        QVERIFY(!r.f.lanes.overrideShot(1, 60, corrected));
        QVERIFY(!r.f.lanes.overrideShot(1, -1, corrected));
        QCOMPARE(r.f.lanes.lanePointer(1)->totalScoreInt, totalBefore);
        QVERIFY(r.f.lanes.overrideShot(1, 5, corrected));
        const LaneState* lane = r.f.lanes.lanePointer(1);
        // The total moves by the difference and is not added to: had the replaced shot scored 9,
        // it would rise by 1.
        QCOMPARE(lane->totalScoreInt, totalBefore - replacedScore + 10);
        QCOMPARE(lane->matchShots.at(5).decimalScore, 10.4);
        QCOMPARE(lane->matchShotCount, 60);
        QVERIFY(r.ws(1).waitForType(QStringLiteral("lane_shot_override")) >= 0);
        spinFor(100);
        const QList<Json> overrides = r.ws(1).framesOfType(QStringLiteral("lane_shot_override"));
        // One frame for three calls: the two refused overrides sent nothing.
        QCOMPARE(overrides.size(), 1);
        QCOMPARE(overrides.at(0)["shot_index"].get<int>(), 5);
        QVERIFY(overrides.at(0).contains("seq"));

        // The override above produced the WebSocket frame; this separate command sends the relay
        // tablet its own message, with the corrected shot under new_shot.
        QVERIFY(r.commands().relayShotOverride(1, 5, corrected));
        QVERIFY(
            waitUntil([&] { return !r.relay(1).receivedOfType(QStringLiteral("SHOT_OVERRIDE")).isEmpty(); }));
        const Json relayed = r.relay(1).receivedOfType(QStringLiteral("SHOT_OVERRIDE")).at(0);
        QCOMPARE(relayed["data"]["shot_index"].get<int>(), 5);
        QCOMPARE(relayed["data"]["new_shot"]["decimalScore"].get<double>(), 10.4);
    }

    void resetLeavesNoLanesAndTheSessionIdle()
    {
        CommandRange r(2);
        QVERIFY(r.ready);
        // Starting a match and selecting a range first give the reset something to undo; otherwise
        // the idle session and the empty selection would prove nothing.
        r.f.controller->sessionService().startMatch();
        LogCapture log;
        r.f.controller->selectRange(tarvex::shell::RangeType::range10m);
        QVERIFY(log.contains(QStringLiteral("[ControllerService] Selected range: 10m Range")));
        r.f.controller->resetController();
        QVERIFY(r.f.lanes.laneNumbers().isEmpty());
        QCOMPARE(r.f.lanes.activeLaneCount().value(), 0);
        QCOMPARE(r.f.controller->workflowState(), ControllerWorkflowState::rangeSelection);
        QVERIFY(!r.f.controller->selectedRange().has_value());
        QCOMPARE(r.f.controller->sessionService().state(), SessionState::idle);
        QVERIFY(log.contains(QStringLiteral("[LaneManager] Cleared all lanes")));
        QVERIFY(log.contains(QStringLiteral("[ControllerService] Reset")));
    }

    void lateShooterJoinsTheRelayContext()
    {
        // No lane has been started, so the context must accept an assignment for a lane the range
        // does not have yet.
        CommandRange r(0);
        QVERIFY(r.ready);
        Assignment assignment;
        assignment.laneNumber = 4;
        assignment.bibNumber = 4;
        r.f.controller->assignLaneContext(assignment, EventType::airPistol10m);
        const CompetitionContext& context = r.f.controller->competitionContext();
        // Checked first because the next line follows the pointer.
        QVERIFY(context.assignmentForLane(4) != nullptr);
        QCOMPARE(context.assignmentForLane(4)->bibNumber, std::optional<int>(4));
        QCOMPARE(context.laneEvents.value(4), EventType::airPistol10m);
    }
};

// The class is declared in a .cpp file, so its meta-object code has to be included below; without
// it the test does not link.
TARVEX_TEST_GUILESS_MAIN(tst_LaneCommands)
#include "tst_lane_commands.moc"
