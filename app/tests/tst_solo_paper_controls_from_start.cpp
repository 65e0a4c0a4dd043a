/*
 * Drives the paper controls of a connected practice against a fake target and checks both ends of
 * each change: the JSON line the target receives and the hardware preferences kept in the guest's
 * row. One application runs through all the stages in turn, so each stage starts from the drive
 * the one before it left. A slider drag comes first, then the birch drive, then a preset whose
 * save the database refuses, and last a change made with the link down. Commands and saves arrive
 * asynchronously, so nearly every result is polled with waitUntil().
 */
#include "solo_target_setup_app.h"

namespace tst_solo_paper_controls_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::test;

class TstSoloPaperControlsFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::endSoloTrainerApp(); }

    void thePaperControlsSendOnReleaseAndStoreThePlayersDrive()
    {
        SoloTrainerApp app;
        // The stored paper time is 0 with birch off, yet the dialog below opens at 250 ms: a
        // stored zero is not shown as zero.
        solo::HomeScreen* screen = startSyncedPractice(app, [](players::Player& guest) {
            shell::HardwarePreferences hardware;
            hardware.paperTime = 0;
            hardware.useBirchPaper = false;
            guest.hardwarePreferences = hardware.toColumn();
        });
        QVERIFY(screen != nullptr);
        QVERIFY(app.clickWhenShown(QStringLiteral("paperButton")));
        // The content is looked up by object name and cast without a type check, so the name must
        // belong to this dialog class. A null result stays null through the cast and is caught by
        // the next line.
        auto* dialog = static_cast<target::PaperControlsDialog*>(
            test::shownOverlayContent(app.shown(), QStringLiteral("paperControlsDialog")));
        QVERIFY(dialog != nullptr);
        auto* value = dialog->findChild<QLabel*>(QStringLiteral("paperValue"));
        QCOMPARE(value->text(), QStringLiteral("250 ms"));
        // The chosen drive's figure stands out in large bold type over the application's body text.
        const QFontInfo figure(value->font());
        const QFontInfo body(dialog->findChild<QPushButton*>(QStringLiteral("paperDone"))->font());
        // With body text of 14 px the figure must be at least 2 * 14 - 4 = 24 px high. QFontInfo
        // gives the font really in use, not the one asked for.
        QVERIFY2(figure.bold() && figure.pixelSize() >= 2 * body.pixelSize() - 4,
            qPrintable(QStringLiteral("%1 px over %2 px").arg(figure.pixelSize()).arg(body.pixelSize())));
        app.target.clearReceived();
        QSlider* slider = dialog->slider();
        // While the handle is held down the value passes 11 and settles on 12. The command may go
        // out only at the release, and 12 arrives as 300.
        slider->setSliderDown(true);
        slider->setValue(11);
        slider->setValue(12);
        slider->setSliderDown(false);
        QVERIFY(
            waitUntil([&] { return app.target.countReceived(QStringLiteral("{\"PAPER_TIME\":300}")) == 1; }));
        // The count above matches one exact line and would not notice a command sent for the 11.
        // Counting by key finds any further PAPER_TIME, whatever its value.
        QCOMPARE(app.target.receivedCommands(QStringLiteral("PAPER_TIME")).size(), 1);
        QVERIFY(waitUntil([] {
            const shell::HardwarePreferences stored = shell::HardwarePreferences::fromColumn(
                Json(storedGuest(QStringLiteral("hardwarePreferences")).toStdString()));
            return stored.paperTime == 300 && !stored.useBirchPaper;
        }));

        // Birch at once with the stepper form.
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("paperDriveBirch")), Qt::LeftButton);
        // Birch goes out as one object: PAPER_TIME is 0 and the feed is given by STEP_TIME and
        // STEP_COUNT. The slider's drive sent PAPER_TIME alone.
        QVERIFY(waitUntil([&] {
            return app.target.countReceived(
                       QStringLiteral("{\"PAPER_TIME\":0,\"STEP_TIME\":15,\"STEP_COUNT\":1}"))
                == 1;
        }));
        QVERIFY(waitUntil([] {
            return shell::HardwarePreferences::fromColumn(
                Json(storedGuest(QStringLiteral("hardwarePreferences")).toStdString()))
                .useBirchPaper;
        }));
        // A save that cannot be written says so and keeps the stored values; the command went.
        const QString stored = storedGuest(QStringLiteral("hardwarePreferences"));
        // The trigger aborts each UPDATE on the players table while reads go on working. It must
        // be dropped again before the last stage, which needs its save to succeed.
        QVERIFY(sqliteWrite(QStringLiteral("CREATE TRIGGER refuse_players BEFORE UPDATE ON players BEGIN "
                                           "SELECT RAISE(ABORT, 'refused'); END")));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("paperPresetFull")), Qt::LeftButton);
        // The message is awaited before the stored text is compared. Otherwise the comparison
        // could pass simply because the save had not been tried yet.
        QVERIFY(waitUntil([&] {
            return shell::SnackBarMessenger::of(screen)->currentText()
                == QStringLiteral("Couldn't save paper settings - please retry");
        }));
        QVERIFY(waitUntil([&] {
            return app.target.countReceived(
                       QStringLiteral("{\"PAPER_TIME\":0,\"STEP_TIME\":50,\"STEP_COUNT\":1}"))
                == 1;
        }));
        QCOMPARE(storedGuest(QStringLiteral("hardwarePreferences")), stored);
        QVERIFY(sqliteWrite(QStringLiteral("DROP TRIGGER refuse_players")));
        test::overlayHolding(dialog)->dismiss();

        // Disconnected: the drive is stored, nothing is sent.
        QCoro::waitFor(screen->controller().connection()->disconnect());
        // The screen's own flag is awaited before the log is cleared, so that nothing sent up to
        // the disconnection counts against the empty log at the end.
        QVERIFY(waitUntil([&] { return !screen->controller().state.isConnected; }));
        app.target.clearReceived();
        QVERIFY(app.clickWhenShown(QStringLiteral("paperButton")));
        target::PaperControlsDialog* again = nullptr;
        // The dismissed dialog may still be found under the same name for a moment, so the wait
        // ends only at a different address. The old pointer is compared here and not followed.
        QVERIFY(waitUntil([&] {
            again = static_cast<target::PaperControlsDialog*>(
                test::shownOverlayContent(app.shown(), QStringLiteral("paperControlsDialog")));
            return again != nullptr && again != dialog;
        }));
        QTest::mouseClick(again->findChild<QPushButton*>(QStringLiteral("paperDriveAlder")), Qt::LeftButton);
        QVERIFY(waitUntil([] {
            return !shell::HardwarePreferences::fromColumn(
                Json(storedGuest(QStringLiteral("hardwarePreferences")).toStdString()))
                        .useBirchPaper;
        }));
        // An absence cannot be waited for, so the event loop runs for 50 ms to let a stray command
        // arrive before the log is checked.
        test::spinFor(50);
        QVERIFY(app.target.receivedLines().isEmpty());
    }
};

TARVEX_TEST_MAIN(TstSoloPaperControlsFromStart)
} // namespace tst_solo_paper_controls_from_start
#include "tst_solo_paper_controls_from_start.moc"
