#include "app_main.h"
#include "players/ui/player_picker_panel.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/dashboard/ui/dashboard_app_bar.h"
#include "range/dashboard/ui/range_dashboard_screen.h"
#include "range/registry/range_registry.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/ui/app_root.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/range_use_card.h"
#include "shell/ui/range_use_chooser.h"
#include "shell/ui/role_screens.h"
#include "shell/ui/snack_bar_messenger.h"
#include "target/network_scan.h"
#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::shell;

class TstRangeDashboardFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        roleScreens().rangeDashboard = {};
        ServiceLocator::instance().reset();
        CloudBackend::resetForTests();
    }

    void practiceOpensTheDashboardAndHomeLeavesTheRangeSession()
    {
        test::TestHome appHome;
        test::AppWindow app;
        QMainWindow& window = app.window;
        channel::HostInterface& host = app.host;
        range::registerRangeDashboard();
        AppRoot* root = QCoro::waitFor(runApplication(host));
        QVERIFY(root != nullptr);
        Navigator* nav = root->navigator();
        QVERIFY(test::waitUntil(
            [&] { return qobject_cast<ModeSelectionScreen*>(nav->top()) != nullptr; }, 15000));

        // The range-use chooser, as the controller set-up leaves it.
        nav->replace(new RangeUseChooser);
        RangeUseChooser* chooser = nullptr;
        QVERIFY(test::waitUntil(
            [&] { return (chooser = qobject_cast<RangeUseChooser*>(nav->top())) != nullptr; }));
        chooser->cards().first()->activate();
        range::RangeDashboardScreen* dashboard = nullptr;
        QVERIFY(test::waitUntil(
            [&] { return (dashboard = qobject_cast<range::RangeDashboardScreen*>(nav->top())) != nullptr; }));
        QElapsedTimer sinceOpening;
        sinceOpening.start();
        QVERIFY(range::runningControllerService() != nullptr);
        QCOMPARE(dashboard->appBar()->title(), QStringLiteral("10M RANGE DASHBOARD"));
        QVERIFY(dashboard->emptyState()->isVisible());

        // The Players overlay: assigning needs a selected lane first.
        auto* players
            = qobject_cast<QToolButton*>(dashboard->appBar()->control(range::AppBarControl::players));
        QTest::mouseClick(players, Qt::LeftButton);
        QVERIFY(dashboard->playersOverlay() != nullptr);
        QVERIFY(players->isChecked());
        QVERIFY(test::waitUntil([&] { return !dashboard->playersOverlay()->allPlayers().isEmpty(); }));
        dashboard->playersOverlay()->openPlayerSheet(dashboard->playersOverlay()->allPlayers().first());
        QPushButton* assign = nullptr;
        QVERIFY(test::waitUntil([&] {
            assign = window.findChild<QPushButton*>(QStringLiteral("pickerAssign"));
            return assign && assign->isVisible();
        }));
        QTest::mouseClick(assign, Qt::LeftButton);
        QVERIFY(test::waitUntil([&] {
            return SnackBarMessenger::of(dashboard)->currentText()
                == QStringLiteral("Select a lane first to assign this player");
        }));
        QVERIFY(dashboard->presenter().showPlayersPanel());
        QTest::mouseClick(players, Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return dashboard->playersOverlay() == nullptr; }));

        QTest::mouseClick(dashboard->appBar()->homeButton(), Qt::LeftButton);
        QPushButton* home = nullptr;
        QVERIFY(test::waitUntil([&] {
            home = window.findChild<QPushButton*>(QStringLiteral("homeConfirm"));
            return home && home->isVisible();
        }));
        QTest::mouseClick(home, Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return qobject_cast<RangeUseChooser*>(nav->top()) != nullptr; }));
        QVERIFY(test::waitUntil([] { return range::runningControllerService() == nullptr; }));
        // The dashboard's opening scan runs on the process-wide scanner and hands its list over
        // a fixed time after it began; let that pass before the process ends, so no scan is left
        // waiting.
        QVERIFY(test::waitUntil([] { return !target::NetworkScan::instance().isScanning(); }, 20000));
        const qint64 resultDelayMs = target::NetworkScanTiming {}.resultDelayMs;
        test::spinFor(int(std::max<qint64>(0, resultDelayMs + 200 - sinceOpening.elapsed())));
    }
};

TARVEX_TEST_MAIN(TstRangeDashboardFromStart)
#include "tst_range_dashboard_from_start.moc"
