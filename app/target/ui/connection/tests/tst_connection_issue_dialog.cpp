/*
 * Runs a solo connection against a fake target on the loopback and checks when the connection
 * issue dialog opens, what it says and how it closes. Training builds the chain: lines from the
 * fake target reach the ConnectionHandler, its message callback passes them to SoloConnection, and
 * a hook there opens the dialog over the fixture's window. A test calls connect() first and then
 * lets the event loop run for parts of the shortened wait. The last test skips the chain and opens
 * the dialog directly.
 */
#include "shell/ui/modal_overlay.h"
#include "target/connection/tests/loopback_scan.h"
#include "target/connection_handler.h"
#include "target/solo_connection.h"
#include "target/tests/task_runner.h"
#include "target/ui/connection/connection_dialogs.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/test_home.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>
#include "tests/support/test_runner.h"

using namespace tarvex::target;
using tarvex::Json;
using tarvex::target::test::runTask;
using tarvex::test::FakeTarget;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;

namespace
{

// The tests' waits are written as fractions of this wait before the issue check, so they scale
// with it: 30 / 40 of it is 750 ms, 9 / 10 is 900 ms.
constexpr int kIssueMs = 1000;

// The training screen's link and connection flow over a fake target that
// does not name itself on its own; the issue check opens the real dialog.
struct Training {
    // Members are destroyed in reverse order: solo goes before the scan and the handler it was
    // given by reference, and the window its hook points at goes later still.
    tarvex::test::TestHome home;
    QWidget window;
    FakeTarget target;
    std::unique_ptr<ConnectionHandler> handler;
    std::unique_ptr<NetworkScan> scan;
    std::unique_ptr<SoloConnection> solo;

    Training()
    {
        window.resize(900, 640);
        window.show();
        // The reply still lets the connection complete, but without its NAME the target stays
        // unnamed until a test sends one.
        Json echo = FakeTarget::defaultEchoReply();
        echo.erase("NAME");
        target.setEchoReply(echo);
        target.listen(0, QStringLiteral("127.0.0.2"));
        // An hour is longer than a test runs, so the link's own name request stays out of the way
        // and the one GET_NAME counted below comes from SoloConnection's shorter timer.
        ConnectionTiming linkTiming;
        linkTiming.statusDelayMs = 20;
        linkTiming.echoFollowUpMs = 3600000;
        linkTiming.nameFallbackMs = 3600000;
        linkTiming.keepAliveMs = 3600000;
        ConnectionCallbacks callbacks;
        // The handler is made before solo, which needs it, so the callback must allow for a solo
        // that is still null.
        callbacks.onMessage = [this](const QString& line) {
            if (solo) {
                solo->noteTargetMessage(line);
            }
        };
        handler = std::make_unique<ConnectionHandler>(callbacks, ConnectionServices {}, linkTiming);
        scan = std::make_unique<NetworkScan>(nullptr, tarvex::target::test::unusedLoopbackPort(),
            tarvex::target::test::unusedLoopbackPort(), tarvex::target::test::scaledScanTiming());
        SoloConnectionHooks hooks;
        // The hook starts the dialog's task and returns without awaiting it, so the connection
        // flow goes on while the dialog is open.
        hooks.showConnectionIssue = [this] { showConnectionIssueDialog(&window); };
        hooks.isShown = [] { return true; };
        hooks.log = [](const QString&) {};
        hooks.targetType = [] { return tarvex::training::TargetType::airPistol; };
        hooks.eventType = [] { return std::optional<tarvex::training::EventType>(); };
        // Neither chooser picks a device, so the endpoint given to setTarget() is the one a test
        // connects to.
        hooks.chooseTarget = [](QList<DiscoveredDevice>) -> QCoro::Task<std::optional<DiscoveredDevice>> {
            co_return std::nullopt;
        };
        hooks.openScanDialog
            = [](QString) -> QCoro::Task<std::optional<DiscoveredDevice>> { co_return std::nullopt; };
        hooks.clockTick = [] {};
        hooks.afterConnected = [] {};
        hooks.changed = [] {};
        // The name request comes at 1000 * 15 / 40 = 375 ms and the issue check at 1000 ms, so a
        // test that has waited 500 ms stands between the two.
        SoloConnectionTiming timing;
        timing.connectionIssueMs = kIssueMs;
        // The 15-second name request, scaled like the check.
        timing.nameFallbackMs = kIssueMs * 15 / 40;
        timing.recoveryCheckMs = 3600000;
        timing.clockTickMs = 3600000;
        solo = std::make_unique<SoloConnection>(*handler, *scan, nullptr, hooks, timing);
    }

