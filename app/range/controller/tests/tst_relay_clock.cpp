/*
 * Drives the controller's relay clock through arming, starting, expiry, extension, pause and the
 * move from sighting to match, on a time source that moves only when a test adds to it. Real time
 * still runs the ticks, so a test moves the clock by minutes and then waits some milliseconds for
 * a tick to publish the result. Readings such as relayClockRemaining() follow the moved clock
 * directly, while clockState() holds what was last published. Each test builds its own clock
 * before its fixture, because the controller keeps a reference to it.
 */
#include "controller_fixture.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using namespace tarvex::range::test;
using std::chrono::milliseconds;
using std::chrono::seconds;
using tarvex::training::EventType;
using tarvex::training::MatchMode;
using tarvex::training::MatchPhase;

namespace
{

// A controller whose clocks read a time the test moves; the ticks come every 5 ms.
struct ScaledClock {
    qint64 now = 1765000000000;
};

// The lambda captures the clock by reference, so the clock must outlive the controller: declare it
// before the fixture, which is then destroyed first.
ControllerTiming scaledTiming(ScaledClock& clock)
{
    ControllerTiming timing = fastControllerTiming();
    timing.clockMs = [&clock] { return clock.now; };
    timing.relayClock.tickMs = 5;
    timing.relayClock.laneTimerBroadcastMs = 5;
    timing.sessionTimer.tickMs = 5;
    return timing;
}

// The order matters: the lane must exist before it is configured, and its session starts with that
// configuration, in the sighting phase.
void activeLane(ControllerFixture& f, int lane, SessionType type)
{
    f.lanes.addOrUpdateLane(lane);
    tarvex::players::Player shooter;
    shooter.name = QStringLiteral("Shooter %1").arg(lane);
    f.lanes.configureLane(lane, shooter, EventType::airRifle10m, type, RuleSet::issf, true);
    f.lanes.startLaneSession(lane, MatchPhase::sighting);
}

// Moves the clock and lets the next tick publish it.
void advance(ScaledClock& clock, RelayClock& relay, milliseconds by)
{
    // The expected value is read after the move and straight from the clock; the wait then ends
    // once the published state has caught up. The wait's result is not checked here, so a tick
    // that never comes shows up in the caller's next assertion.
    clock.now += by.count();
    const qint64 expected = relay.relayClockRemaining().count();
    tarvex::test::waitUntil([&] { return relay.clockState().value().remaining.count() == expected; }, 1000);
}

} // namespace

