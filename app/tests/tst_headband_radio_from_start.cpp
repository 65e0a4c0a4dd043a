/*
 * Follows a scan that cannot find a radio from the click on the solo screen to the closed dialog.
 * The outcome is checked in three places that must agree: the dialog's empty view, the log and the
 * text of the status button. The log capture has to exist before the click, since the scan writes
 * its message while it runs.
 */
#include "biometrics/ui/headband_panel.h"
#include "biometrics/ui/headband_scan_dialog.h"
#include "solo/screen/home_screen_controller.h"
#include "solo_trainer_app.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QLabel>

#include "tests/support/test_runner.h"

namespace tst_headband_radio_from_start
{


// The headband from the start screen on this machine's own radio, which a confined run never uses.
class tst_HeadbandRadioFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { tarvex::test::endSoloTrainerApp(); }

    void aScanWithoutARadioEndsInTheEmptyView()
    {
        // An unset variable counts as empty too. With the simulated band chosen, the scan would
        // find a device and never reach the empty view.
        QVERIFY(qEnvironmentVariable("TARVEX_HEADBAND").isEmpty());
        tarvex::test::SoloTrainerApp app;
        tarvex::players::ui::MatchSelectorScreen* home = app.openSoloHome();
        QVERIFY(home);
        QVERIFY(app.chooseInModeDialog(*home, tarvex::training::MatchMode::practice, QStringLiteral("matchModeDialogStart")));
        tarvex::solo::HomeScreen* solo = app.soloScreen();
        QVERIFY(solo);
        tarvex::test::LogCapture log;
        auto* status = solo->findChild<QWidget*>(QStringLiteral("headbandControl"))->findChild<tarvex::biometrics::HoldButton*>();
        QTest::mouseClick(status, Qt::LeftButton);
        tarvex::biometrics::HeadbandScanDialog* dialog = nullptr;
        QVERIFY(tarvex::test::waitUntil([&] { return (dialog = app.shown().findChild<tarvex::biometrics::HeadbandScanDialog*>()) != nullptr; }));
        QLabel* emptyTitle = nullptr;
        // The title is created only when the scan has ended without a device, so its appearance
        // also marks the moment from which the log and the button can be checked.
        QVERIFY(tarvex::test::waitUntil([&] { return (emptyTitle = dialog->findChild<QLabel*>(QStringLiteral("headbandEmptyTitle"))) != nullptr; }));
        QCOMPARE(emptyTitle->text(), QStringLiteral("No Velorin devices found"));
        QVERIFY(log.contains(QStringLiteral("Velorin: Bluetooth not supported on this device")));
        QCOMPARE(status->text(), QStringLiteral("ERROR"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("headbandCancel")), Qt::LeftButton);
        // Either outcome counts as closed, because a dialog can be hidden first and deleted later.
        // It is looked up afresh at each poll, since the earlier pointer may no longer be valid
        // after the cancel.
        QVERIFY(tarvex::test::waitUntil([&] { return app.shown().findChild<tarvex::biometrics::HeadbandScanDialog*>() == nullptr
                                              || !app.shown().findChild<tarvex::biometrics::HeadbandScanDialog*>()->isVisible(); }));
    }
};

TARVEX_TEST_MAIN(tst_HeadbandRadioFromStart)
} // namespace tst_headband_radio_from_start
#include "tst_headband_radio_from_start.moc"
