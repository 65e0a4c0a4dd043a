/*
 * Checks the headband chip and the lane panel against a real hub fed with JSON messages. Each test
 * makes its own hub, sends samples or pairing states for a lane, and reads the widgets back by
 * object name, pixmap or row text. The hub announces live samples with a delay, so the tests
 * either call refresh() directly or wait for the panel to follow.
 */
#include "range/display_link/lane_biometrics_hub.h"
#include "range/display_link/ui/lane_biometrics_panel.h"
#include "range/display_link/ui/lane_headband_chip.h"
#include "shell/ui/icon_kit.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_runner.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace tarvex;
using namespace tarvex::range;

namespace
{

// One full sample in which the tests vary only the lane, battery, ECG quality and EMG switch. The
// fractions round both ways: 71.6 shows as 72, 12.4 as 12 and 64.6 as 65.
Json liveMessage(int lane, int battery, double ecgQ, bool emg = false)
{
    return Json { { "type", "lane_biometrics" }, { "lane", lane }, { "device", "Velrin-3" }, { "sent_at", 1 }, { "focus", 71.6 },
        { "distraction", 12.4 }, { "blinks", 4 }, { "battery", battery }, { "ecg_on", true }, { "bpm", 64.6 }, { "ecg_q", ecgQ },
        { "hrv_ready", false }, { "emg_on", emg }, { "emg_env", 3.25 }, { "emg_q", 0.9 } };
}

} // namespace

