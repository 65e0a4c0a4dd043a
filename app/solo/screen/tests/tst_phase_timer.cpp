/*
 * Drives the phase clock of a solo screen and checks what it changes: remaining and elapsed time,
 * the phase, the target log, the spoken lines and the rhythm timer. Most tests write screen.state
 * directly, call a tick or advancePhase by hand and read the state back at once. Speech arrives
 * later through the event loop, so it is awaited, and earlier lines are flushed and cleared before
 * a test counts its own. The fixture behind all this is rebuilt around every test.
 */
#include "flow_fixture.h"

#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::solo;
using namespace tarvex::solo::test;
using training::MatchMode;
using training::MatchPhase;

class tst_PhaseTimer : public QObject
{
    Q_OBJECT

    std::unique_ptr<FlowFixture> f;

    // Compares only the end of an entry, so whatever stands before the text is ignored. It also
    // means that a short text such as "10 minutes" counts any longer entry that ends in it.
    int logCount(const QString& line) const
    {
        int count = 0;
        for (const QString& each : f->screen->state.targetLog) {
            count += each.endsWith(line) ? 1 : 0;
        }
        return count;
    }

    // The screen's own ticker stays off, so the test alone moves the clock.
    HomeScreenController& openStill(training::SessionTimingPreset preset, SoloModeHooks* hooks = nullptr)
    {
        // The player is stored for this screen before it opens. The ticker is stopped before
        // control returns to the event loop, so no tick of its own can slip in before the test
        // starts.
        HomeScreenController& screen = f->open(std::move(preset), hooks, f->storePlayer());
        screen.phaseTimer().stopClockTicker();
        return screen;
    }

    // Lets the spoken lines that were started reach the engine.
    void settle() { tarvex::test::spinFor(10); }

private Q_SLOTS:
    // Qt calls init before and cleanup after every test function, so log, speech and state never
    // carry over.
    void init() { f = std::make_unique<FlowFixture>(); }
    void cleanup() { f.reset(); }

    void preparationCallOutOfFortyShotMatchIsLoggedOnceAndNotSpoken()
    {
        HomeScreenController& screen = openStill(FlowFixture::preset(MatchMode::match40, 40, true));
        screen.state.phase = MatchPhase::preparation;
        // Four ticks take 32 s down to 28 s, passing 30 s once, so a call given on every tick at
        // or below 30 s would show up as more than one log entry.
        screen.state.timeLeft = 32s;
        settle();
        // The lines spoken on opening must be out first, otherwise they would arrive after the
        // clear and fail the check for silence.
        f->speech->spoken.clear();
        for (int i = 0; i < 4; ++i) {
            screen.phaseTimer().onTimerTick();
        }
        settle();
        QCOMPARE(logCount(QStringLiteral("30 seconds remaining in preparation")), 1);
        QVERIFY(f->speech->spoken.isEmpty());
    }

    void endOfSightingSpeaksBothRangeCommandsWithAnnouncerOff()
    {
        // The third argument makes the screen open in sighting, which the next line confirms.
        HomeScreenController& screen = openStill(FlowFixture::preset(MatchMode::match40, 40, true));
        QCOMPARE(screen.state.phase, MatchPhase::sighting);
        settle();
        f->announcer->setEnabled(false);
        settle();
        f->speech->spoken.clear();

        screen.phaseTimer().advancePhase();
        QCOMPARE(screen.state.phase, MatchPhase::match);
        QCOMPARE(screen.state.timeLeft, std::chrono::seconds(75min));
        QVERIFY(!screen.state.showSightingShots);
        QVERIFY(tarvex::test::waitUntil([this] { return f->speech->spoken.size() >= 2; }));
        QCOMPARE(f->speech->spoken,
            QStringList({ "END OF PREPARATION AND SIGHTING...STOP", "MATCH FIRING...START" }));
        QCOMPARE(logCount(QStringLiteral("End of preparation and sighting. Match firing starts now.")), 1);
        // Although the announcer was switched off above, it is on while the two commands are being
        // spoken, and goes back to off afterwards. The second half has to be awaited, as it
        // happens only after the speech.
        QVERIFY(f->announcer->enabled());
        QVERIFY(tarvex::test::waitUntil([this] { return !f->announcer->enabled(); }));
    }

