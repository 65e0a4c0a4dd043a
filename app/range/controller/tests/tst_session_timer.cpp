/*
 * Tests the countdown timer alone and then as the session service uses it. Time comes from a
 * variable that the tests move forward, while ticks run on the real event loop, so a test changes
 * the clock and then waits for a tick to notice. When the countdown ends, the service goes from
 * sighting to match and from match to complete, taking the lanes along, but stays put in
 * preparation. Pausing and resuming are checked for their effect on state, remaining time and
 * logged events.
 */
#include "controller_fixture.h"
#include "range/ops/ops_event.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using namespace tarvex::range::test;
using std::chrono::milliseconds;
using std::chrono::seconds;
using tarvex::training::EventType;
using tarvex::training::MatchPhase;

// Needed to pass an optional session type as a test data column; the empty optional stands for no
// lane type known.
Q_DECLARE_METATYPE(std::optional<tarvex::range::SessionType>)

namespace
{

struct ScaledTimer {
    qint64 now = 1765000000000;
    // The clock lambda refers to this object, so now has to be declared first and the struct must
    // not be moved elsewhere after construction.
    TimerService timer { TimerTiming { 5 }, [this] { return now; } };

    // Moves the clock and waits for the tick that takes it in.
    void advance(milliseconds by)
    {
        now += by.count();
        const milliseconds before = timer.state().remaining;
        // Also ends when the timer stops, as on completion. The result is dropped, so a tick that
        // never comes shows up in the caller's next comparison.
        tarvex::test::waitUntil(
            [&] { return timer.state().remaining != before || !timer.state().isRunning; }, 1000);
    }
};

void shootingLane(LaneManager& lanes, int lane, SessionType type, MatchPhase phase)
{
    lanes.addOrUpdateLane(lane);
    tarvex::players::Player shooter;
    shooter.name = QStringLiteral("Shooter %1").arg(lane);
    lanes.configureLane(lane, shooter, EventType::airRifle10m, type, RuleSet::issf, true);
    lanes.startLaneSession(lane, phase);
}

int eventsOf(const OpsLog& log, OpsEventType type)
{
    int n = 0;
    for (const OpsEvent& event : log.allOpsEvents()) {
        n += event.type == type ? 1 : 0;
    }
    return n;
}

} // namespace

