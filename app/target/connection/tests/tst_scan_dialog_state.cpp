/*
 * Drives ScanDialogState over a loopback scan with fake targets and checks the list order, the
 * status texts, the default marks, the automatic pick and what ends the dialog. The Dialog fixture
 * opens the state and keeps what the finished signal delivered, which the tests read to learn
 * whether the dialog has ended and with which device. Scan and timers need a running event loop,
 * so waitUntil waits for something that must happen, while spinFor lets time pass to show that
 * nothing does. Shortened timings keep both kinds of wait brief.
 */
#include "loopback_scan.h"

#include "target/connection/scan_dialog_state.h"
#include "target/connection_handler.h"
#include "target/tests/task_runner.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"

#include <QSignalSpy>
#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex::target;
using tarvex::Json;
using tarvex::target::test::LoopbackScan;
using tarvex::target::test::runTask;
using tarvex::test::FakeTarget;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;

// The finished signal carries this type, and the declaration lets a QVariant hold it.
Q_DECLARE_METATYPE(std::optional<tarvex::target::DiscoveredDevice>)

namespace
{

ScanDialogTiming scaledDialogTiming()
{
    // The two pick delays differ, so a test can tell from the value which one was chosen. The
    // spins of 300 and 400 ms in the tests must stay longer than both, or a pick that should not
    // happen could go unnoticed.
    ScanDialogTiming timing;
    timing.autoSelectWhileScanningMs = 150;
    timing.autoSelectAfterScanMs = 80;
    timing.reconnectedBannerMs = 150;
    timing.reconnectKeepOpenMs = 300;
    return timing;
}

QStringList names(const QList<DiscoveredDevice>& devices)
{
    QStringList list;
    for (const DiscoveredDevice& device : devices) {
        list.append(device.displayName());
    }
    return list;
}

// Members are destroyed in reverse order, so the state goes before the scan and the repository it
// was built on. The finished handler captures this object's address, so a Dialog must stay where
// it is once opened.
struct Dialog {
    LoopbackScan net;
    std::unique_ptr<ScanDialogState> state;
    // Empty while the dialog is open. An outer value with an empty inner one means it closed
    // without a device, and an inner value is the device that was picked.
    std::optional<std::optional<DiscoveredDevice>> result;

    void open(
        bool recovery, ConnectionHandler* link = nullptr, ScanDialogTiming timing = scaledDialogTiming())
    {
        // A test may have made the scan already, and that one is then kept.
        if (!net.scan) {
            net.make();
        }
        state = std::make_unique<ScanDialogState>(*net.scan, net.repo, recovery,
            recovery ? std::optional<QString>(
                QStringLiteral("Could not reach saved target. Scanning for devices..."))
                     : std::nullopt,
            link, timing);
        // Connected before the dialog opens, so that even an early finish is recorded.
        QObject::connect(state.get(), &ScanDialogState::finished, state.get(),
            [this](std::optional<DiscoveredDevice> device) { result = device; });
        state->open();
        // No window paints a frame here, so the step that follows the first frame is called by
        // hand.
        state->afterFirstFrame();
    }
};

} // namespace

