/*
 * Checks that a session saved by one HomeScreenController is taken up correctly by the next. Most
 * cases either write a session through the real stores with shootAndLeave and hand the result to a
 * new screen, or build a Session by hand and put a FakeSoloStore behind it. The restore continues
 * in the event loop after initHomeScreen returns, so the tests wait for a visible sign of its end
 * before they compare state. One case leaves out that wait on purpose, to save in the middle of a
 * restore.
 */
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/phase_timer.h"
#include "solo/screen/tests/solo_test_fixture.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"

#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::solo;
using namespace tarvex::solo::test;
using training::EventType;
using training::MatchMode;
using training::MatchPhase;

namespace
{

training::Shot matchShot(int index, double decimal)
{
    training::Shot shot;
    shot.decimalScore = decimal;
    // The cast cuts off the decimals and does not round: 9.8 gives a score of 9.
    shot.score = static_cast<int>(decimal);
    shot.index = index;
    shot.type = training::ShotType::match;
    return shot;
}

// Fills the series with that many match shots of 10.0 each, as the shot flow would have.
void fillSeries(HomeScreenState& state, const QList<int>& shotsPerSeries)
{
    // Counts over all series. For { 10, 4 } it ends at 14, so both totals become 140.0 and a
    // 60-shot match is left with 46 shots.
    int fired = 0;
    for (int s = 0; s < shotsPerSeries.size(); ++s) {
        // The index is not checked, so the list must not have more entries than state.series.
        training::Series& series = state.series[s];
        for (int i = 0; i < shotsPerSeries.at(s); ++i) {
            series.shots.append(matchShot(i, 10.0));
            series.totalScore += 10;
            series.decimalTotalScore += 10.0;
            ++fired;
        }
    }
    // The totals are overwritten, but shotsRemaining is reduced from its present value. The state
    // must therefore already hold the full shot count of its match, and a second call on the same
    // state would leave wrong totals.
    state.totalScore = 10.0 * fired;
    state.totalDecimalScore = 10.0 * fired;
    state.shotsRemaining -= fired;
}

} // namespace

class tst_HomeScreenRestore : public QObject
{
    Q_OBJECT

    // Shoots, saves through the real stores, leaves; answers the stored session.
    std::optional<training::Session> shootAndLeave(
        SoloFixture& f, const players::Player& player, const QList<int>& shotsPerSeries, bool paused)
    {
        auto screen = f.makeScreen(SoloFixture::preset(MatchMode::match60, false, player));
        screen->state.autoConnect = false;
        screen->initHomeScreen();
        fillSeries(screen->state, shotsPerSeries);
        // These values are set after initHomeScreen, so that the start-up cannot replace them and
        // the restored screen can be compared with exact numbers.
        screen->state.isPaused = paused;
        screen->state.timeLeft = std::chrono::seconds(1234);
        screen->state.elapsed = std::chrono::seconds(600);
        // Without this flag saveSessionState writes nothing.
        screen->state.needsSave = true;
        // The id is copied now because the screen is destroyed before the session is read back.
        const QString id = screen->state.sessionId;
        run(screen->saveSessionState());
        // The flag is cleared only when the session was written. If it is still set, the save
        // failed and the callers stop at their QVERIFY on the result.
        if (screen->state.needsSave) {
            return std::nullopt;
        }
        screen->disposeHomeScreen();
        screen.reset();
        // The result is an optional inside an optional. A read without a value and a session that
        // was not found both end up as an empty answer.
        return run(f.repository->getSession(id))->value.value_or(std::nullopt);
    }

private Q_SLOTS:
    void resumesInTheRightSeries_data()
    {
        QTest::addColumn<QList<int>>("shots");
        QTest::addColumn<int>("seriesIndex");

        QTest::newRow("nothing fired") << QList<int> {} << 0;
        QTest::newRow("second series half full") << QList<int> { 10, 4 } << 1;
        // A full series moves the shooter on: three full ones, indexes 0 to 2, resume at index 3.
        // After the sixth there is no next series, so the index stays at 5.
        QTest::newRow("third series full") << QList<int> { 10, 10, 10 } << 3;
        QTest::newRow("last series full") << QList<int> { 10, 10, 10, 10, 10, 10 } << 5;
    }

