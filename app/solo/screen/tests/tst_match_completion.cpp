/*
 * Follows a solo match from its last shot to its stored result. Reaching the shot count, or
 * calling handleMatchComplete directly, starts a countdown; when that runs out or is cut short,
 * the completion card, the session status, the performance update and the mode's own completion
 * hook follow. The tests read MatchCompletion's flags for what happens at once and wait on the
 * database, the recorded updates and the hook calls for what comes later. A new FlowFixture is
 * made for each test and each data row, so no screen or session carries over.
 */
#include "flow_fixture.h"
#include "tests/support/log_capture.h"

#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::solo;
using namespace tarvex::solo::test;
using training::MatchMode;
using training::MatchPhase;

class tst_MatchCompletion : public QObject
{
    Q_OBJECT

    std::unique_ptr<FlowFixture> f;

    QString storedStatus(const QString& sessionId) const
    {
        const Json status
            = f->db->queryValue(QStringLiteral("SELECT status FROM sessions WHERE id = ?"), { sessionId });
        // A missing row or status does not come back as a string, and get<std::string>() would
        // throw on it. The empty result simply lets a waiting caller try again.
        return status.is_string() ? QString::fromStdString(status.get<std::string>()) : QString();
    }

    // The shots go through the recorder, so reaching the preset's shot count completes the match
    // without a further call.
    void fillSeries(HomeScreenController& screen, int shots)
    {
        for (int i = 0; i < shots; ++i) {
            screen.shotRecorder().recordShot(FlowFixture::shot(9.0));
        }
    }

private Q_SLOTS:
    // QTest calls init and cleanup around every test function and every data row.
    void init() { f = std::make_unique<FlowFixture>(); }
    void cleanup() { f.reset(); }

