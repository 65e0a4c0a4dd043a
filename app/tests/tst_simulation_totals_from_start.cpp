/*
 * Plays one simulated shooter's match to its end and holds three readings of the same totals
 * against each other: the lane in memory, the session row in SQLite and the review screen reached
 * through Load past. Three shots enter through the fake target, then the run's ticks are pushed
 * past the event's limit to finish it. The totals are copied off the lane before that push, and
 * the later checks compare with those copies.
 */
#include "saved_simulations_app.h"

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_simulation_totals_from_start
{

using namespace tarvex;
using namespace tarvex::test;

class TstSimulationTotalsFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after the test function even when a failed QVERIFY left it early, so the
    // run is ended either way.
    void cleanup()
    {
        SimulationRun::end();
    }

    // A run that reaches its natural end completes its shooter's session with the lane's totals,
    // and the saved run's review reads them.
    void aFinishedRunCompletesItsShootersSessionsWithTheirTotals()
    {
        using namespace tarvex::shell;
        SimulationRun run;
        Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        AppWindow& app = run.app;
        SimulationTargets fakes;
        const QStringList ids = makePlayers({ "Jo Hale" });
        auto* live = startRunWithShooterOnLane1(app, nav, ids[0]);
        QVERIFY(live != nullptr);
        range::LaneManager& lanes = range::runningControllerService()->lanes();
        QVERIFY(clickWhenShown(live, QStringLiteral("simStartSighters")));
        QVERIFY(clickWhenShown(live, QStringLiteral("simSkipToMatch")));
        // Lane 1 has to be registered with the persistence before a shot is sent, because the
        // checks below count and sum the stored rows.
        QVERIFY(waitUntil([&] { return live->persistence()->registeredLanes() == QList<int> { 1 }; }));
        const QString database = tarvex::test::registry().lookup<storage::DatabaseHelper>()->databasePath();
        const QString group = live->persistence()->groupId();
        fakes.lane(1).sendShot(0.0, 0.0);
        fakes.lane(1).sendShot(1.5, 0.5);
        fakes.lane(1).sendShot(-4.0, 2.5);
        QVERIFY(waitUntil([&] { return lanes.getLane(1)->matchShotCount == 3; }, 15000));
        // The lane's own count and the table are awaited separately: a shot counted on the lane
        // may not be written yet, and the SUM(score) check below reads just once.
        QVERIFY(waitUntil([&] { return sqliteRead(database, QStringLiteral("SELECT COUNT(*) FROM shots")) == QStringLiteral("3"); }));
        const int total = static_cast<int>(lanes.getLane(1)->totalScoreInt);
        const double decimal = lanes.getLane(1)->totalScore;
        // The review shows the total in the replayed event's own scoring.
        const QString shownTotal = live->bridge().lineup().event.decimalScoring ? QString::number(decimal, 'f', 1)
                                                                                : QString::number(total);
        // Three misses would let the comparisons that follow agree on zero, so both totals must be
        // above it.
        QVERIFY(total > 0 && decimal > 0.0);
        QCOMPARE(sqliteRead(database, QStringLiteral("SELECT SUM(score) FROM shots")), QString::number(total));

        // Goes 2000 ms beyond the limit in one step, so the match completes with just three shots
        // fired.
        run.ticks->advance(simulation::SimulationClock::limitMsFor(live->bridge().lineup().event) + 2000);
        QWidget* dialog = nullptr;
        QVERIFY(waitUntil([&] { return (dialog = shownOverlayContent(app.window, QStringLiteral("simMatchCompleteDialog"))) != nullptr; }, 15000));
        QVERIFY(clickWhenShown(dialog, QStringLiteral("simMatchLater")));
        // One string carries all four values, so they must be right in the same read: totals of 27
        // and 28.4 give "complete|27|28.4|completed". In SQLite a NULL makes the whole
        // concatenation NULL, so a missing operator_status cannot match.
        const QString row = QStringLiteral("SELECT status || '|' || CAST(totalScore AS INTEGER) || '|' || "
                                           "printf('%.1f', decimalTotalScore) || '|' || "
                                           "json_extract(academy_state_json, '$.operator_status') FROM sessions");
        const QString expected = QStringLiteral("complete|%1|%2|completed").arg(total).arg(decimal, 0, 'f', 1);
        QVERIFY2(waitUntil([&] { return sqliteRead(database, row) == expected; }),
            qPrintable(sqliteRead(database, row)));

        // Back to the chooser, Load past → the run's review: the shooter with the stored total.
        QVERIFY(clickWhenShown(live, QStringLiteral("simLiveBack")));
        QVERIFY(waitUntil([&] { return qobject_cast<simulation::ChampionshipSimLineupScreen*>(nav->top()) != nullptr; }));
        QVERIFY(clickWhenShown(nav->top(), QStringLiteral("lineupBack")));
        // Steps back through at most four setup screens and stops as soon as the chooser is on
        // top; the wait after the loop fails if it was not reached.
        for (int step = 0; step < 4 && qobject_cast<simulation::RangeSimulationChooserScreen*>(nav->top()) == nullptr; ++step) {
            QVERIFY(clickWhenShown(nav->top(), QStringLiteral("simSetupBack")));
        }
        QVERIFY(waitUntil([&] { return qobject_cast<simulation::RangeSimulationChooserScreen*>(nav->top()) != nullptr; }));
        QVERIFY(clickWhenShown(nav->top(), QStringLiteral("simLoadPast")));
        auto* load = qobject_cast<simulation::ChampionshipSimLoadScreen*>(nav->top());
        QVERIFY(load != nullptr);
        QVERIFY(waitUntil([&] { return !load->isLoading(); }));
        // The card's name ends in the group id taken from the live run, which ties the review to
        // that very run.
        QVERIFY(clickWhenShown(load, QStringLiteral("simLoadCard_") + group));
        auto* review = qobject_cast<simulation::SimulationReviewScreen*>(nav->top());
        QVERIFY(review != nullptr);
        QVERIFY(waitUntil([&] { return !review->isLoading(); }));
        QWidget* first = review->findChild<QWidget*>(QStringLiteral("simReviewRow_1"));
        QVERIFY(first != nullptr);
        QCOMPARE(cardText(first, "simReviewRowName"), QStringLiteral("Jo Hale"));
        QCOMPARE(cardText(first, "simReviewRowScore"), shownTotal);
        QCOMPARE(cardText(first, "simReviewRowStatus"), QStringLiteral("complete"));
    }
};

TARVEX_TEST_MAIN(TstSimulationTotalsFromStart)
} // namespace tst_simulation_totals_from_start
#include "tst_simulation_totals_from_start.moc"
