/*
 * Checks that activating the controller role runs its start hook when the role goes from inactive
 * to active, and not on a repeat. The active flag is process-wide state, so the tests set it
 * themselves and cleanup() clears it for the next one.
 */
#include "shell/process_hooks.h"
#include "shell/process_state.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::shell;

class tst_ProcessHooks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A flag left true would make the first activation in the next test count as a repeat.
    void cleanup() { setControllerActive(false); }

    void activatingTheControllerStartsItOnce_data()
    {
        QTest::addColumn<bool>("alreadyActive");
        QTest::addColumn<int>("starts");
        QTest::newRow("inactive before") << false << 1;
        QTest::newRow("active before") << true << 0;
    }

    void activatingTheControllerStartsItOnce()
    {
        QFETCH(bool, alreadyActive);
        QFETCH(int, starts);
        setControllerActive(alreadyActive);
        int started = 0;
        ProcessHooks hooks;
        hooks.onControllerActivated = [&started] { ++started; };
        activateController(&hooks);
        QVERIFY(controllerActive());
        QCOMPARE(started, starts);
        // A second activation while the role runs starts nothing more.
        activateController(&hooks);
        QCOMPARE(started, starts);
        // Ended and chosen again: the controller starts again.
        setControllerActive(false);
        activateController(&hooks);
        // The count depends on the row: 1 + 1 = 2 when the role began inactive, 0 + 1 = 1 when it
        // began active.
        QCOMPARE(started, starts + 1);
    }

    void activatingWithoutHooksOnlyMarksTheRole()
    {
        activateController(nullptr);
        QVERIFY(controllerActive());
        setControllerActive(false);
        // Hooks whose callback was left unset must be accepted just like a null pointer.
        const ProcessHooks empty;
        activateController(&empty);
        QVERIFY(controllerActive());
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ProcessHooks)
#include "tst_process_hooks.moc"