class tst_LaneHeadbandViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Levels 19 and 20 lie on either side of the battery bound and -1 stands for unknown.
    // Qualities 0.9 and 0.3 lie on either side of the 0.4 that the heart rate needs.
    void theChipFollowsTheLane_data()
    {
        QTest::addColumn<int>("battery");
        QTest::addColumn<double>("ecgQ");
        QTest::addColumn<bool>("alert");
        QTest::addColumn<QString>("heart");
        QTest::newRow("battery 19") << 19 << 0.9 << true << QStringLiteral("65");
        QTest::newRow("battery 20") << 20 << 0.9 << false << QStringLiteral("65");
        QTest::newRow("battery unknown") << -1 << 0.3 << false << QStringLiteral("--");
    }

    void theChipFollowsTheLane()
    {
        QFETCH(int, battery);
        QFETCH(double, ecgQ);
        QFETCH(bool, alert);
        QFETCH(QString, heart);
        LaneBiometricsHub hub;
        QWidget card;
        LaneHeadbandChip chip(hub, 3, &card);
        // The hub has nothing for the lane yet, so the refresh in the constructor has hidden the
        // chip.
        QVERIFY(chip.isHidden());
        hub.onLaneBiometrics(liveMessage(3, battery, ecgQ));
        // Called directly instead of waiting for the hub's delayed announcement.
        chip.refresh();
        QVERIFY(!chip.isHidden());
        QVERIFY(chip.findChild<QWidget*>(QStringLiteral("vl_chip_3")));
        QCOMPARE(chip.objectName(), QStringLiteral("vl_chip_opacity_3"));
        QCOMPARE(chip.findChild<QLabel*>(QStringLiteral("vl_chip_focus_3"))->text(), QStringLiteral("72%"));
        // The brain and battery signs are painted in the chip's cyan and orange.
        QCOMPARE(chip.findChild<QLabel*>(QStringLiteral("vl_chip_focus_sign_3"))->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::psychology, QColor(0x18, 0xFF, 0xFF), 16)
                .pixmap(16, 16)
                .toImage());
        QCOMPARE(chip.findChild<QLabel*>(QStringLiteral("vl_chip_battery_3"))->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::batteryLow, QColor(0xFF, 0xAB, 0x40), 15)
                .pixmap(15, 15)
                .toImage());
        QCOMPARE(chip.findChild<QLabel*>(QStringLiteral("vl_chip_heart_3"))->text(), heart);
        // The heart before the rate is the kit's, red while the rate is trusted and grey while not.
        QCOMPARE(chip.findChild<QLabel*>(QStringLiteral("vl_chip_heart_sign_3"))->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::heart,
                heart == QStringLiteral("--") ? QColor(0x75, 0x75, 0x75) : QColor(0xFF, 0x52, 0x52), 13)
                .pixmap(13, 13)
                .toImage());
        QVERIFY2(tarvex::test::shownPictureCharacters(chip).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(chip).join(QLatin1Char('|'))));
        // The card is never shown here; this works because the chip asks whether the sign is
        // hidden, not whether it is on screen.
        QCOMPARE(chip.batteryAlertShown(), alert);
        QVERIFY(!chip.dimmed());
        hub.dispose();
    }

    void aSilentLaneIsDimmedAtTheNextRedraw()
    {
        LaneBiometricsHub hub;
        LaneHeadbandChip chip(hub, 3);
        // The second argument dates the sample 7 seconds back, past the chip's 6 second limit, so
        // no real waiting is needed.
        hub.onLaneBiometrics(liveMessage(3, 80, 0.9), QDateTime::currentDateTime().addSecs(-7));
        chip.refresh();
        QVERIFY(chip.dimmed());
        // The effect hangs on the inner row, so the lookup goes through that row and not the chip
        // itself.
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(chip.findChild<QWidget*>(QStringLiteral("vl_chip_3"))->graphicsEffect());
        QCOMPARE(effect->opacity(), 0.4);
        // A new sample with the present time lifts the dimming.
        hub.onLaneBiometrics(liveMessage(3, 80, 0.9));
        chip.refresh();
        QVERIFY(!chip.dimmed());
        // No refresh() follows: the check passes only if a pairing message makes the hub announce
        // its change within the call. The sample is fresh, so the dimming comes from the pairing
        // state alone.
        hub.onLaneBiometricPairing(Json { { "lane", 3 }, { "state", "disconnected" } });
        QVERIFY(chip.dimmed());
        hub.dispose();
    }

    void thePanelListsTheLanesValues()
    {
        LaneBiometricsHub hub;
        bool closed = false;
        // Lane 4 gets no data in this test, so this panel shows the notice in place of rows.
        LaneBiometricsPanel empty(hub, 4, std::nullopt, [&] { closed = true; });
        QCOMPARE(empty.rowTexts(), QStringList({ QStringLiteral("No biometric data for this lane.") }));
        QCOMPARE(empty.titleText(), QStringLiteral("Lane 4"));
        QVERIFY(!empty.findChild<QLabel*>(QStringLiteral("laneBiometricsSign"))->pixmap().isNull());
        empty.findChild<QWidget*>(QStringLiteral("laneBiometricsClose"))->metaObject();
        QTest::mouseClick(empty.findChild<QPushButton*>(QStringLiteral("laneBiometricsClose")), Qt::LeftButton);
        QVERIFY(closed);

        // Battery 19 and quality 0.3 with EMG on: the panel should give the heart rate as
        // calibrating, drop the HRV row and still show the EMG value.
        hub.onLaneBiometrics(liveMessage(3, 19, 0.3, true));
        hub.onLaneBiometricPairing(Json { { "lane", 3 }, { "state", "connected" } });
        // More windows are sent than are counted: of these 32, the row expected below reports 30.
        for (int i = 0; i < 32; ++i) {
            hub.onLaneBiometricWindow(Json { { "lane", 3 }, { "shot_ts", i } });
        }
        // An empty close callback is allowed, as this panel is never closed by its button.
        LaneBiometricsPanel panel(hub, 3, QStringLiteral("Anna Berg"), {});
        QCOMPARE(panel.titleText(), QStringLiteral("Lane 3 — Anna Berg"));
        QCOMPARE(panel.rowTexts(),
            QStringList({ "Focus: 72%", "Distraction: 12%", "Blinks: 4", "Heart rate: calibrating", "Trigger EMG: 3.3",
                "Device: Velrin-3", "Battery: 19%", "Pairing: connected", "Shot windows: 30" }));
        // Raising the quality to 0.9 turns the rate into a number and brings in the HRV row that
        // was missing above, without a new panel.
        hub.onLaneBiometrics(liveMessage(3, 50, 0.9));
        // Live values are announced at most every 250 ms.
        QVERIFY(QTest::qWaitFor([&] { return panel.rowTexts().contains(QStringLiteral("HRV: collecting beats")); }, 2000));
        hub.dispose();
    }
};

TARVEX_TEST_MAIN(tst_LaneHeadbandViews)
#include "tst_lane_headband_views.moc"
