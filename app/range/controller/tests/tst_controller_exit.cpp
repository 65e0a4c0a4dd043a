/*
 * Exercises leaving the program while targets are still connected, at two levels. One test drives
 * the controller service directly with three fake targets, one of which has stopped reading. The
 * other starts the application, picks the controller role and sends the lifecycle message that
 * announces termination. Both check that the unlock line reaches the targets that read and that
 * the exit ends within a time limit. Cleanup resets process-wide state, since the tests share one
 * process.
 */
#include "composition/composition_root.h"
#include "channel/messenger_link.h"
#include "channel/method_channel.h"
#include "controller_fixture.h"
#include "range/registry/range_registry.h"
#include "shell/cloud_backend.h"
#include "shell/process_state.h"
#include "shell/service_locator.h"
#include "shell/ui/app_root.h"
#include "shell/ui/navigator.h"
#include "shell/ui/role_chooser_screen.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QTest>

#include "tests/support/app_window.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::Json;
using tarvex::test::FakeTarget;

class tst_ControllerExit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function, also after a failed one, so an exit that broke
    // off halfway does not carry over into the next test.
    void cleanup()
    {
        tarvex::shell::setControllerActive(false);
        tarvex::test::registry().reset();
        tarvex::shell::CloudBackend::resetForTests();
    }

    void exitUnlocksEveryTargetEvenOneThatNeverReads()
    {
        tarvex::test::LogCapture log;
        ControllerFixture f;
        FakeTarget& a = f.addTarget(1, 100);
        FakeTarget& b = f.addTarget(2, 101);
        FakeTarget& stuck = f.addTarget(3, 102);
        QVERIFY(f.registerTarget(a, QStringLiteral("Lane 01")));
        QVERIFY(f.registerTarget(b, QStringLiteral("Lane 02")));
        QVERIFY(f.registerTarget(stuck, QStringLiteral("Lane 03")));
        stuck.pauseReading();
        // Fill the stuck link's buffers, so its last write cannot drain.
        f.controller->links().socketFor(ControllerFixture::keyOf(stuck))->write(QByteArray(24 << 20, ' '));
        // 24 << 20 bytes is 24 MiB, more than the paused peer's socket takes in, so some of it
        // must still be unsent after 50 ms. Without the check below the test could pass with
        // nothing stuck.
        tarvex::test::spinFor(50);
        QVERIFY(f.controller->links().socketFor(ControllerFixture::keyOf(stuck))->bytesToWrite() > 0);

        QElapsedTimer clock;
        clock.start();
        const auto done = run(f.controller->shutdownForExit(), 3000);
        const qint64 elapsed = clock.elapsed();
        QVERIFY(done->done);
        // The two bounds belong together: under 700 ms shows that the exit gives up on the stuck
        // link, at least 350 ms that it first allowed time for draining.
        QVERIFY2(elapsed < 700, qPrintable(QString::number(elapsed)));
        QVERIFY(elapsed >= 350);
        QVERIFY(log.contains(QStringLiteral(
            "[ControllerService] App exit — releasing CTRL_LOCK on all targets + stopping server")));
        QVERIFY(tarvex::test::waitUntil([&] {
            return a.countReceived(QStringLiteral("{\"CTRL_UNLOCK\":1}")) == 2
                && b.countReceived(QStringLiteral("{\"CTRL_UNLOCK\":1}")) == 2;
        }));
        QVERIFY(f.controller->links().targetKeys().isEmpty());

        QElapsedTimer second;
        second.start();
        // A repeated exit has nothing left to do: it returns in under 100 ms, well below the first
        // one's 350, and the unlock count stays at 2.
        QVERIFY(run(f.controller->shutdownForExit())->done);
        QVERIFY(second.elapsed() < 100);
        tarvex::test::spinFor(100);
        QCOMPARE(a.countReceived(QStringLiteral("{\"CTRL_UNLOCK\":1}")), 2);
    }

    void closingTheWindowInTheControllerRoleReleasesTheTargets()
    {
        tarvex::test::TestHome home;
        tarvex::test::AppWindow app;
        tarvex::channel::HostInterface& host = app.host;
        tarvex::shell::AppRoot* root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), app.routes, host));
        QVERIFY(root != nullptr);

        tarvex::shell::chooseRangeController(root->navigator()->top());
        std::shared_ptr<ControllerService> controller = runningControllerService();
        QVERIFY(controller);
        // No screen yet: the controller's page still says so.
        bool notYet = false;
        for (const QLabel* label : root->navigator()->top()->findChildren<QLabel*>()) {
            notYet = notYet || label->text() == QStringLiteral("Range controller is not available yet.");
        }
        QVERIFY(notYet);
        FakeTarget target;
        QVERIFY(target.listen(0, QStringLiteral("127.0.0.103")));
        target.setIdentity(QStringLiteral("Lane 01"), laneMacFor(1));
        target.setLockMode(FakeTarget::LockMode::grant);
        const auto registered = run(controller->links().registerTargetSocket(
            ControllerFixture::deviceOf(target, QStringLiteral("Lane 01"))));
        QVERIFY(registered->value.value_or(false));

        tarvex::channel::MethodChannel lifecycle(
            QString::fromLatin1(tarvex::channel::kLifecycleChannel), app.link.hostSide());
        QElapsedTimer clock;
        clock.start();
        // The closure is a temporary, but it lives to the end of the full expression and waitFor
        // blocks inside that expression, so the captured reference holds across the co_await.
        const bool answered = QCoro::waitFor([&lifecycle]() -> QCoro::Task<bool> {
            const tarvex::channel::MethodResult reply
                = co_await lifecycle.invokeMethodAsync(QStringLiteral("appWillTerminate"));
            co_return reply.isSuccess();
        }());
        QVERIFY(answered);
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return target.countReceived(QStringLiteral("{\"CTRL_UNLOCK\":1}")) >= 1; }));
        // The shared pointer keeps the service alive past the shutdown, so its state can still be
        // read. The reset gives it up while the window and the fake target still exist.
        QVERIFY(controller->isExiting());
        controller.reset();
    }
};

TARVEX_TEST_MAIN(tst_ControllerExit)
#include "tst_controller_exit.moc"
