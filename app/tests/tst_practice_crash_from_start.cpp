/*
 * Checks that practice sessions left in progress by one run are closed by the next. The first run
 * starts eight lanes, fires 28 shots at fake targets and is torn down without Stop All; the second
 * opens the range controller on the same database. The database file is the link between the two
 * runs: its path is noted during the first and queried before, between and after them. The totals
 * computed from the stored shots are taken before the second start, so they serve as the expected
 * values for what that start writes.
 */
#include "composition/composition_root.h"
#include "desk_registers.h"
#include "app_services_reset.h"
#include "channel/messenger_link.h"
#include "practice_range_dashboard.h"
#include "practice_range_targets.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/dashboard/ui/dashboard_app_bar.h"
#include "range/dashboard/ui/range_dashboard_screen.h"
#include "range/dashboard/ui/target_controls_bar.h"
#include "range/lane_tools/ui/quick_start_matrix.h"
#include "range/lanes/ui/controller_pin_dialogs.h"
#include "range/lanes/ui/quick_start_all_dialog.h"
#include "range/lanes/ui/range_lane_screen_registration.h"
#include "range/lanes/ui/range_type_screen.h"
#include "range/registry/range_registry.h"
#include "shell/cloud_backend.h"
#include "shell/controller_pin.h"
#include "shell/service_locator.h"
#include "shell/ui/app_root.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/door_panel.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/range_use_card.h"
#include "shell/ui/range_use_chooser.h"
#include "shell/ui/role_chooser_screen.h"
#include "shell/ui/role_screens.h"
#include "storage/database_helper.h"
#include "target/connection/tests/loopback_scan.h"
#include "target/network_scan.h"
#include "target/saved_device_repo.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"
#include <QCoroTask>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_practice_crash_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::shell;

namespace
{

// From the first start to eight practice lanes running unlimited sessions on the dashboard.
void startEightPracticeLanes(
    test::AppWindow& app, std::unique_ptr<test::PracticeRangeTargets>& fakes, QString& database)
{
    // The QVERIFYs in this helper return from the helper alone, so the caller has to check
    // currentTestFailed() before it uses fakes or database.
    range::RangeDashboardScreen* dashboard = test::openConnectedPracticeDashboard(app, fakes);
    QVERIFY(dashboard != nullptr);
    range::TargetControlsBar* bar = dashboard->targetControlsBar();
    // The shared pointer keeps the controller alive while the lanes reference taken from it is in
    // use.
    std::shared_ptr<range::ControllerService> controller = range::runningControllerService();
    range::LaneManager& lanes = controller->lanes();
    QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("quickStartAllButton")), Qt::LeftButton);
    range::QuickStartMatrix* matrix = nullptr;
    // The matrix exists before its data does. The players list has to be filled because first()
    // below must not be called on an empty list.
    QVERIFY(test::waitUntil([&] {
        matrix = app.window.findChild<range::QuickStartMatrix*>();
        return matrix && !matrix->isLoading() && !matrix->players().isEmpty();
    }));
    // All the lanes get the same player and event; the number of shots fired later is what tells
    // their sessions apart.
    for (int lane : matrix->model().laneNumbers()) {
        matrix->choosePlayer(lane, matrix->players().first());
        matrix->chooseEvent(lane, training::EventType::airRifle10m);
        matrix->chooseSessionType(lane, range::SessionType::unlimited);
    }
    QTest::mouseClick(matrix->findChild<QPushButton*>(QStringLiteral("matrixStart")), Qt::LeftButton);
    QVERIFY(test::waitUntil([&] { return lanes.getActiveLanes().size() == 8; }, 15000));
    // Noted while the helper is registered, because the path is still needed after the services
    // have been reset.
    database = tarvex::test::registry().lookup<storage::DatabaseHelper>()->databasePath();
}

// Needs just the path, so it can also be asked between the two runs, when the services are gone.
// The count comes back as text.
QString inProgress(const QString& database)
{
    return test::sqliteRead(
        database, QStringLiteral("SELECT COUNT(*) FROM sessions WHERE status = 'in_progress'"));
}

// Per session with shots, ordered by their count: "<shots>:<integer total>:<decimal total>".
const QString kStoredTotals
    = QStringLiteral("SELECT group_concat(n || ':' || total || ':' || printf('%.1f', decimal), ',') FROM "
                     "(SELECT COUNT(*) AS n, "
                     "SUM(sh.score) AS total, SUM(sh.decimalScore) AS decimal FROM sessions s JOIN series se "
                     "ON se.sessionId = "
                     "s.id JOIN shots sh ON sh.seriesId = se.id GROUP BY s.id ORDER BY n)");