    void resumesInTheRightSeries()
    {
        QFETCH(QList<int>, shots);
        QFETCH(int, seriesIndex);

        SoloFixture f;
        const players::Player player = f.addPlayer(QStringLiteral("Eve"), EventType::airRifle10m);
        const std::optional<training::Session> saved = shootAndLeave(f, player, shots, false);
        QVERIFY(saved);
        int fired = 0;
        for (int n : shots) {
            fired += n;
        }

        auto screen = f.makeScreen(SoloFixture::preset(MatchMode::match60, false, player), *saved);
        screen->state.autoConnect = false;
        screen->initHomeScreen();
        QVERIFY(screen->state.restoredFromSession);
        QCOMPARE(screen->state.sessionId, saved->id);
        // The running clock is the sign that the restore is through. Comparing right after
        // initHomeScreen could still see the state from before it.
        QVERIFY(tarvex::test::waitUntil([&] { return screen->phaseTimer().clockRunning(); }));

        QCOMPARE(screen->state.currentSeriesIndex, seriesIndex);
        QCOMPARE(screen->state.seriesPageIndex, seriesIndex);
        QCOMPARE(screen->state.phase, MatchPhase::match);
        QVERIFY(!screen->state.showSightingShots);
        QCOMPARE(screen->state.shotsRemaining, 60 - fired);
        QCOMPARE(screen->state.totalDecimalScore, 10.0 * fired);
        QCOMPARE(screen->state.timeLeft.count(), 1234);
        QCOMPARE(screen->state.elapsed.count(), 600);
        QVERIFY(!screen->state.isPaused);
        // The resume record comes back from the metadata row.
        QCOMPARE(screen->state.sessionMetadata.shotsFired, fired);
        QCOMPARE(screen->state.sessionMetadata.timeRemaining, std::optional<int>(1234));
    }

    void pausedSessionStaysPaused()
    {
        SoloFixture f;
        const players::Player player = f.addPlayer(QStringLiteral("Fay"), EventType::airPistol10m);
        const std::optional<training::Session> saved = shootAndLeave(f, player, { 10, 3 }, true);
        QVERIFY(saved);
        QVERIFY(saved->isPaused);

        // The clock must stay stopped here, so it cannot serve as the sign of completion. The log
        // line does instead, and the capture has to exist before initHomeScreen to catch it.
        tarvex::test::LogCapture log;
        auto screen = f.makeScreen(SoloFixture::preset(MatchMode::match60, false, player), *saved);
        screen->state.autoConnect = false;
        screen->initHomeScreen();
        QVERIFY(
            tarvex::test::waitUntil([&] { return log.contains(QStringLiteral("Session initialized: ")); }));

        QVERIFY(screen->state.isPaused);
        QVERIFY(!screen->phaseTimer().clockRunning());
        // Ten shots fill the first series, so the three that follow belong to index 1.
        QCOMPARE(screen->state.currentSeriesIndex, 1);
        QVERIFY(screen->state.needsSave);
    }

    void restoredFinalTakesItsStage_data()
    {
        QTest::addColumn<QString>("storedPhase");
        QTest::addColumn<FinalsPhase>("phase");

        QTest::newRow("second stage")
            << QStringLiteral("FinalsPhase.secondStage") << FinalsPhase::secondStage;
        // A stage name that matches no known phase falls back to sighting and does not stop the
        // restore: the time limit of 42 is still applied.
        QTest::newRow("unknown") << QStringLiteral("FinalsPhase.overtime") << FinalsPhase::sighting;
    }

    void restoredFinalTakesItsStage()
    {
        QFETCH(QString, storedPhase);
        QFETCH(FinalsPhase, phase);

        SoloFixture f;
        auto store = std::make_shared<FakeSoloStore>();
        // The time limit of 42 differs from the 200 seconds in the session below on purpose. The
        // wait for 42 succeeds only if the finals record takes precedence over the session's
        // remaining time.
        store->storedFinals = Json { { "currentPhase", storedPhase }, { "timeLimit", 42 },
            { "isComplete", false }, { "playerId", "practice" } };
        training::Session saved;
        saved.matchType = MatchMode::finals;
        saved.currentPhase = MatchPhase::match;
        saved.remainingTime = std::chrono::seconds(200);

        auto screen = f.makeScreen(SoloFixture::preset(MatchMode::finals), saved, store);
        screen->state.autoConnect = false;
        screen->initHomeScreen();
        QVERIFY(tarvex::test::waitUntil([&] { return screen->state.timeLeft.count() == 42; }));
        QVERIFY(f.modeHooks.finals);
        QCOMPARE(f.modeHooks.finals->currentPhase, phase);
    }

    void aSaveDuringTheRestoreTargetsTheSession()
    {
        SoloFixture f;
        auto store = std::make_shared<FakeSoloStore>();
        training::Session saved;
        saved.matchType = MatchMode::practice;
        saved.currentPhase = MatchPhase::match;

        auto screen = f.makeScreen(SoloFixture::preset(MatchMode::practice), saved, store);
        screen->state.autoConnect = false;
        screen->initHomeScreen();
        // No wait comes before this save, so the restore may still be under way. The record must
        // already carry the id of the stored session; otherwise progress would be saved as a
        // second session.
        run(screen->saveSessionState());

        QCOMPARE(store->sessions.size(), 1);
        QCOMPARE(store->sessions.first().id, saved.id);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_HomeScreenRestore)
#include "tst_home_screen_restore.moc"
