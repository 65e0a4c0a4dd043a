#include "app_main.h"
#include "app_services_reset.h"
#include "channel/messenger_link.h"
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

#include "tests/support/test_runner.h"

namespace tst_range_setup_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::shell;

class TstRangeSetupFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        roleScreens().controllerSetup = {};
        roleScreens().rangeDashboard = {};
        tarvex::test::resetAppServices();
        CloudBackend::resetForTests();
    }

    void newUserSetsUpTheRangeAndRunsEightPracticeLanes()
    {
        test::TestHome appHome;
        test::AppWindow app;
        QMainWindow& window = app.window;
        channel::HostInterface& host = app.host;
        range::registerRangeLaneScreens(tarvex::shell::ServiceLocator::instance());
        range::registerRangeDashboard();
        AppRoot* root = QCoro::waitFor(runApplication(host));
        QVERIFY(root != nullptr);
        Navigator* nav = root->navigator();
        test::PracticeRangeTargets fakes;

        QVERIFY(test::waitUntil(
            [&] { return qobject_cast<ModeSelectionScreen*>(nav->top()) != nullptr; }, 15000));
        static_cast<ModeSelectionScreen*>(nav->top())->doorChooser()->chooseDoor(1);
        QVERIFY(
            test::waitUntil([&] { return qobject_cast<RoleChooserScreen*>(nav->top()) != nullptr; }, 10000));
        QTest::mouseClick(static_cast<RoleChooserScreen*>(nav->top())->cardViews().first(), Qt::LeftButton);
        auto* screen = qobject_cast<range::RangeTypeScreen*>(nav->top());
        QVERIFY(screen != nullptr);
        QVERIFY(!screen->continueButton()->isEnabled());

        QTest::mouseClick(screen->cards().first(), Qt::LeftButton);
        std::shared_ptr<range::ControllerService> controller = range::runningControllerService();
        QVERIFY(controller);
        QCOMPARE(controller->selectedRange(), std::optional(RangeType::range10m));
        QTest::mouseClick(screen->continueButton(), Qt::LeftButton);

        range::ControllerPinSetupDialog* dialog = nullptr;
        QVERIFY(test::waitUntil([&] {
            dialog = window.findChild<range::ControllerPinSetupDialog*>();
            return dialog != nullptr && dialog->isVisible();
        }));
        QTest::keyClicks(
            dialog->findChild<QLineEdit*>(QStringLiteral("controllerPinField")), QStringLiteral("5093"));
        QTest::keyClicks(
            dialog->findChild<QLineEdit*>(QStringLiteral("controllerPinConfirm")), QStringLiteral("5093"));
        QTest::mouseClick(
            dialog->findChild<QPushButton*>(QStringLiteral("controllerPinSet")), Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return qobject_cast<RangeUseChooser*>(nav->top()) != nullptr; }));

        const QString database = ServiceLocator::instance().lookup<storage::DatabaseHelper>()->databasePath();
        QVERIFY(database.startsWith(appHome.path()));
        const QString stored
            = test::sqliteRead(database, QStringLiteral("SELECT controller_pin FROM app_settings"));
        QVERIFY2(isSaltedControllerPin(stored), qPrintable(stored));
        QVERIFY(controllerPinMatches(stored, QStringLiteral("5093")));
        QCOMPARE(test::sqliteRead(
                     database, QStringLiteral("SELECT app_mode || ' ' || range_type FROM app_settings")),
            QStringLiteral("controller range10m"));

        // "Practice" opens the dashboard over the same running controller.
        static_cast<RangeUseChooser*>(nav->top())->cards().first()->activate();
        range::RangeDashboardScreen* dashboard = nullptr;
        QVERIFY(test::waitUntil(
            [&] { return (dashboard = qobject_cast<range::RangeDashboardScreen*>(nav->top())) != nullptr; }));
        QCOMPARE(range::runningControllerService(), controller);
        QCOMPARE(dashboard->appBar()->title(), QStringLiteral("10M RANGE DASHBOARD"));

        // The dashboard scans at once and lists the eight targets; "Connect All" makes them lanes.
        range::TargetControlsBar* bar = dashboard->targetControlsBar();
        QVERIFY(bar != nullptr);
        QVERIFY(test::waitUntil([&] { return bar->targetCards().size() == 8; }, 10000));
        QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("connectAllButton")), Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return dashboard->laneGrid()->lanes().size() == 8; }, 15000));
        range::LaneManager& lanes = controller->lanes();
        QVERIFY(test::waitUntil([&] { return lanes.getConnectedLanes().size() == 8; }, 15000));

        // Quick Start, at this window size the matrix: one player, AR 10m and 60 shots on every lane,
        // started in sighting.
        QTest::mouseClick(
            bar->findChild<QPushButton*>(QStringLiteral("quickStartAllButton")), Qt::LeftButton);
        range::QuickStartMatrix* matrix = nullptr;
        QVERIFY(test::waitUntil([&] {
            matrix = window.findChild<range::QuickStartMatrix*>();
            return matrix && !matrix->isLoading() && !matrix->players().isEmpty();
        }));
        for (int lane : matrix->model().laneNumbers()) {
            matrix->choosePlayer(lane, matrix->players().first());
            matrix->chooseEvent(lane, training::EventType::airRifle10m);
            matrix->chooseSessionType(lane, range::SessionType::match60);
        }
        QTest::mouseClick(matrix->findChild<QPushButton*>(QStringLiteral("matrixStart")), Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return lanes.getActiveLanes().size() == 8; }, 15000));
        for (const range::LaneState& lane : lanes.allLanes()) {
            QCOMPARE(lane.phase, training::MatchPhase::sighting);
        }
        QCOMPARE(test::sqliteRead(
                     database, QStringLiteral("SELECT COUNT(*) FROM sessions WHERE status = 'in_progress'")),
            QStringLiteral("8"));
        // The lanes started together form one practice group, open until Stop All.
        QVERIFY(test::waitUntil([&] {
            return test::sqliteRead(database,
                       QStringLiteral("SELECT COUNT(*) FROM practice_session_group WHERE endTime IS NULL"))
                == QStringLiteral("1");
        }));

        // Each target's shot appears on its own card.
        for (test::FakeTarget& target : fakes.targets) {
            target.sendShot(0.5, -0.5);
        }
        QVERIFY(test::waitUntil([&] {
            for (int lane = 1; lane <= 8; ++lane) {
                range::LaneCard* card = dashboard->laneGrid()->card(lane);
                if (card == nullptr || card->progressText() != QStringLiteral("1 shots")) {
                    return false;
                }
            }
            return true;
        }));

        // "Stop All": every target gets its stop and every lane's training record is completed.
        for (test::FakeTarget& target : fakes.targets) {
            target.clearReceived();
        }
        QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("stopAllButton")), Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return test::completedTrainingSessions(database) == 8; }, 15000));
        for (test::FakeTarget& target : fakes.targets) {
            QVERIFY(target.countReceived(QStringLiteral("{\"STOP\":1}")) >= 1);
        }
        QVERIFY(lanes.getActiveLanes().isEmpty());
        QVERIFY(test::waitUntil([&] {
            return test::sqliteRead(database,
                       QStringLiteral(
                           "SELECT COUNT(*) FROM practice_session_group WHERE endTime IS NOT NULL"))
                == QStringLiteral("1");
        }));
        controller.reset();
    }
};

TARVEX_TEST_MAIN(TstRangeSetupFromStart)
} // namespace tst_range_setup_from_start
#include "tst_range_setup_from_start.moc"