// Gives the same text form as the query above, but from the totals written in the session rows, so
// the two strings can be compared directly. It starts from sessions instead of joining, so a
// session without shots is not dropped for that reason. The order by n is definite as long as no
// two sessions have the same number of shots.
const QString kSessionTotals = QStringLiteral(
    "SELECT group_concat(n || ':' || totalScore || ':' || printf('%.1f', totalDecimalScore), ',') FROM "
    "(SELECT "
    "s.totalScore, s.totalDecimalScore, (SELECT COUNT(*) FROM series se JOIN shots sh ON sh.seriesId = se.id "
    "WHERE se.sessionId = s.id) AS n FROM sessions s ORDER BY n)");

} // namespace

class TstPracticeCrashFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A run that stops without Stop All (a crash, a power loss) leaves its practice lanes'
    // training sessions in progress; the next start of the controller closes them from their
    // stored shots, and a lane without a shot leaves no session behind.
    void practiceSessionsLeftOpenAreClosedAtTheNextStart()
    {
        // Outlives both runs, so the second start finds the database the first one left.
        test::TestHome appHome;
        QString database;
        {
            // The inner block bounds the first run. At its end the fake targets are destroyed
            // before the window, in reverse order of declaration.
            test::AppWindow app;
            range::registerRangeLaneScreens(app.routes.roles, tarvex::test::registry());
            range::registerRangeDashboard(
                app.routes.roles, tarvex::test::registry(), tarvex::test::noDashboardPages);
            std::unique_ptr<test::PracticeRangeTargets> fakes;
            startEightPracticeLanes(app, fakes, database);
            QVERIFY(!QTest::currentTestFailed());
            // The sessions are open before a shot is fired, lane 8's included, which is what
            // leaves an empty one to be dealt with later.
            QCOMPARE(inProgress(database), QStringLiteral("8"));
            // Lanes 1 to 7 fire 1 to 7 shots; lane 8 none.
            int lane = 0;
            for (test::FakeTarget& target : fakes->targets) {
                ++lane;
                // Lane 3 fires for i 0, 1 and 2. For lane 8 the second condition is false from the
                // start, so it fires nothing.
                for (int i = 0; i < lane && lane < 8; ++i) {
                    // The time stamp adds lane * 1000 + i, for example 3001 for lane 3's second
                    // shot, so no two shots share one.
                    target.sendShot(
                        0.3 * i, -0.2 * lane, Json { { "ts", qint64(1767100000000) + lane * 1000 + i } });
                }
            }
            // 1 + 2 + … + 7 = 28. The run may not end before all of them are stored, or the
            // expected totals would be taken from a partial set.
            QVERIFY(test::waitUntil([&] {
                return test::sqliteRead(database, QStringLiteral("SELECT COUNT(*) FROM shots"))
                    == QStringLiteral("28");
            }));
        }
        // The run ends here, without Stop All and without the quit handshake.
        tarvex::test::resetAppServices();
        CloudBackend::resetForTests();
        // Still eight after the teardown, which shows that ending the first run closed none of
        // them and that the change seen below belongs to the next start.
        QCOMPARE(inProgress(database), QStringLiteral("8"));
        const QString stored = test::sqliteRead(database, kStoredTotals);

        // The next start, into the range controller.
        test::AppWindow again;
        // The registrations are made again for the new window's routes after the services were
        // reset.
        range::registerRangeLaneScreens(again.routes.roles, tarvex::test::registry());
        range::registerRangeDashboard(
            again.routes.roles, tarvex::test::registry(), tarvex::test::noDashboardPages);
        AppRoot* root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), again.routes, again.host));
        QVERIFY(root != nullptr);
        Navigator* nav = root->navigator();
        // The condition also does the navigating: on each turn it answers whichever chooser is on
        // top, door 1 or the first role card, and then asks the database. It needs no fixed order
        // of pages and ends when no session is in progress.
        QVERIFY(test::waitUntil(
            [&] {
                if (auto* doors = qobject_cast<ModeSelectionScreen*>(nav->top())) {
                    doors->doorChooser()->chooseDoor(1);
                } else if (auto* roles = qobject_cast<RoleChooserScreen*>(nav->top())) {
                    QTest::mouseClick(roles->cardViews().first(), Qt::LeftButton);
                }
                return inProgress(database) == QStringLiteral("0");
            },
            15000));
        // Seven of the eight: one for each lane that fired.
        QCOMPARE(test::completedTrainingSessions(database), 7);
        // Status and totals come from each session's stored shots; the empty lane's session is gone.
        QCOMPARE(test::sqliteRead(database, kSessionTotals), stored);
        // Counts sessions of any status, so the empty lane's session has to be deleted, not merely
        // given another status.
        QCOMPARE(
            test::sqliteRead(database, QStringLiteral("SELECT COUNT(*) FROM sessions")), QStringLiteral("7"));
        tarvex::test::resetAppServices();
        CloudBackend::resetForTests();
    }
};

TARVEX_TEST_MAIN(TstPracticeCrashFromStart)
} // namespace tst_practice_crash_from_start
#include "tst_practice_crash_from_start.moc"