class tst_RelayClock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void armingPublishesTheSightingTimeWithoutCounting()
    {
        ScaledClock clock;
        ControllerFixture f(scaledTiming(clock));
        RelayClock& relay = f.controller->relayClock();
        tarvex::test::LogCapture log;
        relay.armRelayClock(SessionType::finals);
        const RelayClockState armed = relay.clockState().value();
        QVERIFY(armed.armed);
        QVERIFY(!armed.isRunning);
        QCOMPARE(armed.remaining, milliseconds(seconds(300)));
        QVERIFY(log.contains(QStringLiteral("[ControllerService] Relay timer ARMED (5m sighting)")));
        // A minute passes on the clock and 30 ms in real time, enough for several 5 ms ticks.
        // Comparing the whole state catches a change in any field, not only in the remaining 300
        // s.
        clock.now += 60000;
        tarvex::test::spinFor(30);
        QCOMPARE(relay.clockState().value(), armed);
    }

    // Each row gives the modes of the lanes, the mode of the event and the session type the relay
    // clock has to be armed with. An event of 40 shots with one lane on 60 needs the 60-shot
    // clock, or that lane would run out of time early.
    void theRelayTakesItsLongestEvent_data()
    {
        QTest::addColumn<QList<MatchMode>>("lanes");
        QTest::addColumn<MatchMode>("event");
        QTest::addColumn<SessionType>("armed");
        QTest::newRow("40 and 60 shots") << QList<MatchMode> { MatchMode::match40, MatchMode::match60 }
                                         << MatchMode::match40 << SessionType::match60;
        QTest::newRow("all finals") << QList<MatchMode> { MatchMode::finals, MatchMode::txFinalsComp }
                                    << MatchMode::finals << SessionType::finals;
        QTest::newRow("a tie keeps the first")
            << QList<MatchMode> { MatchMode::shadowFinals } << MatchMode::txFinalsComp << SessionType::finals;
        // With no lanes the event's own mode decides, and practice falls back to the 60-shot
        // session.
        QTest::newRow("practice alone") << QList<MatchMode> {} << MatchMode::practice << SessionType::match60;
        QTest::newRow("40 shots alone")
            << QList<MatchMode> { MatchMode::match40 } << MatchMode::match40 << SessionType::match40;
    }

    void theRelayTakesItsLongestEvent()
    {
        QFETCH(QList<MatchMode>, lanes);
        QFETCH(MatchMode, event);
        QFETCH(SessionType, armed);
        // Two steps in one: the longest mode among the lanes and the event is picked first, then
        // turned into the session type that armRelayClock() takes.
        QCOMPARE(relaySessionTypeFor(longestMatchMode(lanes, event)), armed);
    }

    void theFirstLaneStartSetsAnArmedCompetitionClockRunning()
    {
        // The count outlives the controller, whose teardown still publishes to the listener.
        int published = 0;
        ScaledClock clock;
        ControllerFixture f(scaledTiming(clock));
        RelayClock& relay = f.controller->relayClock();
        // Before arming nothing starts or switches.
        relay.clockState().addListener([&](const RelayClockState&) { ++published; });
        // Neither the switch to match nor a lane start may publish anything here, even with a
        // competition set: arming has to come first.
        relay.switchRelayClockToMatch();
        f.controller->setCompetitionContext(competitionRelayOn({ 1 }));
        relay.onFirstLaneStarted(MatchPhase::sighting);
        QVERIFY(!relay.isTicking());
        QCOMPARE(published, 0);
        // Outside a competition an armed clock waits.
        f.controller->setCompetitionContext(CompetitionContext {});
        relay.armRelayClock(SessionType::match60);
        relay.onFirstLaneStarted(MatchPhase::sighting);
        QVERIFY(!relay.isTicking());
        f.controller->setCompetitionContext(competitionRelayOn({ 1 }));

        tarvex::test::LogCapture log;
        // Armed afresh now that the competition context is back, so that the lane start below
        // meets both conditions, an armed clock and a competition.
        relay.armRelayClock(SessionType::match60);
        relay.onFirstLaneStarted(MatchPhase::sighting);
        QVERIFY(relay.isTicking());
        QVERIFY(log.contains(QStringLiteral("First lane started — relay clock GO (sighting)")));
        const RelayClockState running = relay.clockState().value();
        QVERIFY(running.isRunning);
        QVERIFY(!running.armed);
        QCOMPARE(running.remaining, milliseconds(seconds(900)));
        // A second lane's start changes nothing.
        clock.now += 10000;
        // The clock moved 10 s before this second call, so a restart would show: it would read 900
        // s again instead of 900 - 10 = 890 s.
        relay.onFirstLaneStarted(MatchPhase::sighting);
        QCOMPARE(relay.relayClockRemaining(), milliseconds(seconds(890)));
    }

    void eachExpiryIsSignalledOnceAndTheClockKeepsTicking()
    {
        ScaledClock clock;
        ControllerFixture f(scaledTiming(clock));
        activeLane(f, 1, SessionType::match60);
        activeLane(f, 2, SessionType::match60);
        activeLane(f, 3, SessionType::match60);
        f.controller->setCompetitionContext(competitionRelayOn({ 1, 2, 3 }));
        // Lane 3 is finished before the clock starts, so it must be missing from the expired lanes
        // later on.
        f.lanes.completeLaneSession(3);
        RelayClock& relay = f.controller->relayClock();
        int sightingSignals = 0;
        // Only a change to true is counted, so the flag going back to false does not raise the
        // number.
        relay.sightingExpired().addListener([&](bool expired) { sightingSignals += expired ? 1 : 0; });
        int laneSignals = 0;
        relay.expiredLanes().addListener([&](const QMap<int, MatchPhase>&) { ++laneSignals; });
        relay.armRelayClock(SessionType::match60);
        relay.onFirstLaneStarted(MatchPhase::sighting);

        advance(clock, relay, milliseconds(seconds(15 * 60)));
        QVERIFY(tarvex::test::waitUntil([&] { return sightingSignals == 1; }, 1000));
        // Some eight more ticks pass with the time still run out; a signal sent per tick instead
        // of per expiry would push the count above 1.
        tarvex::test::spinFor(40);
        QCOMPARE(sightingSignals, 1);
        QVERIFY(relay.clockState().value().isExpired);
        QVERIFY(relay.isTicking());

        // The switch loads the full match time, 75 minutes or 4500 s, and clears the expired mark
        // left by the sighting time.
        relay.switchRelayClockToMatch();
        QCOMPARE(relay.clockState().value().remaining, milliseconds(seconds(4500)));
        QVERIFY(!relay.clockState().value().isExpired);
        // Runs 20 s past the end on purpose. The published time stops at 0, but the overrun still
        // counts when the clock is extended.
        advance(clock, relay, milliseconds(seconds(4500 + 20)));
        QVERIFY(tarvex::test::waitUntil([&] { return laneSignals == 1; }, 1000));
        tarvex::test::spinFor(40);
        QCOMPARE(laneSignals, 1);
        QCOMPARE(relay.expiredLanes().value(),
            (QMap<int, MatchPhase> { { 1, MatchPhase::match }, { 2, MatchPhase::match } }));
        QCOMPARE(relay.clockState().value().remaining, milliseconds(0));

        // 300 s more, less the 20 s already past the end; running out again is signalled again.
        relay.extendRelayClock();
        QCOMPARE(relay.clockState().value().remaining, milliseconds(seconds(280)));
        QVERIFY(!relay.clockState().value().isExpired);
        // The extension has to make the expiry ready to fire again: using up the 280 s brings the
        // second lane signal, not silence.
        advance(clock, relay, milliseconds(seconds(280)));
        QVERIFY(tarvex::test::waitUntil([&] { return laneSignals == 2; }, 1000));
    }

    void aPausedClockHoldsItsTime()
    {
        ScaledClock clock;
        ControllerFixture f(scaledTiming(clock));
        RelayClock& relay = f.controller->relayClock();
        // Starts directly in the match phase, with no arming and no competition, so the pause is
        // tested on its own.
        relay.startRelayClock(SessionType::match60, MatchPhase::match);
        advance(clock, relay, milliseconds(seconds(630)));
        relay.pauseRelayClock();
        const RelayClockState paused = relay.clockState().value();
        // A paused clock still counts as running; code that asks whether time is passing must look
        // at both flags.
        QVERIFY(paused.isRunning);
        QVERIFY(paused.isPaused);
        QCOMPARE(relay.relayClockElapsed(), milliseconds(seconds(630)));
        clock.now += 120000;
        tarvex::test::spinFor(30);
        QCOMPARE(relay.clockState().value().remaining, paused.remaining);
        relay.resumeRelayClock();
        // The 120 s spent in the pause are left out of the elapsed time, which goes on from 630 s;
        // the next 30 s then make 660 s.
        QCOMPARE(relay.relayClockElapsed(), milliseconds(seconds(630)));
        advance(clock, relay, milliseconds(seconds(30)));
        QCOMPARE(relay.relayClockElapsed(), milliseconds(seconds(660)));
        // Resuming a running clock changes nothing.
        relay.resumeRelayClock();
        // Taking the pause off a second time would give 660 - 120 = 540 s here.
        QCOMPARE(relay.relayClockElapsed(), milliseconds(seconds(660)));
    }

    void theSightingWatcherMovesTheRelayClockToMatch()
    {
        ScaledClock clock;
        ControllerFixture f(scaledTiming(clock));
        activeLane(f, 1, SessionType::match40);
        activeLane(f, 2, SessionType::match40);
        f.controller->setCompetitionContext(competitionRelayOn({ 1, 2 }));
        RelayClock& relay = f.controller->relayClock();
        relay.armRelayClock(SessionType::match40);
        relay.onFirstLaneStarted(MatchPhase::sighting);
        // One of two lanes in match is not enough; the relay clock follows when the last lane has
        // left sighting. The phase is checked without waiting, so the change has to reach the
        // clock within the changeLanePhase() call.
        f.lanes.changeLanePhase(1, MatchPhase::match);
        QCOMPARE(relay.phase(), MatchPhase::sighting);
        f.lanes.changeLanePhase(2, MatchPhase::match);
        QCOMPARE(relay.phase(), MatchPhase::match);
        // The 40-shot match has 50 minutes, 3000 s, and starts with all of it, whatever was left
        // of the sighting time.
        QCOMPARE(relay.clockState().value().remaining, milliseconds(seconds(3000)));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_RelayClock)
#include "tst_relay_clock.moc"