class tst_ScanDialogState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void foundTargetsAreListedByTheFirstNumberInTheirName()
    {
        Dialog d;
        d.net.addTarget(QStringLiteral("127.0.0.2"), QStringLiteral("Lane 12"));
        d.net.addTarget(QStringLiteral("127.0.0.3"), QStringLiteral("Lane 3"));
        d.net.addTarget(QStringLiteral("127.0.0.4"), QStringLiteral("Lane 7"));
        QCOMPARE(ScanDialogState::statusLine(ScanStatus::idle, 0), QStringLiteral("Ready to scan"));

        d.open(false);

        QCOMPARE(d.state->status(), ScanStatus::scanning);
        QCOMPARE(
            ScanDialogState::statusLine(d.state->status(), 0), QStringLiteral("Scanning for devices..."));
        QVERIFY(waitUntil([&] { return d.state->status() == ScanStatus::completed; }));
        // The order is numeric: sorted as text, Lane 12 would come before Lane 3.
        QCOMPARE(names(d.state->devices()), QStringList({ "Lane 3", "Lane 7", "Lane 12" }));
        QCOMPARE(ScanDialogState::statusLine(d.state->status(), 3), QStringLiteral("Found 3 devices"));
        // Outside recovery a completed scan leaves the dialog open.
        QVERIFY(!d.result);
    }

    void statusLines_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("line");
        // The status travels through the table as an int and is cast back in the test. A count of
        // 1 has its own row because the text then uses the singular.
        QTest::newRow("none found") << int(ScanStatus::completed) << 0 << "No devices found";
        QTest::newRow("one found") << int(ScanStatus::completed) << 1 << "Found 1 device";
        QTest::newRow("failed") << int(ScanStatus::error) << 0 << "Scan failed";
    }

    void statusLines()
    {
        QFETCH(int, status);
        QFETCH(int, count);
        QFETCH(QString, line);
        QCOMPARE(ScanDialogState::statusLine(static_cast<ScanStatus>(status), count), line);
    }

    void theStarMarksAndUnmarksADefaultInTheSavedDevices()
    {
        Dialog d;
        d.net.addTarget(QStringLiteral("127.0.0.3"), QStringLiteral("Lane 3"));
        d.open(false);
        QVERIFY(waitUntil([&] { return d.state->devices().size() == 1; }));
        const DiscoveredDevice device = d.state->devices().first();
        QSignalSpy notices(d.state.get(), &ScanDialogState::notice);

        QVERIFY(runTask(d.state->toggleDefault(device)));
        QVERIFY(d.state->isDefault(device));
        QCOMPARE(notices.last().at(0).toString(), QStringLiteral("Lane 3 added to defaults"));
        QCOMPARE(notices.last().at(1).value<NoticeKind>(), NoticeKind::success);
        // The mark is read back from the repository, so a change made only in the dialog's memory
        // would not pass. The value_or call folds a missing task result into a missing record.
        QVERIFY(runTask(d.net.repo.findByIp(device.ip)).value_or(std::nullopt)->isDefault);

        QVERIFY(runTask(d.state->toggleDefault(device)));
        QVERIFY(!d.state->isDefault(device));
        QCOMPARE(notices.last().at(0).toString(), QStringLiteral("Lane 3 removed from defaults"));
        QCOMPARE(notices.last().at(1).value<NoticeKind>(), NoticeKind::removal);
        QVERIFY(!runTask(d.net.repo.findByIp(device.ip)).value_or(std::nullopt)->isDefault);
    }

    void savedDefaultsAreMarkedWhenTheDialogOpens()
    {
        Dialog d;
        d.net.addTarget(QStringLiteral("127.0.0.3"), QStringLiteral("Lane 3"));
        d.net.addTarget(QStringLiteral("127.0.0.4"), QStringLiteral("Lane 4"));
        // Saved and marked before the dialog opens, so the mark can only come from the repository.
        // Lane 3 is never saved and must stay out of the set, which is why its size is checked as
        // well.
        const auto saved = runTask(d.net.repo.saveDiscovered(QStringLiteral("127.0.0.4"), std::nullopt,
            QStringLiteral("Lane 4"), NetworkMode::range, d.net.probePort, std::nullopt));
        // The first test is for a finished task, the second for a returned record, whose id the
        // next line needs.
        QVERIFY(saved && *saved);
        QVERIFY(runTask(d.net.repo.toggleDefault((*saved)->id)));

        d.open(false);

        QVERIFY(waitUntil([&] { return d.state->defaultAddresses().contains(QStringLiteral("127.0.0.4")); }));
        QCOMPARE(d.state->defaultAddresses().size(), 1);
    }

    void recoveryTakesTheOnlyTargetAfterAMoment()
    {
        Dialog d;
        d.net.addTarget(QStringLiteral("127.0.0.5"), QStringLiteral("Lane 5"));
        d.open(true);
        // The pick may already be over when the condition is next looked at, so a delivered result
        // is accepted in place of a pending pick.
        QVERIFY(waitUntil([&] { return d.state->autoSelectPending() || d.result.has_value(); }));
        QVERIFY(waitUntil([&] { return d.result.has_value(); }));
        QVERIFY(d.result->has_value());
        QCOMPARE((*d.result)->displayName(), QStringLiteral("Lane 5"));
        // The scan does not outlive the dialog.
        QVERIFY(d.net.scan->status() != ScanStatus::scanning);
    }

    void touchingTheListStopsTheAutomaticPick()
    {
        Dialog d;
        d.net.addTarget(QStringLiteral("127.0.0.5"), QStringLiteral("Lane 5"));
        d.open(true);
        QVERIFY(waitUntil([&] { return d.state->autoSelectPending(); }));
        d.state->touchList();
        QVERIFY(waitUntil([&] { return d.net.scan->status() == ScanStatus::completed; }));
        // Longer than either pick delay, so a timer that touching the list had failed to stop
        // would have fired by now.
        spinFor(400);
        QVERIFY(!d.result);
        QVERIFY(d.state->userTouchedList());
    }

    // The pick waits longer while the scan still runs: another target may yet answer.
    void theWaitForThePickFollowsTheScansState()
    {
        Dialog d;
        d.net.addTarget(QStringLiteral("127.0.0.5"), QStringLiteral("Lane 5"));
        d.open(true);
        QVERIFY(waitUntil([&] { return d.state->autoSelectPending() || d.result.has_value(); }));
        // The target answered while the scan was running, so the longer of the two delays applies.
        QCOMPARE(d.state->autoSelectDelayMs(), 150);
        QVERIFY(waitUntil([&] { return d.result.has_value(); }));

        // The second dialog has no targets, so its scan completes empty. The device added
        // afterwards starts the pick with the shorter delay of 80 ms.
        Dialog later;
        later.open(true);
        QVERIFY(waitUntil([&] { return later.net.scan->status() == ScanStatus::completed; }));
        later.net.scan->addManualDevice(QStringLiteral("127.0.0.9"), QStringLiteral("Lane 9"));
        QVERIFY(later.state->autoSelectPending());
        QCOMPARE(later.state->autoSelectDelayMs(), 80);
        QVERIFY(waitUntil([&] { return later.result.has_value(); }));
        QCOMPARE((*later.result)->displayName(), QStringLiteral("Lane 9"));
    }

    void aSecondTargetCancelsThePick()
    {
        Dialog d;
        d.net.addTarget(QStringLiteral("127.0.0.5"), QStringLiteral("Lane 5"));
        d.open(true);
        QVERIFY(waitUntil([&] { return d.state->autoSelectPending(); }));
        d.net.scan->addManualDevice(QStringLiteral("127.0.0.9"), QStringLiteral("Lane 9"));
        // Checked with no event loop turn in between: the second device must cancel the pending
        // pick at once, not when its timer runs out.
        QVERIFY(!d.state->autoSelectPending());
        QVERIFY(waitUntil([&] { return d.net.scan->status() == ScanStatus::completed; }));
        spinFor(300);
        QVERIFY(!d.result);
    }

    void twoTargetsKeepTheDialogOpen()
    {
        Dialog d;
        d.net.addTarget(QStringLiteral("127.0.0.5"), QStringLiteral("Lane 5"));
        d.net.addTarget(QStringLiteral("127.0.0.6"), QStringLiteral("Lane 6"));
        d.open(true);
        QVERIFY(waitUntil([&] { return d.net.scan->status() == ScanStatus::completed; }));
        QCOMPARE(d.state->devices().size(), 2);
        // One of the two targets may be listed before the other and start a pick, so the test
        // waits past both delays to show that none went through.
        spinFor(300);
        QVERIFY(!d.result);
        QVERIFY(!d.state->autoSelectPending());
    }

    void normalModeNeverPicksByItself()
    {
        Dialog d;
        d.net.addTarget(QStringLiteral("127.0.0.5"), QStringLiteral("Lane 5"));
        d.open(false);
        QVERIFY(waitUntil([&] { return d.net.scan->status() == ScanStatus::completed; }));
        // The single target would be picked in recovery mode; here the same wait must pass without
        // a result.
        spinFor(300);
        QVERIFY(!d.result);
        QVERIFY(!d.state->autoSelectPending());
    }

    void theReturningLinkClosesTheRecoveryDialog_data()
    {
        QTest::addColumn<bool>("touched");
        QTest::addColumn<int>("keepOpenMs");
        QTest::addColumn<bool>("staysOpen");
        // With 5000 ms the link returns well within the keep-open time, so the dialog closes
        // although the list was touched. With 0 ms the dialog counts as long open from the start,
        // and only the touch decides: untouched it closes, touched it stays.
        QTest::newRow("soon after opening, touched") << true << 5000 << false;
        QTest::newRow("long open, not touched") << false << 0 << false;
        QTest::newRow("long open, touched") << true << 0 << true;
    }

    void theReturningLinkClosesTheRecoveryDialog()
    {
        QFETCH(bool, touched);
        QFETCH(int, keepOpenMs);
        QFETCH(bool, staysOpen);
        Dialog d;
        FakeTarget lost;
        QVERIFY(lost.listen());
        ConnectionTiming linkTiming;
        linkTiming.statusDelayMs = 20;
        // One hour each, so that these timers do not fire during the test and only the messages
        // sent here reach the dialog.
        linkTiming.echoFollowUpMs = 3600000;
        linkTiming.nameFallbackMs = 3600000;
        linkTiming.keepAliveMs = 3600000;
        ConnectionHandler link(ConnectionCallbacks {}, ConnectionServices {}, linkTiming);
        ScanDialogTiming timing = scaledDialogTiming();
        // Replaces the scaled 300 ms with the row's value, and must happen before open, which
        // hands the timing to the state.
        timing.reconnectKeepOpenMs = keepOpenMs;
        d.open(true, &link, timing);
        if (touched) {
            d.state->touchList();
        }

        QVERIFY(runTask(
            link.connect(lost.host(), lost.port(), tarvex::training::TargetType::airPistol, std::nullopt))
                    ->isConnected());
        // A message sent before the target answered ECHO is read as part of that answer.
        QVERIFY(waitUntil([&] { return link.deviceInfo() != nullptr; }));
        // A connection that is up and has its device info does not raise the banner yet; the
        // VERSION message sent next does.
        QVERIFY(!d.state->showReconnected());
        lost.sendJson(Json { { "VERSION", "2.5.1" } });
        QVERIFY(waitUntil([&] { return d.state->showReconnected(); }));
        if (staysOpen) {
            // Well past the 150 ms for which the banner is shown, so a close that follows the
            // banner would have happened.
            spinFor(400);
            QVERIFY(!d.result);
        } else {
            QVERIFY(waitUntil([&] { return d.result.has_value(); }));
            // The dialog ends without a device, because the link is back and nothing was picked
            // from the list.
            QVERIFY(!d.result->has_value());
        }
    }

    void closingTheDialogEndsTheScan()
    {
        Dialog d;
        // Made ahead of the log capture, so that open finds a scan and does not make another.
        d.net.make();
        tarvex::test::LogCapture log;
        d.open(false);
        QCOMPARE(d.net.scan->status(), ScanStatus::scanning);
        d.state->finish(std::nullopt);
        // No event loop turn lies between finish and this check, so the scan has to stop within
        // the call itself.
        QCOMPARE(d.net.scan->status(), ScanStatus::completed);
        QVERIFY(log.contains(QStringLiteral("[NetworkScan] Stopping scan...")));
        QVERIFY(d.result && !d.result->has_value());
    }

    void rescanStartsTheScanAgain()
    {
        Dialog d;
        d.open(false);
        QVERIFY(waitUntil([&] { return d.net.scan->status() == ScanStatus::completed; }));
        QCOMPARE(ScanDialogState::statusLine(d.state->status(), d.state->devices().size()),
            QStringLiteral("No devices found"));
        // Only a completed scan is started again here, and the status must change before rescan
        // returns.
        d.state->rescan();
        QCOMPARE(d.net.scan->status(), ScanStatus::scanning);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ScanDialogState)
#include "tst_scan_dialog_state.moc"
