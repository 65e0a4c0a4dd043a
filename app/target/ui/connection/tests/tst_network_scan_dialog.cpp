/*
 * Runs the network scan dialog against loopback targets and checks its rows, messages, default
 * marks and the ways it can end. Each test adds its targets to a Screen before open(), which
 * starts the dialog as a task and returns while it is still running. The test then clicks widgets
 * and polls three places: the scan's status, the dialog's contents and the task's result. Rows are
 * looked up through the dialog when needed, because its contents change as the scan and the
 * repository do.
 */
#include "shell/ui/modal_overlay.h"
#include "shell/ui/snack_bar_messenger.h"
#include "target/connection/tests/loopback_scan.h"
#include "target/tests/task_runner.h"
#include "target/ui/connection/network_scan_dialog.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include "tests/support/picture_compare.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_runner.h"

using namespace tarvex::target;
using tarvex::target::test::LoopbackScan;
using tarvex::target::test::runTask;
using tarvex::target::test::startTask;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;

namespace
{

QString referencePath()
{
    return tarvex::test::testDataPath(QStringLiteral("network_scan_dialog.png"));
}

// These delays are short enough for a test to sit through. The recovery test pauses for 400 ms,
// which is longer than any of them, to show that no automatic choice follows.
ScanDialogTiming scaledDialogTiming()
{
    ScanDialogTiming timing;
    timing.autoSelectWhileScanningMs = 150;
    timing.autoSelectAfterScanMs = 80;
    timing.reconnectedBannerMs = 150;
    timing.reconnectKeepOpenMs = 300;
    return timing;
}

// As members are destroyed in reverse order, the window and its dialog go before the scan and the
// repository they work with.
struct Screen {
    LoopbackScan net;
    QWidget window;
    // Two levels of optional tell three states apart: an empty outer one means the dialog is still
    // running, an empty inner one that it closed without a choice, and a filled inner one holds
    // the chosen device.
    std::shared_ptr<std::optional<std::optional<DiscoveredDevice>>> result;

    Screen() { window.resize(1024, 720); }

    // Recovery mode also passes the message that explains why the scan was started; a normal scan
    // passes none.
    NetworkScanDialog* open(bool recovery = false)
    {
        if (!net.scan) {
            net.make();
        }
        window.show();
        // startTask does not wait for the dialog to finish, so the test can operate it and look
        // into result later.
        result = startTask(showNetworkScanDialog(&window, *net.scan, net.repo, recovery,
            recovery ? std::optional<QString>(
                QStringLiteral("Could not reach saved target. Scanning for devices..."))
                     : std::nullopt,
            nullptr, scaledDialogTiming()));
        return dialog();
    }

    // Searches by name on every call and gives null when the window holds no such dialog.
    NetworkScanDialog* dialog() const
    {
        return window.findChild<NetworkScanDialog*>(QStringLiteral("networkScanDialog"));
    }

    // Without a dialog the list is empty, so a polling condition can still call this after the
    // dialog has closed by itself.
    QStringList rowNames() const
    {
        QStringList names;
        if (NetworkScanDialog* d = dialog()) {
            for (ScanDeviceRow* row : d->rows()) {
                names.append(row->nameText());
            }
        }
        return names;
    }

    // A scan that was stopped also ends as completed, so this does not mean that the search ran
    // its full course.
    bool completed() const { return net.scan->status() == ScanStatus::completed; }
};

} // namespace