    // The mode and the endpoint must be set first, as connectToTarget() takes no arguments. The
    // task is run to its end, so the state returned is the outcome of the attempt.
    bool connect()
    {
        solo->setSelectedMode(NetworkMode::range);
        solo->setTarget(target.host(), target.port());
        runTask(solo->connectToTarget());
        return solo->targetConnected();
    }

    // The open dialog; a closed one is hidden until it is deleted.
    QWidget* dialog() const
    {
        QWidget* found = window.findChild<QWidget*>(QStringLiteral("connectionIssueDialog"));
        return found != nullptr && found->isVisible() ? found : nullptr;
    }
};

} // namespace

class tst_ConnectionIssueDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aTargetThatNeverNamesItselfGetsTheDialog()
    {
        Training t;
        QVERIFY(t.connect());
        spinFor(kIssueMs / 2);
        QVERIFY(!t.dialog());
        // The link's own name request is no answer.
        QVERIFY(waitUntil([&] { return t.target.countReceived(QStringLiteral("{\"GET_NAME\":0}")) == 1; }));

        QVERIFY(waitUntil([&] { return t.dialog() != nullptr; }, 3000));

        QWidget* dialog = t.dialog();
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("connectionIssueTitle"))->text(),
            QStringLiteral("Connection Issue Detected"));
        QStringList texts;
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            texts.append(label->text());
        }
        // A step must equal the whole text of some label, so a reworded or merged step fails under
        // its own words.
        for (const QString& step : { QStringLiteral("Restart the target system"),
                 QStringLiteral("Disable and re-enable WiFi on your device"),
                 QStringLiteral("Ensure you are connected to the correct target WiFi"),
                 QStringLiteral("Restart this app and try connecting again") }) {
            QVERIFY2(texts.contains(step), qPrintable(step));
        }
        dialog->findChild<QPushButton*>(QStringLiteral("connectionIssueDismiss"))->click();
        QVERIFY(waitUntil([&] { return t.dialog() == nullptr; }));
        // Dismissing the dialog must leave the link up.
        QVERIFY(t.handler->isConnected());
    }

    void aTargetThatNamesItselfJustBeforeTheCheckGetsNone()
    {
        Training t;
        QVERIFY(t.connect());
        // The name arrives at about 900 ms, 100 ms ahead of the check, and the second wait runs on
        // to about 1900 ms, so the check's time has passed when the dialog is looked for.
        spinFor(kIssueMs * 9 / 10);
        t.target.sendJson(Json { { "NAME", "Lane 4" } });
        spinFor(kIssueMs);
        QVERIFY(!t.dialog());
        QVERIFY(t.solo->targetAnswered());
    }

    void aLinkThatDroppedGetsNone()
    {
        Training t;
        QVERIFY(t.connect());
        // The link drops at about 750 ms with no name received. The fixture wires no callback for
        // a lost link, so onLinkLost() is called by hand after disconnect(). The last wait then
        // passes the time at which the check was due.
        spinFor(kIssueMs * 30 / 40);
        runTask(t.handler->disconnect());
        t.solo->onLinkLost();
        spinFor(kIssueMs);
        QVERIFY(!t.dialog());
    }

    void aTapOutsideClosesTheDialog()
    {
        QWidget window;
        window.resize(900, 640);
        window.show();
        bool done = false;
        // Set when the dialog's task finishes, so the test sees that the tap ends the wait and
        // does not merely hide the dialog.
        QCoro::connect(showConnectionIssueDialog(&window), &window, [&] { done = true; });
        auto* overlay = window.findChild<tarvex::shell::ModalOverlay*>();
        QVERIFY(overlay);
        // The overlay itself takes the click, at its corner and away from the dialog's content.
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(waitUntil([&] { return done; }));
    }
};

// The test class is declared in a .cpp, so moc's output has to be included after it.
TARVEX_TEST_MAIN(tst_ConnectionIssueDialog)
#include "tst_connection_issue_dialog.moc"
