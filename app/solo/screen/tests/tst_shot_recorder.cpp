/*
 * Opens a screen controller through the fixture, records shots on it and checks what the recorder
 * changes: series, totals, shots remaining, the pause, rhythm counters and signals. A test picks a
 * preset, opens the screen, feeds built shots to recordShot and then reads both the returned shot
 * and the shared screen.state. Where a test needs a special situation, such as a paused clock, it
 * writes that state after opening and before the shot, since the recorder decides from the state
 * it finds.
 */
#include "flow_fixture.h"
#include "tests/support/log_capture.h"

#include <QSignalSpy>
#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::solo;
using namespace tarvex::solo::test;
using training::MatchMode;
using training::MatchPhase;
using training::ShotType;

class tst_ShotRecorder : public QObject
{
    Q_OBJECT

    std::unique_ptr<FlowFixture> f;

    // Reads through f->screen, so a test must have opened its screen first, and index must be
    // below the number of series.
    int seriesShots(int index) const { return static_cast<int>(f->screen->state.series[index].shots.size()); }

private Q_SLOTS:
    // Qt Test calls init and cleanup around every test function and every data row, so no row sees
    // the state another one left.
    void init() { f = std::make_unique<FlowFixture>(); }
    void cleanup() { f.reset(); }

    void fullSeriesMovesOnAtTheNextShot()
    {
        HomeScreenController& screen
            = f->open(FlowFixture::preset(MatchMode::match60, 60), nullptr, f->storePlayer());
        ShotRecorder& recorder = screen.shotRecorder();
        for (int i = 0; i < 10; ++i) {
            recorder.recordShot(FlowFixture::shot(9.5));
        }
        // Ten shots fill the series, yet the current index stays at 0 while nextSeriesIndex
        // already answers 1. The full series therefore stays current until another shot arrives.
        // Its totals are 10 x 9 = 90 in whole scores and 10 x 9.5 = 95.0 in decimals.
        QCOMPARE(screen.state.currentSeriesIndex, 0);
        QCOMPARE(recorder.nextSeriesIndex(), 1);
        QCOMPARE(screen.state.series[0].totalScore, 90);
        QCOMPARE(screen.state.series[0].decimalTotalScore, 95.0);

        tarvex::test::LogCapture log;
        const training::Shot eleventh = recorder.recordShot(FlowFixture::shot(8.0));
        QVERIFY(log.contains(QStringLiteral("Moving to next series: 1")));
        QCOMPARE(screen.state.currentSeriesIndex, 1);
        // The index counts within the series, so the eleventh shot of the match is number 0 of
        // series 1.
        QCOMPARE(eleventh.index, 0);
        QCOMPARE(eleventh.type, ShotType::match);
        QCOMPARE(seriesShots(1), 1);
        // 60 - 11 = 49 shots remain. The total adds whole scores here: 90 + 8 = 98, where the
        // decimals would have given 103.
        QCOMPARE(screen.state.shotsRemaining, 49);
        QCOMPARE(screen.state.totalScore, 98.0);
    }

    void sightingShotChangesNoTotalsAndJumpsToSightingPage()
    {
        HomeScreenController& screen
            = f->open(FlowFixture::preset(MatchMode::match60, 60, true), nullptr, f->storePlayer());
        // The third preset argument turned sighting on, so the match opens in that phase and the
        // shot needs no type of its own: the recorder gives it one from the phase.
        QCOMPARE(screen.state.phase, MatchPhase::sighting);
        QSignalSpy pager(&screen.shotRecorder(), &ShotRecorder::seriesPagerMoveRequested);
        const training::Shot shot = screen.shotRecorder().recordShot(FlowFixture::shot(7.3));
        QCOMPARE(shot.type, ShotType::sighting);
        // A sighting shot is kept in a list apart from the match shots of the same series, which
        // is why the count of 60 and the totals stay untouched.
        QCOMPARE(screen.state.series[0].sightingShots.size(), 1);
        QCOMPARE(seriesShots(0), 0);
        QCOMPARE(screen.state.shotsRemaining, 60);
        QCOMPARE(screen.state.totalDecimalScore, 0.0);
        QCOMPARE(screen.state.currentSeriesIndex, 0);
        QCOMPARE(pager.size(), 1);
        QCOMPARE(pager.first().at(0).toInt(), 0);
        QCOMPARE(pager.first().at(1).toBool(), false);
        // Compares just the end of the log entry, so whatever stands before it is left open.
        QCOMPARE(screen.state.targetLog.last().endsWith(QStringLiteral("Sighting: 7.3")), true);
    }