// A slot whose name ends in _data fills the table for the test of the same name, which then runs
// once for each row.
class tst_NetworkScanDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void threeTargetsAreListedInLaneOrder()
    {
        Screen s;
        // The targets are added out of order, and the lanes must be sorted as numbers: sorting the
        // names as text would put "Lane 12" before "Lane 3".
        s.net.addTarget(QStringLiteral("127.0.0.2"), QStringLiteral("Lane 12"));
        s.net.addTarget(QStringLiteral("127.0.0.3"), QStringLiteral("Lane 3"));
        s.net.addTarget(QStringLiteral("127.0.0.4"), QStringLiteral("Lane 7"));

        NetworkScanDialog* dialog = s.open();
        QVERIFY(dialog);
        QVERIFY(waitUntil([&] { return s.completed() && s.rowNames().size() == 3; }));
        // The scan and the rows are ready at this point; the pause lets pending events run before
        // the texts and the picture are taken.
        spinFor(50);

        QCOMPARE(s.rowNames(), QStringList({ "Lane 3", "Lane 7", "Lane 12" }));
        QCOMPARE(dialog->statusLineText(), QStringLiteral("Found 3 devices"));
        QCOMPARE(dialog->bodyKind(), QStringLiteral("list"));
        for (ScanDeviceRow* row : dialog->rows()) {
            QCOMPARE(row->starButton()->toolTip(), QStringLiteral("Set as Default"));
            QVERIFY(!row->findChild<QLabel*>(QStringLiteral("scanDeviceDefault")));
        }

        const QImage picture = dialog->grab().toImage();
        // An empty string means that the pictures match; otherwise the text describes the
        // difference and becomes the failure message.
        const QString mismatch = tarvex::test::referencePictureMismatch(picture, referencePath());
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void theStarMarksADefaultAndSavesIt()
    {
        Screen s;
        s.net.addTarget(QStringLiteral("127.0.0.3"), QStringLiteral("Lane 3"));
        NetworkScanDialog* dialog = s.open();
        QVERIFY(waitUntil([&] { return s.completed() && s.rowNames().size() == 1; }));

        dialog->rows().first()->starButton()->click();

        // The wait asks for the rows afresh on each pass, since marking a default may rebuild them
        // and leave earlier row pointers dangling.
        QVERIFY(waitUntil([&] {
            return !s.dialog()->rows().isEmpty()
                && s.dialog()->rows().first()->findChild<QLabel*>(QStringLiteral("scanDeviceDefault"))
                != nullptr;
        }));
        ScanDeviceRow* row = s.dialog()->rows().first();
        QCOMPARE(row->starButton()->toolTip(), QStringLiteral("Remove Default"));
        QVERIFY(row->isDefault());
        tarvex::shell::SnackBarMessenger* snack = tarvex::shell::SnackBarMessenger::of(&s.window);
        QCOMPARE(snack->currentText(), QStringLiteral("Lane 3 added to defaults"));
        QCOMPARE(snack->background(), QColor(0x4C, 0xAF, 0x50));
        const auto saved = runTask(s.net.repo.findByIp(QStringLiteral("127.0.0.3")));
        // Checked from the outside in: the task gave a result, the device was found, and it is
        // marked as default.
        QVERIFY(saved && *saved && (*saved)->isDefault);

        row->starButton()->click();
        // The message of the first click is still the current one, so the test waits for the new
        // text before it checks the colour and the repository.
        QVERIFY(
            waitUntil([&] { return snack->currentText() == QLatin1String("Lane 3 removed from defaults"); }));
        QCOMPARE(snack->background(), QColor(0xFF, 0x98, 0x00));
        QVERIFY(!(*runTask(s.net.repo.findByIp(QStringLiteral("127.0.0.3"))))->isDefault);
    }

    void aTapOnARowReturnsItsTarget()
    {
        Screen s;
        s.net.addTarget(QStringLiteral("127.0.0.6"), QStringLiteral("Lane 6"));
        s.open();
        // The scan's end is not awaited here: a row can be chosen as soon as it is listed.
        QVERIFY(waitUntil([&] { return s.rowNames().size() == 1; }));
        ScanDeviceRow* row = s.dialog()->rows().first();
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(60, row->height() / 2));
        QVERIFY(waitUntil([&] { return s.result->has_value(); }));
        // The two dereferences unwrap the shared pointer and the outer optional; the arrow reaches
        // the device in the inner one.
        QCOMPARE((**s.result)->ip, QStringLiteral("127.0.0.6"));
    }

    void recoveryTakesASingleTargetByItselfUnlessTheListIsTouched_data()
    {
        QTest::addColumn<bool>("touch");
        QTest::newRow("untouched") << false;
        QTest::newRow("touched") << true;
    }

    void recoveryTakesASingleTargetByItselfUnlessTheListIsTouched()
    {
        QFETCH(bool, touch);
        Screen s;
        s.net.addTarget(QStringLiteral("127.0.0.5"), QStringLiteral("Lane 5"));
        NetworkScanDialog* dialog = s.open(true);
        QVERIFY(dialog->showsMessage());
        // The dialog may choose the target before the polling sees its row, so either event ends
        // the wait.
        QVERIFY(waitUntil([&] { return s.rowNames().size() == 1 || s.result->has_value(); }));
        if (touch) {
            QVERIFY(!s.result->has_value());
            // A press without a release touches the list but is not a complete click, so the row
            // itself is not chosen.
            QTest::mousePress(s.dialog()->rows().first(), Qt::LeftButton, {}, QPoint(5, 5));
            QVERIFY(waitUntil([&] { return s.completed(); }));
            // Counted from the end of the scan, 400 ms outlasts both automatic choices, set to 150
            // ms during a scan and 80 ms after it.
            spinFor(400);
            QVERIFY(!s.result->has_value());
        } else {
            QVERIFY(waitUntil([&] { return s.result->has_value(); }));
            QCOMPARE((**s.result)->displayName(), QStringLiteral("Lane 5"));
        }
    }

    void nothingFoundShowsTheQuickFixOnlyInRecovery_data()
    {
        QTest::addColumn<bool>("recovery");
        QTest::newRow("normal") << false;
        QTest::newRow("recovery") << true;
    }

    void nothingFoundShowsTheQuickFixOnlyInRecovery()
    {
        QFETCH(bool, recovery);
        Screen s;
        NetworkScanDialog* dialog = s.open(recovery);
        QVERIFY(waitUntil([&] { return s.completed(); }));
        spinFor(30);
        QCOMPARE(dialog->bodyKind(), QStringLiteral("empty"));
        QCOMPARE(dialog->statusLineText(), QStringLiteral("No devices found"));
        QCOMPARE(dialog->showsQuickFix(), recovery);
        // The quick fix widget exists in both modes and differs in visibility. isVisibleTo() tells
        // whether it would show along with the dialog, whatever the state of the window around it.
        QCOMPARE(
            dialog->findChild<QWidget*>(QStringLiteral("scanDialogQuickFix"))->isVisibleTo(dialog), recovery);
    }

    void searchingUntilTheFirstTargetThenStopEndsTheScan()
    {
        Screen s;
        // No target was added, so the list stays empty and the searching view can be checked
        // without a row replacing it.
        NetworkScanDialog* dialog = s.open();
        QVERIFY(waitUntil([&] { return s.net.scan->status() == ScanStatus::scanning; }));
        QCOMPARE(dialog->bodyKind(), QStringLiteral("searching"));
        QCOMPARE(dialog->statusLineText(), QStringLiteral("Scanning for devices..."));
        dialog->findChild<QPushButton*>(QStringLiteral("scanDialogStop"))->click();
        // Compared without a wait: Stop has to end the scan within the click itself. The dialog
        // stays open afterwards, so there is no result yet.
        QCOMPARE(s.net.scan->status(), ScanStatus::completed);
        QVERIFY(!s.result->has_value());
    }

    void closingWhileScanningStopsTheScan()
    {
        Screen s;
        // Capturing begins before the dialog opens, so the line logged on stopping cannot be
        // missed.
        tarvex::test::LogCapture log;
        NetworkScanDialog* dialog = s.open();
        QVERIFY(waitUntil([&] { return s.net.scan->status() == ScanStatus::scanning; }));
        dialog->findChild<QToolButton*>(QStringLiteral("scanDialogClose"))->click();
        QVERIFY(waitUntil([&] { return s.result->has_value(); }));
        // The task has ended, but the inner optional is empty: closing counts as no choice.
        QVERIFY(!s.result->value().has_value());
        QCOMPARE(s.net.scan->status(), ScanStatus::completed);
        QVERIFY(log.contains(QStringLiteral("[NetworkScan] Stopping scan...")));
    }

    void aTapOutsideClosesWithNothing()
    {
        Screen s;
        s.open();
        QVERIFY(waitUntil([&] { return s.net.scan->status() == ScanStatus::scanning; }));
        auto* overlay = s.window.findChild<tarvex::shell::ModalOverlay*>();
        QVERIFY(overlay);
        // A point in the overlay's corner lies outside the dialog, which makes this a tap beside
        // it.
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(3, 3));
        QVERIFY(waitUntil([&] { return s.result->has_value(); }));
        QVERIFY(!s.result->value().has_value());
        // Here the end of the scan is polled, so it may come a little after the result.
        QVERIFY(waitUntil([&] { return s.net.scan->status() != ScanStatus::scanning; }));
    }
};

TARVEX_TEST_MAIN(tst_NetworkScanDialog)
#include "tst_network_scan_dialog.moc"
