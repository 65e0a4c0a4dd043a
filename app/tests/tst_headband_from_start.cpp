#include "biometrics/band/velorin_band_service.h"
#include "biometrics/ui/headband_panel.h"
#include "biometrics/ui/headband_scan_dialog.h"
#include "platform/ble/simulated_band.h"
#include "platform/preference_store.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/solo_service_hooks.h"
#include "solo_trainer_app.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QLabel>

#include "tests/support/test_runner.h"


// The headband from the start screen, on the simulated band the deployment setting chooses.
class tst_HeadbandFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { tarvex::test::endSoloTrainerApp(); }

    void aShooterPairsTheBandFromTheSoloScreen()
    {
        QCOMPARE(qEnvironmentVariable("TARVEX_HEADBAND"), QStringLiteral("simulated"));
        tarvex::test::SoloTrainerApp app;
        tarvex::shell::MatchSelectorScreen* home = app.openSoloHome();
        QVERIFY(home);
        QVERIFY(app.chooseInModeDialog(*home, tarvex::training::MatchMode::match60, QStringLiteral("matchModeDialogStart")));
        tarvex::solo::HomeScreen* solo = app.soloScreen();
        QVERIFY(solo);

        auto band = tarvex::shell::ServiceLocator::instance().lookup<tarvex::biometrics::VelorinBandService>();
        auto* simulated = dynamic_cast<tarvex::ble::SimulatedBandCentral*>(&band->central());
        QVERIFY(simulated);
        QWidget* control = solo->findChild<QWidget*>(QStringLiteral("headbandControl"));
        QVERIFY(control);
        auto* status = control->findChild<tarvex::biometrics::HoldButton*>();
        QVERIFY(status && status->isVisible());
        QCOMPARE(status->text(), QStringLiteral("SCAN"));
        QTest::mouseClick(status, Qt::LeftButton);

        tarvex::biometrics::HeadbandScanDialog* dialog = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] { return (dialog = app.shown().findChild<tarvex::biometrics::HeadbandScanDialog*>()) != nullptr; }));
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("headbandScanningText"))->text(),
            QStringLiteral("Scanning for Velorin devices..."));
        QPushButton* connect = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] { return (connect = dialog->findChild<QPushButton*>(QStringLiteral("headbandConnect_0"))) != nullptr; }));
        auto* bars = dialog->findChild<tarvex::biometrics::SignalBars*>(QStringLiteral("headbandBandSignal"));
        QCOMPARE(bars->bars(), 4);
        QCOMPARE(bars->colour(), QColor(0x4C, 0xAF, 0x50));
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("headbandBandRssi"))->text(), QStringLiteral("-50 dBm"));
        QTest::mouseClick(connect, Qt::LeftButton);

        QVERIFY(tarvex::test::waitUntil([&] { return band->isBandConnected(); }, 5000));
        QVERIFY(tarvex::test::waitUntil([&] { return status->objectName() == QStringLiteral("headbandConnectedView"); }));
        QVERIFY(tarvex::test::waitUntil([&] { return status->text().contains(QStringLiteral("%  👁 ")); }));
        QCOMPARE(simulated->controlWrites(), QStringList({ QStringLiteral("CH1_ON"), QStringLiteral("CH2_ON") }));
        const tarvex::PreferenceStore preferences;
        QCOMPARE(preferences.getString(QStringLiteral("vl_last_device_id")), simulated->options().id);
        QCOMPARE(preferences.getString(QStringLiteral("vl_last_device_name")), simulated->options().name);
        QCOMPARE(solo->controller().serviceHooks().headbandConnected(), true);
    }
};

TARVEX_TEST_MAIN(tst_HeadbandFromStart)
#include "tst_headband_from_start.moc"
