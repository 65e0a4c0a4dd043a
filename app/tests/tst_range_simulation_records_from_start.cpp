/*
 * Drives one application run through two range sessions in a row: it opens the dashboard, leaves
 * it through the home button, then starts a championship run and fires at a simulated target. The
 * order matters, because the first controller service must be gone before the second session
 * starts. The shots are then followed from the fake target to the lane's count and on to the
 * database.
 */
#include "range_simulation_app.h"

#include "range/dashboard/ui/dashboard_app_bar.h"
#include "range/dashboard/ui/range_dashboard_screen.h"

#include <QToolButton>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_range_simulation_records_from_start
{

using namespace tarvex;
using namespace tarvex::test;

namespace
{

// The match shots stored for the session rows of the simulation.
QString storedSimulationShots(const QString& database)
{
    // Follows shots to series to sessions and keeps only sessions flagged as simulation, so shots
    // of other sessions are not counted. The count comes back as text, hence the comparison with
    // "3".
    return sqliteRead(database,
        QStringLiteral("SELECT COUNT(*) FROM shots WHERE seriesId IN (SELECT id FROM series WHERE sessionId IN "
                       "(SELECT id FROM sessions WHERE isSimulation = 1))"));
}

} // namespace

class TstRangeSimulationRecordsFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        SimulationRun::end();
    }

    // PRACTICE MODE, ⌂ → HOME ends that range session; TX ACADEMY chosen next runs on a range
    // controller again: its real lane is linked and every shot of it is stored.
    void aRunChosenAfterLeavingTheDashboardShootsOnTheRangeController()
    {
        using namespace tarvex::shell;
        SimulationRun run;
        // The dashboard is registered before start(), so its route is in place when the first card
        // leads there.
        range::registerRangeDashboard(
            run.app.routes.roles, tarvex::test::registry(), run.dashboardPages);
        Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        AppWindow& app = run.app;
        SimulationTargets fakes;
        const QStringList ids = makePlayers({ "Ida Rowe" });
        QVERIFY(openRangeUseChoice(app, nav));
        static_cast<RangeUseChooser*>(nav->top())->cards().at(0)->activate();
        range::RangeDashboardScreen* dashboard = nullptr;
        QVERIFY(waitUntil([&] { return (dashboard = qobject_cast<range::RangeDashboardScreen*>(nav->top())) != nullptr; }));
        QVERIFY(waitUntil([&] { return dashboard->appBar()->homeButton()->isVisible(); }));
        QTest::mouseClick(dashboard->appBar()->homeButton(), Qt::LeftButton);
        QPushButton* home = nullptr;
        QVERIFY(waitUntil([&] {
            // The confirm button is searched from the window, not from the dashboard, and again on
            // each try until it is visible.
            home = app.window.findChild<QPushButton*>(QStringLiteral("homeConfirm"));
            return home != nullptr && home->isVisible();
        }));
        QTest::mouseClick(home, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return qobject_cast<RangeUseChooser*>(nav->top()) != nullptr; }));
        // Waiting for null separates the two sessions: without it, the non-null check after
        // choosing TX ACADEMY could pass on the old service.
        QVERIFY(waitUntil([] { return range::runningControllerService() == nullptr; }));

        QVERIFY(chooseTxAcademy(nav));
        QVERIFY(range::runningControllerService() != nullptr);
        auto* lineup = openWomenRifleLineupFromChooser(nav, QStringLiteral("arw_yog_q"));
        QVERIFY(lineup != nullptr);
        auto* live = startRunOnLineupWithShooterOnLane1(app, nav, lineup, ids[0]);
        QVERIFY(live != nullptr);
        // The run's screens reach the range's displays.
        range::ControllerDisplayLink* link = range::runningDisplayLink();
        QVERIFY(link != nullptr);
        QVERIFY(waitUntil([&] { return link->isWired() && link->server().port() != 0; }));
        QVERIFY(pushButton(live, QStringLiteral("simTvToggle")) != nullptr);

        range::LaneManager& lanes = range::runningControllerService()->lanes();
        QVERIFY(clickWhenShown(live, QStringLiteral("simStartSighters")));
        QVERIFY(clickWhenShown(live, QStringLiteral("simSkipToMatch")));
        // Shots are sent only once lane 1, and no other lane, is registered for storing.
        QVERIFY(waitUntil([&] { return live->persistence()->registeredLanes() == QList<int> { 1 }; }));
        const QString database = tarvex::test::registry().lookup<storage::DatabaseHelper>()->databasePath();
        fakes.lane(1).sendShot(0.0, 0.0);
        fakes.lane(1).sendShot(1.5, 0.5);
        fakes.lane(1).sendShot(-2.0, 3.0);
        // The lane's own count is awaited first, then the stored one, so a failure shows whether
        // the shots were lost before or after reaching the lane.
        QVERIFY(waitUntil([&] { return lanes.getLane(1)->matchShotCount == 3; }, 15000));
        QVERIFY(waitUntil([&] { return storedSimulationShots(database) == QStringLiteral("3"); }));
    }
};

TARVEX_TEST_MAIN(TstRangeSimulationRecordsFromStart)
} // namespace tst_range_simulation_records_from_start
#include "tst_range_simulation_records_from_start.moc"