class tst_SessionTimer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theRemainingTimeReadsInWholeMinutes()
    {
        QCOMPARE(timerText(milliseconds(seconds(4500))), QStringLiteral("75:00"));
        // Fractions of a second are cut, not rounded: 545900 ms is 545 whole seconds, so 9 minutes
        // and 5 seconds. Above an hour the minutes simply go on, as in 75:00.
        QCOMPARE(timerText(milliseconds(545900)), QStringLiteral("09:05"));
        TimerState state;
        state.remaining = milliseconds(seconds(750));
        state.phase = MatchPhase::match;
        QCOMPARE(state.toString(), QStringLiteral("TimerState(12:30, phase: match, running: false)"));
    }

    void aMatchTimerCompletesWhenLessThanASecondRemains()
    {
        ScaledTimer t;
        int completions = 0;
        t.timer.setOnComplete([&] { ++completions; });
        tarvex::test::LogCapture log;
        t.timer.startMatch();
        QVERIFY(log.contains(QStringLiteral("[TimerService] Started: 75:00")));
        QCOMPARE(t.timer.state().total, milliseconds(seconds(4500)));
        // Leaves 4500 - 4498.5 = 1.5 s, which is still above the one-second threshold, so the
        // timer keeps running.
        t.advance(milliseconds(seconds(4500) - milliseconds(1500)));
        QCOMPARE(t.timer.state().remaining, milliseconds(1500));
        QCOMPARE(completions, 0);
        // Leaves 900 ms. Being under a second this counts as finished, and the remaining time is
        // then reported as 0 instead of 900 ms.
        t.advance(milliseconds(600));
        QVERIFY(tarvex::test::waitUntil([&] { return completions == 1; }, 1000));
        QVERIFY(!t.timer.state().isRunning);
        QCOMPARE(t.timer.state().remaining, milliseconds(0));
        QVERIFY(log.contains(QStringLiteral("[TimerService] Timer complete for phase: match")));
    }

    void aPausedTimerContinuesWhereItStopped()
    {
        ScaledTimer t;
        t.timer.setPhase(MatchPhase::match, milliseconds(seconds(900)));
        // Setting a phase does not start the timer, and resume has no effect on a timer that was
        // not paused.
        t.timer.resume();
        QVERIFY(!t.timer.state().isRunning);
        t.timer.start();
        t.advance(milliseconds(seconds(150)));
        t.timer.pause();
        QCOMPARE(timerText(t.timer.state().remaining), QStringLiteral("12:30"));
        // Ten minutes pass during the pause, with real time for ticks to run. Were they counted,
        // the end would read 02:20; instead 750 s less the later 10 s gives 12:20.
        t.now += 600000;
        tarvex::test::spinFor(30);
        t.timer.resume();
        t.advance(milliseconds(seconds(10)));
        QCOMPARE(timerText(t.timer.state().remaining), QStringLiteral("12:20"));
    }

    void sightingTimeRunningOutStartsTheMatchOfTheSessionType_data()
    {
        QTest::addColumn<std::optional<SessionType>>("laneType");
        QTest::addColumn<qint64>("matchSeconds");
        QTest::newRow("40 shots") << std::optional<SessionType>(SessionType::match40) << qint64(3000);
        QTest::newRow("finals") << std::optional<SessionType>(SessionType::finals) << qint64(2700);
        // Without any configured lane the match falls back to 4500 s, the length that startMatch
        // uses.
        QTest::newRow("none known") << std::optional<SessionType>() << qint64(4500);
    }

    void sightingTimeRunningOutStartsTheMatchOfTheSessionType()
    {
        QFETCH(std::optional<SessionType>, laneType);
        QFETCH(qint64, matchSeconds);
        qint64 now = 1765000000000;
        ControllerTiming timing = fastControllerTiming();
        // The clock holds a reference to the local now, which is declared before the fixture and
        // so outlives it.
        timing.clockMs = [&now] { return now; };
        timing.sessionTimer.tickMs = 5;
        ControllerFixture f(timing);
        if (laneType) {
            shootingLane(f.lanes, 1, *laneType, MatchPhase::sighting);
            shootingLane(f.lanes, 2, *laneType, MatchPhase::sighting);
        }
        SessionService& session = f.controller->sessionService();
        session.resumeAt(milliseconds(seconds(30)), MatchPhase::sighting);
        QCOMPARE(session.state(), SessionState::sighting);
        tarvex::test::LogCapture log;
        // One second more than the 30 s left in sighting, so the next tick finds the time used up
        // and the match begins without a call from the test.
        now += 31000;
        QVERIFY(tarvex::test::waitUntil([&] { return session.state() == SessionState::match; }, 1000));
        QVERIFY(log.contains(QStringLiteral("[SessionService] Timer complete for state: sighting")));
        QCOMPARE(session.timer().state().total, milliseconds(seconds(matchSeconds)));
        QVERIFY(session.timer().state().isRunning);
        if (laneType) {
            QCOMPARE(f.lanes.getLane(1)->phase, MatchPhase::match);
            QCOMPARE(f.lanes.getLane(2)->phase, MatchPhase::match);
        }

        // The match running out stops every active lane.
        now += matchSeconds * 1000;
        // The clock moved by the whole match length, so the session completes by itself and the
        // active lanes are stopped with it.
        QVERIFY(tarvex::test::waitUntil([&] { return session.state() == SessionState::complete; }, 1000));
        QVERIFY(log.contains(QStringLiteral("[SessionService] Session stopped")));
        if (laneType) {
            QVERIFY(log.contains(QStringLiteral("[LaneManager] Stopped session on lane 2")));
            QCOMPARE(f.lanes.getLane(1)->phase, MatchPhase::complete);
            QVERIFY(!f.lanes.getLane(1)->isSessionActive);
        }
    }

    // Preparation has no automatic successor: the timer stops, but the session state stays as it
    // was.
    void runningOutInPreparationDoesNothing()
    {
        qint64 now = 1765000000000;
        ControllerTiming timing = fastControllerTiming();
        timing.clockMs = [&now] { return now; };
        timing.sessionTimer.tickMs = 5;
        ControllerFixture f(timing);
        SessionService& session = f.controller->sessionService();
        session.resumeAt(milliseconds(seconds(10)), MatchPhase::preparation);
        tarvex::test::LogCapture log;
        now += 11000;
        QVERIFY(tarvex::test::waitUntil([&] { return !session.timer().state().isRunning; }, 1000));
        QCOMPARE(session.state(), SessionState::preparation);
        QVERIFY(!log.contains(QStringLiteral("Error")));
    }

    void pauseAndResumeFollowTheTimersPhase()
    {
        qint64 now = 1765000000000;
        ControllerTiming timing = fastControllerTiming();
        timing.clockMs = [&now] { return now; };
        ControllerFixture f(timing);
        SessionService& session = f.controller->sessionService();
        // Nothing is running yet, so both calls leave the session idle and log no event.
        session.pause();
        session.resume();
        QCOMPARE(session.state(), SessionState::idle);
        QCOMPARE(eventsOf(f.opsLog, OpsEventType::sessionPaused), 0);

        session.resumeAt(milliseconds(seconds(600)), MatchPhase::match);
        now += 100000;
        tarvex::test::LogCapture log;
        session.pause();
        QCOMPARE(session.state(), SessionState::paused);
        QVERIFY(session.timer().state().isPaused);
        QVERIFY(log.contains(QStringLiteral("[SessionService] Paused from match")));
        // Pausing twice must not add a second event, so the count stays at one.
        session.pause();
        QCOMPARE(eventsOf(f.opsLog, OpsEventType::sessionPaused), 1);
        now += 300000;
        // The session state reads paused by now, so the phase to return to has to come from the
        // timer, which kept match.
        session.resume();
        QCOMPARE(session.state(), SessionState::match);
        QVERIFY(log.contains(QStringLiteral("[SessionService] Resumed to match")));
        QCOMPARE(eventsOf(f.opsLog, OpsEventType::sessionResumed), 1);
        session.reset();
        QCOMPARE(session.state(), SessionState::idle);
        // Reset also clears the timer, leaving it equal to a newly constructed state although it
        // was running a match.
        QCOMPARE(session.timer().state(), TimerState {});
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_SessionTimer)
#include "tst_session_timer.moc"
