#include "desk_registers.h"
#include "practice_range_dashboard.h"

#include "shell/service_locator.h"
#include "shell/ui/snack_bar_messenger.h"
#include "target/network_scan.h"
#include "tests/support/log_capture.h"

#include <QPushButton>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_available_targets_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;

class TstAvailableTargetsFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::PracticeRangeRun::end(); }

    // A target that stops answering after it was found stays among the available targets with its
    // old data, as the scan keeps a known device that is silent now. "Connect All" connects the
    // others and counts them; the silent one's own CONNECT says it failed, naming the target.
    void aTargetThatStopsAnsweringStaysListedAndItsConnectSaysItFailed()
    {
        test::PracticeRangeRun run;
        range::RangeDashboardScreen* dashboard = run.openDashboardListingTargets();
        QVERIFY(dashboard != nullptr);
        range::TargetControlsBar* bar = dashboard->targetControlsBar();
        const QString silent = QStringLiteral("127.0.0.9");
        QVERIFY(test::availableTargetAt(bar, silent) != nullptr);

        // Lane 8's target goes away: nothing listens on its address any more.
        run.fakes->targets.pop_back();
        auto scan = tarvex::test::registry().lookup<target::NetworkScan>();
        QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("scanButton")), Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return scan->isScanning(); }));
        QVERIFY(test::waitUntil([&] { return !scan->isScanning(); }, 20000));
        test::spinFor(200);
        QCOMPARE(bar->targetCards().size(), 8);
        QVERIFY(test::availableTargetAt(bar, silent) != nullptr);

        test::LogCapture log;
        shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(dashboard);
        QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("connectAllButton")), Qt::LeftButton);
        range::LaneManager& lanes = range::runningControllerService()->lanes();
        QVERIFY(test::waitUntil([&] { return messenger->currentText() == QStringLiteral("Connected to 7 targets"); },
            15000));
        QCOMPARE(lanes.getConnectedLanes().size(), qsizetype(7));
        QVERIFY(log.contains(QStringLiteral("[ControllerService] Failed to connect to ") + silent));

        // Its CONNECT comes back once the bulk connect is over.
        QVERIFY(test::waitUntil([&] {
            range::TargetCard* card = test::availableTargetAt(bar, silent);
            return card != nullptr && card->connectButton()->isEnabled() && card->connectButton()->isVisible();
        }));
        QTest::mouseClick(test::availableTargetAt(bar, silent)->connectButton(), Qt::LeftButton);
        QVERIFY(test::waitUntil(
            [&] { return messenger->currentText() == QStringLiteral("Failed to connect to ") + silent; }, 15000));
        QCOMPARE(lanes.getConnectedLanes().size(), qsizetype(7));
    }
};

TARVEX_TEST_MAIN(TstAvailableTargetsFromStart)
} // namespace tst_available_targets_from_start
#include "tst_available_targets_from_start.moc"