    void practiceGrowsSeriesUntilItsShotCount()
    {
        HomeScreenController& screen = f->open(FlowFixture::preset(MatchMode::practice, 20));
        // The number of starting series is read from the screen and used as the loop's upper
        // bound, so the test doesn't depend on how many a practice begins with.
        const int startSeries = static_cast<int>(screen.state.series.size());
        for (int i = 0; i < 10 * startSeries; ++i) {
            screen.shotRecorder().recordShot(FlowFixture::shot(9.0));
            // Stops at the shot that completes the match, so the count checked below is the one at
            // completion.
            if (screen.state.phase == MatchPhase::complete) {
                break;
            }
        }
        // The 20th shot filled the second series and reached the count.
        QCOMPARE(screen.shotRecorder().matchShotCount(), 20);
        QCOMPARE(screen.state.phase, MatchPhase::complete);
        QVERIFY(screen.matchCompletion().completionCountdownVisible());
    }

    void practiceAppendsSeriesWhenTheLastFills()
    {
        // A count of 999 keeps the match from completing before the last series is full. With six
        // series at the start, for example, 60 shots go in, a seventh series with index 6 appears
        // and 939 shots remain.
        HomeScreenController& screen = f->open(FlowFixture::preset(MatchMode::practice, 999));
        const int startSeries = static_cast<int>(screen.state.series.size());
        for (int i = 0; i < 10 * startSeries; ++i) {
            screen.shotRecorder().recordShot(FlowFixture::shot(9.0));
        }
        // The new series is there as soon as the last one fills, before any shot needs it, so
        // nextSeriesIndex has a valid series to point at.
        QCOMPARE(screen.state.series.size(), startSeries + 1);
        QCOMPARE(screen.state.series.last().index, startSeries);
        QCOMPARE(screen.state.shotsRemaining, 999 - 10 * startSeries);
        QCOMPARE(screen.shotRecorder().nextSeriesIndex(), startSeries);
    }

    void lateFinalsShotIsScoredZero()
    {
        auto& hooks = f->makeHooks<FinalsModeHooks>();
        // Makes the hooks report that time has run out, which is what turns the shot below into a
        // late one.
        hooks.timeUp = true;
        HomeScreenController& screen
            = f->open(FlowFixture::preset(MatchMode::finals, 24), &hooks, f->storePlayer());
        screen.finalsController()->moveToPhase(FinalsPhase::firstStage);
        tarvex::test::LogCapture log;
        const training::Shot shot = screen.shotRecorder().recordShot(FlowFixture::shot(10.4, 2.5, -1.5));
        // Both scores become zero, but the position stays as it was fired: x is still 2.5.
        QCOMPARE(shot.decimalScore, 0.0);
        QCOMPARE(shot.score, 0);
        QCOMPARE(shot.x, 2.5);
        QCOMPARE(screen.state.totalDecimalScore, 0.0);
        QVERIFY(log.contains(QStringLiteral("Late shot scored as zero: 2.5, -1.5 -> 0.0")));
        // A late shot still runs the series completion hook, so a zero counts as a shot taken.
        QVERIFY(hooks.calls.contains(QStringLiteral("completeSeriesOnShot")));
        // The announcement may come after recordShot has returned, so the test waits for it
        // instead of checking at once.
        QVERIFY(tarvex::test::waitUntil(
            [this] { return f->speech->spoken.contains(QStringLiteral("Late shot, zero")); }));
    }