    void pausingAtTenMinutesAndOneSecondStillCallsTenMinutesOnce()
    {
        HomeScreenController& screen = openStill(FlowFixture::preset(MatchMode::match60, 60));
        PhaseTimer& timer = screen.phaseTimer();
        // Trace: one tick gives 601 s, five paused ticks leave it there, and the first tick after
        // resuming reaches 600 s and triggers the call.
        screen.state.timeLeft = 602s;
        timer.onTimerTick();
        timer.togglePause();
        for (int i = 0; i < 5; ++i) {
            timer.onTimerTick();
        }
        QCOMPARE(screen.state.timeLeft, 601s);
        timer.togglePause();
        settle();
        // Clears what pausing and resuming may have said, so that only the call-out is left to
        // compare.
        f->speech->spoken.clear();
        timer.onTimerTick();
        // Set back to the same second: the call-out is not given again.
        screen.state.timeLeft = 601s;
        timer.onTimerTick();
        settle();
        QCOMPARE(screen.state.timeLeft, 600s);
        QCOMPARE(f->speech->spoken, QStringList { QStringLiteral("10 minutes") });
        QCOMPARE(logCount(QStringLiteral("10 minutes")), 1);
        QCOMPARE(logCount(QStringLiteral("Timer paused")), 1);
        QCOMPARE(logCount(QStringLiteral("Timer resumed")), 1);
    }

    void practiceCountsUpOnlyWhileRunning()
    {
        HomeScreenController& screen = f->open(FlowFixture::preset(MatchMode::practice, 999));
        screen.phaseTimer().stopClockTicker();
        // Opening may already have counted, so the sum starts from a known zero: two running ticks
        // add 2 s and the paused third adds nothing.
        screen.state.elapsed = 0s;
        screen.phaseTimer().onTimerTick();
        screen.phaseTimer().onTimerTick();
        screen.state.isPaused = true;
        screen.phaseTimer().onTimerTick();
        QCOMPARE(screen.state.elapsed, 2s);
        // A practice session keeps timeLeft at 0 without ending, so zero here must not be read as
        // time having run out.
        QCOMPARE(screen.state.timeLeft, 0s);
        QCOMPARE(screen.state.phase, MatchPhase::match);
    }

    void finalsClockRunningOutChangesNothing()
    {
        auto& hooks = f->makeHooks<FinalsModeHooks>();
        HomeScreenController& screen = openStill(FlowFixture::preset(MatchMode::finals, 24), &hooks);
        const MatchPhase before = screen.state.phase;
        // In another timed mode a clock at zero would end the match. In a final the phase must
        // stay put and no completion countdown may appear.
        screen.state.timeLeft = 0s;
        screen.phaseTimer().onTimerTick();
        screen.phaseTimer().onTimerTick();
        QCOMPARE(screen.state.phase, before);
        QVERIFY(!screen.matchCompletion().completionCountdownVisible());
    }

    void matchTimeRunningOutSaysStopAndStartsCountdown()
    {
        HomeScreenController& screen
            = f->open(FlowFixture::preset(MatchMode::match60, 60), nullptr, f->storePlayer());
        screen.state.timeLeft = 2s;
        // This test uses the real ticker. The time is shortened before the start so that the clock
        // runs out within the wait.
        screen.phaseTimer().startClockTicker();
        QVERIFY(tarvex::test::waitUntil([&] { return screen.state.phase == MatchPhase::complete; }));
        QVERIFY(!screen.phaseTimer().clockRunning());
        QVERIFY(screen.matchCompletion().completionCountdownVisible());
        // The phase changes at once, but the spoken STOP reaches the engine later and needs a wait
        // of its own.
        QVERIFY(
            tarvex::test::waitUntil([this] { return f->speech->spoken.contains(QStringLiteral("STOP")); }));
        QCOMPARE(logCount(QStringLiteral("Match complete. Thank you for shooting.")), 1);
    }

