#include "range/dashboard/ui/connection_health_strip.h"
#include "range/dashboard/ui/dashboard_operations.h"
#include "range/dashboard/ui/range_dashboard_screen.h"
#include "range/dashboard/ui/tests/operations_dashboard_rig.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "tests/support/app_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;
using tarvex::test::waitUntil;

class tst_ConnectionHealthStrip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sumsUpTheLinksAndClearsTheLog()
    {
        range::test::OperationsDashboardRig rig;
        range::test::DisplayLinkFixture& f = rig.f;
        for (int lane = 1; lane <= 12; ++lane) {
            f.lanes.addOrUpdateLane(lane);
            f.lanes.setLaneConnected(lane, lane != 3 && lane != 7);
        }
        rig.open();
        shell::Navigator& navigator = rig.navigator;
        RangeDashboardScreen* screen = rig.screen;
        ConnectionHealthStrip* strip = screen->operations()->healthStrip();
        QVERIFY(strip != nullptr);
        QVERIFY(waitUntil([&] { return strip->isVisible(); }));
        QCOMPARE(strip->statusText(), QStringLiteral("10/12 Connected"));
        QVERIFY(!strip->isTappable());
        QTest::mouseClick(strip, Qt::LeftButton);
        QVERIFY(tarvex::test::openOverlay(navigator) == nullptr);

        f.health.logDisconnect(7, std::nullopt, -71, std::nullopt, true);
        f.health.logDisconnect(3, std::nullopt, std::nullopt, std::nullopt, false);
        QCOMPARE(strip->statusText(), QStringLiteral("10/12 Connected — Lanes 3, 7 DOWN"));
        QVERIFY(strip->isTappable());
        QTest::mouseClick(strip, Qt::LeftButton);
        shell::ModalOverlay* log = nullptr;
        QVERIFY(waitUntil([&] { return (log = tarvex::test::openOverlay(navigator)) != nullptr; }));
        const QList<QLabel*> chips = log->findChildren<QLabel*>(QStringLiteral("problemLaneChip"));
        QCOMPARE(chips.size(), 2);
        QVERIFY(chips[0]->property("downNow").toBool());
        QCOMPARE(log->findChildren<QWidget*>(QStringLiteral("connectionLogRow")).size(), 2);
        const QList<QLabel*> details = log->findChildren<QLabel*>(QStringLiteral("connectionLogDetail"));
        // Newest first: lane 3 without a signal figure, then lane 7.
        QCOMPARE(details[0]->text(), QString());
        QCOMPARE(details[1]->text(), QStringLiteral("RSSI: -71 dBm (session active)"));

        // The open log follows the service.
        f.health.logReconnect(3);
        QVERIFY(waitUntil(
            [&] { return log->findChildren<QWidget*>(QStringLiteral("connectionLogRow")).size() == 3; }));

        log->findChild<QPushButton*>(QStringLiteral("connectionLogClear"))->click();
        QVERIFY(waitUntil([&] { return tarvex::test::openOverlay(navigator) == nullptr; }));
        QVERIFY(f.health.events().isEmpty());
        QVERIFY(f.health.downSince().isEmpty());
        QVERIFY(f.health.disconnectCount().isEmpty());
        QCOMPARE(strip->statusText(), QStringLiteral("10/12 Connected"));
        QVERIFY(!strip->isTappable());

        // A falling signal on one lane, 25 samples down by 1 dBm each.
        f.lanes.setLaneConnected(3, true);
        f.lanes.setLaneConnected(7, true);
        QList<int> falling;
        for (int i = 0; i < 25; ++i) {
            falling << -50 - i;
        }
        f.health.rssiSamples()[5] = falling;
        strip->refresh();
        QCOMPARE(strip->statusText(), QStringLiteral("12/12 Connected — Lane 5 signal weak"));
        QTest::mouseClick(strip, Qt::LeftButton);
        tarvex::test::spinFor(30);
        QVERIFY(tarvex::test::openOverlay(navigator) == nullptr);
    }
};

TARVEX_TEST_MAIN(tst_ConnectionHealthStrip)
#include "tst_connection_health_strip.moc"