    void pausedClockResumesOnlyWhenShooting_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("playback");
        QTest::addColumn<bool>("resumes");
        // The clock resumes in the match and sighting phases, given a connected target and no
        // playback. The last three rows each break one of these conditions.
        QTest::newRow("match") << static_cast<int>(MatchPhase::match) << true << false << true;
        QTest::newRow("sighting") << static_cast<int>(MatchPhase::sighting) << true << false << true;
        QTest::newRow("preparation") << static_cast<int>(MatchPhase::preparation) << true << false << false;
        QTest::newRow("disconnected") << static_cast<int>(MatchPhase::match) << false << false << false;
        QTest::newRow("virtual playback") << static_cast<int>(MatchPhase::match) << true << true << false;
    }
    void pausedClockResumesOnlyWhenShooting()
    {
        QFETCH(int, phase);
        QFETCH(bool, connected);
        QFETCH(bool, playback);
        QFETCH(bool, resumes);
        HomeScreenController& screen
            = f->open(FlowFixture::preset(MatchMode::match60, 60), nullptr, f->storePlayer());
        // These fields are written after open, so they replace whatever the opening set up.
        screen.state.phase = MatchPhase(phase);
        screen.state.isPaused = true;
        screen.state.isConnected = connected;
        screen.shotIntake().setChallengeSettingUp(playback);
        screen.shotRecorder().recordShot(FlowFixture::shot(9.0));
        QCOMPARE(screen.state.isPaused, !resumes);
    }

    void rhythmCountsOnlyFiringShots_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("counted");
        // Firing is the one phase of the three in which a shot adds to the rhythm count.
        QTest::newRow("firing") << static_cast<int>(TabataPhase::firing) << 1;
        QTest::newRow("rest") << static_cast<int>(TabataPhase::rest) << 0;
        QTest::newRow("alert") << static_cast<int>(TabataPhase::alert) << 0;
    }
    void rhythmCountsOnlyFiringShots()
    {
        QFETCH(int, phase);
        QFETCH(int, counted);
        HomeScreenController& screen
            = f->open(FlowFixture::preset(MatchMode::match60, 60), nullptr, f->storePlayer());
        screen.state.tabata.isEnabled = true;
        screen.state.tabata.currentPhase = TabataPhase(phase);
        screen.shotRecorder().recordShot(FlowFixture::shot(9.0));
        QCOMPARE(screen.state.tabata.totalShots, counted);
        // The time of the last shot is set together with the count, so a shot during rest or alert
        // leaves it empty.
        QCOMPARE(screen.state.tabata.lastShotTime.has_value(), counted == 1);
        // The match counts the shot either way: in the rest row the rhythm has 0 shots and the
        // match has 1.
        QCOMPARE(screen.shotRecorder().matchShotCount(), 1);
    }

    void matchShotInMatchTypeModeAsksForFocusMode()
    {
        HomeScreenController& screen
            = f->open(FlowFixture::preset(MatchMode::match40, 40), nullptr, f->storePlayer());
        QSignalSpy focus(&screen.shotRecorder(), &ShotRecorder::focusModeRequested);
        screen.shotRecorder().recordShot(FlowFixture::shot(9.0));
        // One match shot sends one request and also collapses the shot table in the state.
        QCOMPARE(focus.size(), 1);
        QVERIFY(screen.state.shotTableCollapsed);
        QCOMPARE(screen.state.lastShot->decimalScore, 9.0);
    }
};

// The class with Q_OBJECT lives in this .cpp, so the generated moc code has to be included after
// it.
TARVEX_TEST_GUILESS_MAIN(tst_ShotRecorder)
#include "tst_shot_recorder.moc"
