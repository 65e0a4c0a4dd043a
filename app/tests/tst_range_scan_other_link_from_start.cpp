#include "desk_registers.h"
#include "practice_range_dashboard.h"

#include "shell/service_locator.h"
#include "target/network_scan.h"
#include "tests/support/log_capture.h"

#include <QPushButton>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_range_scan_other_link_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;

class TstRangeScanOtherLinkFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::PracticeRangeRun::end(); }

    // Lane 1's target is on two links: the controller dialled its first address, and the target
    // reports its Wi-Fi address as well. A scan while the lane is connected must not probe that
    // other address: it would open a second connection to a target in use. Nor may the dashboard
    // list the same target a second time, free to be put on another lane, when that link answers
    // the scan's discovery broadcast.
    void aConnectedTargetIsNotFoundAgainOnItsOtherLink()
    {
        test::PracticeRangeRun run;
        range::RangeDashboardScreen* dashboard = run.openDashboardListingTargets();
        QVERIFY(dashboard != nullptr);
        range::TargetControlsBar* bar = dashboard->targetControlsBar();
        QCOMPARE(bar->targetCards().size(), 8);

        const QString otherLink = QStringLiteral("127.0.0.10");
        test::FakeTarget& lane1 = test::laneTarget(*run.fakes, 1);
        Json echo = test::FakeTarget::defaultEchoReply();
        echo["NAME"] = "Lane 01";
        echo["STA_IP"] = otherLink.toStdString();
        echo["STA_CONNECTED"] = 1;
        lane1.setEchoReply(echo);
        test::FakeTarget sameTarget;
        sameTarget.setEchoReply(echo);
        QVERIFY(sameTarget.listen(lane1.port(), otherLink));
        // It answers discovery there as well: the scan hears of it without probing it.
        QVERIFY(sameTarget.listenForDiscovery(lane1.discoveryPort(), otherLink));

        QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("connectAllButton")), Qt::LeftButton);
        range::LaneManager& lanes = range::runningControllerService()->lanes();
        QVERIFY(test::waitUntil([&] { return lanes.getConnectedLanes().size() == 8; }, 15000));

        test::LogCapture log;
        auto scan = tarvex::test::registry().lookup<target::NetworkScan>();
        QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("scanButton")), Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return scan->isScanning(); }));
        QVERIFY(test::waitUntil([&] { return !scan->isScanning(); }, 20000));
        // The scan has come to the other link once it skipped it or reached it; one an earlier
        // broadcast found is a known device, skipped as the target in use it is, and not swept.
        QVERIFY(test::waitUntil([&] {
            return log.contains(QStringLiteral("[NetworkScan] Skipping protected ip ") + otherLink)
                || log.contains(QStringLiteral("[NetworkScan] Skipping live target ") + otherLink)
                || log.contains(QStringLiteral("[NetworkScan] TCP range scan found device at: ") + otherLink);
        }));
        test::spinFor(300);
        QCOMPARE(sameTarget.connectionCount(), 0);
        // Every target found is on its lane: none is left to offer, the other link least of all.
        QVERIFY(test::availableTargetAt(bar, otherLink) == nullptr);
        QVERIFY(bar->targetCards().isEmpty());
    }
};

TARVEX_TEST_MAIN(TstRangeScanOtherLinkFromStart)
} // namespace tst_range_scan_other_link_from_start
#include "tst_range_scan_other_link_from_start.moc"