    void countdownEndsInCompletionAndCertificate()
    {
        auto& hooks = f->makeHooks<FlowModeHooks>();
        const players::Player player = f->storePlayer();
        HomeScreenController& screen = f->open(FlowFixture::preset(MatchMode::match60, 60), &hooks, player);
        MatchCompletion& completion = screen.matchCompletion();
        QList<int> seconds;
        // The signal reports other changes too, so a value is kept only while the countdown is
        // visible and only if it differs from the last one: 30, 30, 29 is stored as 30, 29.
        // Connecting before the shots are fired makes sure that the first value is seen.
        connect(&screen, &HomeScreenController::changed, this, [&] {
            if (completion.completionCountdownVisible()
                && (seconds.isEmpty() || seconds.last() != completion.completionCountdownSeconds())) {
                seconds.append(completion.completionCountdownSeconds());
            }
        });
        fillSeries(screen, 60);
        // The sixtieth shot has already completed the match when recordShot returns. The countdown
        // is up at this point, and the card must still be hidden.
        QCOMPARE(screen.state.phase, MatchPhase::complete);
        QVERIFY(!screen.phaseTimer().clockRunning());
        QVERIFY(completion.completionCountdownVisible());
        QVERIFY(!completion.completionCardVisible());
        // Waiting for the save puts the session's row in the database, so that the completion has
        // a row to mark.
        run(screen.saveSessionState());

        QVERIFY(tarvex::test::waitUntil([&] { return completion.completionCardVisible(); }));
        // Thirty different values from 30 down to 1 mean that no second was skipped and that 0 was
        // never shown.
        QCOMPARE(seconds.first(), 30);
        QCOMPARE(seconds.last(), 1);
        QCOMPARE(seconds.size(), 30);
        QVERIFY(completion.resultsShown());
        // The status, the performance update and the certificate step may all come after the card
        // is visible, so each has its own wait.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return storedStatus(screen.state.sessionId) == QLatin1String("complete"); }));
        QVERIFY(tarvex::test::waitUntil([&] { return f->performanceUpdates.size() == 1; }));
        QCOMPARE(f->performanceUpdates.first(), screen.state.sessionId + QLatin1Char('/') + player.id);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return hooks.calls.contains(QStringLiteral("continueToCertificate")); }));
    }

    void skippingCountdownCompletesAtOnceAndOnlyOnce()
    {
        HomeScreenController& screen
            = f->open(FlowFixture::preset(MatchMode::match60, 60), nullptr, f->storePlayer());
        // With ten minutes to a tick the countdown cannot move during the test, so only the
        // explicit call can end it.
        screen.matchCompletion().setTimings([] {
            SoloFlowTimings slow = fastTimings();
            slow.countdownTick = 10min;
            return slow;
        }());
        MatchCompletion& completion = screen.matchCompletion();
        run(completion.handleMatchComplete());
        QVERIFY(completion.completionCountdownVisible());
        // The capture starts after the first handleMatchComplete, so the one line counted below
        // comes from finishing the countdown. The second finish must not add another.
        tarvex::test::LogCapture log;
        completion.finishCompletionCountdown();
        QVERIFY(!completion.completionCountdownVisible());
        QVERIFY(completion.completionCardVisible());
        completion.finishCompletionCountdown();
        QCOMPARE(log.count(QStringLiteral("_handleMatchComplete() called")), 1);
    }

    // The overlay's flag goes up at every completion; the historical modes take it down again in the
    // same step, so no frame shows it there.
    void theOverlayShowsOutsideTheHistoricalModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("shown");
        QTest::newRow("60 shots") << static_cast<int>(MatchMode::match60) << true;
        QTest::newRow("practice") << static_cast<int>(MatchMode::practice) << true;
        QTest::newRow("Vidovu Rizod") << static_cast<int>(MatchMode::shadowMatch) << false;
        QTest::newRow("Rizuro Vorize") << static_cast<int>(MatchMode::shadowFinals) << false;
        QTest::newRow("Zive Da") << static_cast<int>(MatchMode::rankMe) << false;
        QTest::newRow("Championship Sim") << static_cast<int>(MatchMode::championshipSim) << false;
        QTest::newRow("TX Finals") << static_cast<int>(MatchMode::txFinalsComp) << false;
    }
    void theOverlayShowsOutsideTheHistoricalModes()
    {
        QFETCH(int, mode);
        QFETCH(bool, shown);
        HomeScreenController& screen
            = f->open(FlowFixture::preset(static_cast<MatchMode>(mode), 60), nullptr, f->storePlayer());
        MatchCompletion& completion = screen.matchCompletion();
        QVERIFY(!completion.completionCardVisible());
        tarvex::test::LogCapture log;
        // The overlay is called directly, without shots or a countdown, so the mode alone decides
        // whether the card stays.
        completion.showMatchCompleteOverlay();
        QCOMPARE(completion.completionCardVisible(), shown);
        QCOMPARE(log.contains(QStringLiteral("Competition mode: Skipping match complete overlay")), !shown);
        // A second look after 20 ms makes sure that nothing delayed brings a hidden card up or
        // takes a visible one down.
        tarvex::test::spinFor(20);
        QCOMPARE(completion.completionCardVisible(), shown);
        // Stops the timers still pending, so that none of them acts while the next row is being
        // set up.
        completion.cancelTimers();
    }

    void practiceBelowItsShotCountChangesNothing()
    {
        HomeScreenController& screen = f->open(FlowFixture::preset(MatchMode::practice, 20));
        // Five of twenty shots: practice is not finished, so the call below must leave the phase
        // as it is and start no countdown.
        fillSeries(screen, 5);
        run(screen.matchCompletion().handleMatchComplete());
        QCOMPARE(screen.state.phase, MatchPhase::match);
        QVERIFY(!screen.matchCompletion().completionCountdownVisible());
    }

    // The field modes show their result without a player too; the session still completes as practice.
    void presetWithoutPlayerCompletesAsPracticeAndStillRunsTheFieldMode()
    {
        auto& hooks = f->makeHooks<FlowModeHooks>();
        HomeScreenController& screen = f->open(FlowFixture::preset(MatchMode::championshipSim, 10), &hooks);
        // Set before the shots, because the tenth one already begins the completion.
        screen.state.isChampionshipSim = true;
        fillSeries(screen, 10);
        QVERIFY(tarvex::test::waitUntil([&] { return screen.matchCompletion().resultsShown(); }));
        // Gives a second hook call time to show up; without the pause the count of 1 would only
        // cover the first moment.
        tarvex::test::spinFor(20);
        QCOMPARE(hooks.calls.count(QStringLiteral("completeChampSim")), 1);
        QVERIFY(f->performanceUpdates.isEmpty());
    }

    void shadowMatchCompletesThroughFallbackWithoutAShot()
    {
        auto& hooks = f->makeHooks<FlowModeHooks>();
        HomeScreenController& screen
            = f->open(FlowFixture::preset(MatchMode::shadowMatch, 60), &hooks, f->storePlayer());
        QVERIFY(screen.state.isShadowMatch);
        // A QCoro task starts running when it is called, so the countdown is already there for the
        // next line to end, although the returned task is dropped.
        screen.matchCompletion().handleMatchComplete();
        screen.matchCompletion().finishCompletionCountdown();
        // No shot is on its way that could lead to the hook, so the completion stays pending until
        // the fallback timer makes the call and clears the flag.
        QVERIFY(screen.matchCompletion().shadowMatchCompletionPending());
        QVERIFY(tarvex::test::waitUntil(
            [&] { return hooks.calls.contains(QStringLiteral("completeShadowMatch")); }));
        QVERIFY(!screen.matchCompletion().shadowMatchCompletionPending());
        tarvex::test::spinFor(40);
        QCOMPARE(hooks.calls.count(QStringLiteral("completeShadowMatch")), 1);
        QVERIFY(!screen.matchCompletion().completionCardVisible());
    }

    void shadowMatchEndedDuringAShotCompletesAfterItsShotStepOnce()
    {
        auto& hooks = f->makeHooks<FlowModeHooks>();
        HomeScreenController& screen
            = f->open(FlowFixture::preset(MatchMode::shadowMatch, 60), &hooks, f->storePlayer());
        // The long tick leaves the end of the countdown to the explicit call. The fallback of 150
        // ms gives the shot fired below time to arrive first, yet still runs out within the 200 ms
        // wait, so a second completion from it would be counted.
        SoloFlowTimings timings = fastTimings();
        timings.countdownTick = 10min;
        timings.modeCompletionFallback = 150ms;
        screen.matchCompletion().setTimings(timings);
        run(screen.matchCompletion().handleMatchComplete());
        screen.matchCompletion().finishCompletionCountdown();
        QVERIFY(screen.matchCompletion().shadowMatchCompletionPending());
        // A shot that was already on its way when the session ended.
        screen.state.phase = MatchPhase::match;
        f->fire(9.0);
        tarvex::test::spinFor(200);
        const qsizetype shotStep = hooks.calls.indexOf(QStringLiteral("onShadowMatchShot 9.0"));
        const qsizetype completed = hooks.calls.indexOf(QStringLiteral("completeShadowMatch"));
        // indexOf gives -1 for a missing entry, and any completion would come after that. The shot
        // step must therefore be found before the order means anything.
        QVERIFY(shotStep >= 0);
        QVERIFY(completed > shotStep);
        QCOMPARE(hooks.calls.count(QStringLiteral("completeShadowMatch")), 1);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_MatchCompletion)
#include "tst_match_completion.moc"
