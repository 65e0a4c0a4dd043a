/*
 * Checks the strip that sums up lane connections on the operations dashboard, driven through a rig
 * that holds the real screen and its data. Lanes are set first, the rig is opened, then
 * disconnects and reconnects are logged and the strip's text, sign and tap behaviour are read
 * back. Two sources feed the strip: the lane store gives the connected figure, the health log
 * gives the lanes named as down and makes the strip tappable. One test covers the drops sign, the
 * other follows the log from empty to cleared.
 */
#include "range/dashboard/ui/connection_health_strip.h"
#include "range/dashboard/ui/dashboard_operations.h"
#include "range/dashboard/ui/range_dashboard_screen.h"
#include "range/dashboard/ui/tests/operations_dashboard_rig.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "tests/support/app_window.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;
using tarvex::test::waitUntil;

class tst_ConnectionHealthStrip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this with the test of the same name by the _data suffix and runs that test
    // once per row.
    void theDropsCountCarriesTheKitsBrokenLink_data()
    {
        QTest::addColumn<bool>("stillDown");
        QTest::addColumn<QColor>("ink");
        QTest::newRow("dropped and back") << false << QColor(0xD2, 0x99, 0x22);
        QTest::newRow("down now") << true << QColor(0xF8, 0x51, 0x49);
    }

    void theDropsCountCarriesTheKitsBrokenLink()
    {
        QFETCH(bool, stillDown);
        QFETCH(QColor, ink);
        range::test::OperationsDashboardRig rig;
        range::test::DisplayLinkFixture& f = rig.f;
        for (int lane = 1; lane <= 4; ++lane) {
            f.lanes.addOrUpdateLane(lane);
            f.lanes.setLaneConnected(lane, true);
        }
        rig.open();
        ConnectionHealthStrip* strip = rig.screen->operations()->healthStrip();
        QVERIFY(waitUntil([&] { return strip->isVisible(); }));
        auto* sign = strip->findChild<QLabel*>(QStringLiteral("connectionHealthDropsSign"));
        auto* count = strip->findChild<QLabel*>(QStringLiteral("connectionHealthDrops"));
        QVERIFY(sign != nullptr && count != nullptr);
        // isVisibleTo asks whether the sign would show if the strip did, so a pass means the sign
        // itself is hidden while nothing has dropped.
        QVERIFY(!sign->isVisibleTo(strip));

        f.health.logDisconnect(2, std::nullopt, std::nullopt, std::nullopt, false);
        if (!stillDown) {
            f.health.logReconnect(2);
        } else {
            f.lanes.setLaneConnected(2, false);
        }
        // Tappable is the signal that the logged drop has reached the strip; the sign and count
        // are read only after it.
        QVERIFY(waitUntil([&] { return strip->isTappable(); }));
        QVERIFY(sign->isVisibleTo(strip));
        // Both rows expect 1: a reconnect changes the ink but does not take the drop off the
        // count.
        QCOMPARE(count->text(), QStringLiteral("1 ›"));
        QCOMPARE(sign->property("kitSign").toInt(), int(shell::KitIcon::linkOff));
        // Compared pixel by pixel, so glyph, ink and the 14 px size must all match.
        QCOMPARE(sign->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::linkOff, ink, 14).pixmap(14, 14).toImage());
        // Measured as the window draws it, the strip's tinted face behind the sign included.
        QWidget* window = sign->window();
        const QRect area(sign->mapTo(window, QPoint(0, 0)), sign->size());
        const double contrast = tarvex::test::pictureContrastWithin(
            window->grab(area).toImage(), QRect(QPoint(0, 0), area.size()));
        QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
        QVERIFY2(tarvex::test::shownPictureCharacters(*strip).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*strip).join(QLatin1Char('|'))));
    }

    void sumsUpTheLinksAndClearsTheLog()
    {
        range::test::OperationsDashboardRig rig;
        range::test::DisplayLinkFixture& f = rig.f;
        for (int lane = 1; lane <= 12; ++lane) {
            f.lanes.addOrUpdateLane(lane);
            // Lanes 3 and 7 start unconnected, which gives 10 of 12.
            f.lanes.setLaneConnected(lane, lane != 3 && lane != 7);
        }
        rig.open();
        shell::Navigator& navigator = rig.navigator;
        RangeDashboardScreen* screen = rig.screen;
        ConnectionHealthStrip* strip = screen->operations()->healthStrip();
        QVERIFY(strip != nullptr);
        QVERIFY(waitUntil([&] { return strip->isVisible(); }));
        QCOMPARE(strip->statusText(), QStringLiteral("10/12 Connected"));
        // Two lanes are unconnected, yet no drop has been logged, so there is nothing to open and
        // the click below must do nothing.
        QVERIFY(!strip->isTappable());
        QTest::mouseClick(strip, Qt::LeftButton);
        QVERIFY(tarvex::test::openOverlay(navigator) == nullptr);

        // Lane 7 is logged before lane 3 on purpose: the strip must list them by number, the log
        // by time. The -71 and the closing true come back in the detail text as the signal figure
        // and "session active".
        f.health.logDisconnect(7, std::nullopt, -71, std::nullopt, true);
        f.health.logDisconnect(3, std::nullopt, std::nullopt, std::nullopt, false);
        QCOMPARE(strip->statusText(), QStringLiteral("10/12 Connected — Lanes 3, 7 DOWN"));
        QVERIFY(strip->isTappable());
        QTest::mouseClick(strip, Qt::LeftButton);
        shell::ModalOverlay* log = nullptr;
        QVERIFY(waitUntil([&] { return (log = tarvex::test::openOverlay(navigator)) != nullptr; }));
        const QList<QLabel*> chips = log->findChildren<QLabel*>(QStringLiteral("problemLaneChip"));
        // A failed QCOMPARE leaves the test here, so the indexing below never runs on a shorter
        // list.
        QCOMPARE(chips.size(), 2);
        QVERIFY(chips[0]->property("downNow").toBool());
        QCOMPARE(log->findChildren<QWidget*>(QStringLiteral("connectionLogRow")).size(), 2);
        const QList<QLabel*> details = log->findChildren<QLabel*>(QStringLiteral("connectionLogDetail"));
        // Newest first: lane 3 without a signal figure, then lane 7.
        QCOMPARE(details[0]->text(), QString());
        QCOMPARE(details[1]->text(), QStringLiteral("RSSI: -71 dBm (session active)"));

        // The open log follows the service.
        f.health.logReconnect(3);
        // Two disconnects and one reconnect make three rows; a reconnect adds its own row and
        // replaces none.
        QVERIFY(waitUntil(
            [&] { return log->findChildren<QWidget*>(QStringLiteral("connectionLogRow")).size() == 3; }));

        log->findChild<QPushButton*>(QStringLiteral("connectionLogClear"))->click();
        QVERIFY(waitUntil([&] { return tarvex::test::openOverlay(navigator) == nullptr; }));
        QVERIFY(f.health.events().isEmpty());
        QVERIFY(f.health.downSince().isEmpty());
        QVERIFY(f.health.disconnectCount().isEmpty());
        // Clearing drops the lane names but not the 10/12, since lanes 3 and 7 are still
        // unconnected in the lane store.
        QCOMPARE(strip->statusText(), QStringLiteral("10/12 Connected"));
        QVERIFY(!strip->isTappable());

        // A falling signal on one lane, 25 samples down by 1 dBm each.
        f.lanes.setLaneConnected(3, true);
        f.lanes.setLaneConnected(7, true);
        QList<int> falling;
        // Runs from -50 down to -74.
        for (int i = 0; i < 25; ++i) {
            falling << -50 - i;
        }
        f.health.rssiSamples()[5] = falling;
        // The samples were written straight into the container, so the strip is told to read them
        // before its text is checked.
        strip->refresh();
        QCOMPARE(strip->statusText(), QStringLiteral("12/12 Connected — Lane 5 signal weak"));
        QTest::mouseClick(strip, Qt::LeftButton);
        // An overlay that must not appear cannot be waited for, so the event loop gets 30 ms in
        // which a wrong one could open.
        tarvex::test::spinFor(30);
        QVERIFY(tarvex::test::openOverlay(navigator) == nullptr);
    }
};

TARVEX_TEST_MAIN(tst_ConnectionHealthStrip)
#include "tst_connection_health_strip.moc"
