/*
 * Checks that endControllerSession() runs the teardown only while the process-wide active flag is
 * set, and that it clears the flag even if the teardown throws.
 */
#include "shell/controller_session.h"
#include "shell/process_state.h"

#include <QCoroTask>
#include <QTest>

#include <stdexcept>
#include "tests/support/test_runner.h"

using namespace tarvex::shell;

class tst_ControllerSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        // The flag belongs to the process, not to the test object, so a test that failed halfway
        // would hand it on to the next.
        setControllerActive(false);
    }

    void inactiveControllerIsLeftAlone()
    {
        int teardowns = 0;
        // A named closure, because the coroutine reads its captures from it until waitFor()
        // returns.
        const ControllerTeardown teardown = [&teardowns]() -> QCoro::Task<void> {
            ++teardowns;
            co_return;
        };
        QCoro::waitFor(endControllerSession(teardown));
        QCOMPARE(teardowns, 0);
        QVERIFY(!controllerActive());
    }

    void activeControllerIsTornDownAndCleared_data()
    {
        QTest::addColumn<bool>("teardownFails");
        QTest::newRow("teardown succeeds") << false;
        QTest::newRow("teardown fails") << true;
    }

    void activeControllerIsTornDownAndCleared()
    {
        QFETCH(bool, teardownFails);
        int teardowns = 0;
        const ControllerTeardown teardown = [&teardowns, teardownFails]() -> QCoro::Task<void> {
            ++teardowns;
            if (teardownFails) {
                // Inside a coroutine the exception is kept in the task and surfaces when that is
                // awaited.
                throw std::runtime_error("display link server did not stop");
            }
            co_return;
        };
        setControllerActive(true);
        // Nothing is caught here: a failing teardown must not reach the caller of
        // endControllerSession().
        QCoro::waitFor(endControllerSession(teardown));
        QCOMPARE(teardowns, 1);
        QVERIFY(!controllerActive());
        // A second call after the flag is clear does nothing.
        QCoro::waitFor(endControllerSession(teardown));
        QCOMPARE(teardowns, 1);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ControllerSession)
#include "tst_controller_session.moc"