    void preparationEndsIntoSighting()
    {
        HomeScreenController& screen
            = f->open(FlowFixture::preset(MatchMode::match60, 60, true), nullptr, f->storePlayer());
        // The preset opens in sighting, so the state is put back by hand to the phase that is
        // about to end.
        screen.state.phase = MatchPhase::preparation;
        screen.state.showSightingShots = false;
        // A call-out marked as given must be forgotten when the phase changes, or the new phase
        // would stay silent at that mark.
        screen.state.announcedCallouts.insert(QStringLiteral("issf_10min_1"), true);
        screen.phaseTimer().advancePhase();
        QCOMPARE(screen.state.phase, MatchPhase::sighting);
        QCOMPARE(screen.state.timeLeft, std::chrono::seconds(15min));
        QVERIFY(screen.state.showSightingShots);
        QVERIFY(screen.state.announcedCallouts.isEmpty());
        // The count covers the whole log since the screen opened, which is not cleared here, so it
        // is 2 and not 1.
        QCOMPARE(logCount(QStringLiteral("Sighting time begins now.")), 2);
        QVERIFY(tarvex::test::waitUntil([this] {
            return f->speech->spoken.contains(QStringLiteral("PREPARATION TIME COMPLETE. LOAD... FIRE!"));
        }));
    }

    void rhythmTimerCyclesRestAlertAndFiring()
    {
        HomeScreenController& screen
            = f->open(FlowFixture::preset(MatchMode::match60, 60), nullptr, f->storePlayer());
        TabataState& tabata = screen.state.tabata;
        tabata.isEnabled = true;
        tabata.restDuration = 25s;
        tabata.alertDuration = 1s;
        tabata.firingDuration = 12s;
        tabata.currentPhase = TabataPhase::rest;
        tabata.remainingTime = 25s;
        // The counter must agree with remainingTime above, as the ticks that follow count on from
        // it.
        screen.phaseTimer().setTabataCounters(25, true);

        QList<TabataPhase> phases { TabataPhase::rest };
        // The alert second lies inside the rest, not after it, so a cycle is 25 + 12 = 37 ticks.
        // Entry 0 and ticks 1 to 23 are rest, tick 24 is the alert, ticks 25 to 36 are firing, and
        // tick 37 is rest again with the full 25 s.
        for (int i = 0; i < 37; ++i) {
            screen.phaseTimer().tabataTick();
            phases.append(tabata.currentPhase);
        }
        // 24 entries from the first rest plus the one that opens the next cycle.
        QCOMPARE(phases.count(TabataPhase::rest), 24 + 1);
        QCOMPARE(phases.count(TabataPhase::alert), 1);
        QCOMPARE(phases.count(TabataPhase::firing), 12);
        QCOMPARE(phases.at(24), TabataPhase::alert);
        QCOMPARE(phases.last(), TabataPhase::rest);
        QCOMPARE(tabata.remainingTime, 25s);
    }

    void pauseStopsAndResumeRestartsTheRhythmTick()
    {
        HomeScreenController& screen
            = f->open(FlowFixture::preset(MatchMode::match60, 60), nullptr, f->storePlayer());
        // The rhythm timer must be enabled, so that resuming has something to restart.
        screen.state.tabata.isEnabled = true;
        screen.phaseTimer().startTabataTick();
        screen.phaseTimer().togglePause();
        QVERIFY(!screen.phaseTimer().tabataTicking());
        screen.phaseTimer().togglePause();
        QVERIFY(screen.phaseTimer().tabataTicking());
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_PhaseTimer)
#include "tst_phase_timer.moc"
