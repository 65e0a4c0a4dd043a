#pragma once

// One executable per test folder runs any of its QTest classes, chosen by name
// on the command line; each class is still its own ctest test and process.

#include <QTest>

namespace tarvex::test
{

using TestBody = int (*)(int argc, char** argv);

// Called from static initialisers; a second class under one name aborts the runner.
bool registerTestCase(const char* name, TestBody body);

// argv[1] names the test case; the rest goes to QTest. Without a known name it
// lists the cases and fails.
int runRegisteredTest(int argc, char** argv);

// Delivers what the last test left queued (deferred deletes, coroutines resumed
// from the event loop) before the application object goes, as the running
// application's loop would; otherwise their frames are reported as leaks.
void finishPendingWork();

} // namespace tarvex::test

// TARVEX_TEST_NAME, the ctest name, is defined by tarvex_add_test on the test's first source.
#define TARVEX_TEST_CASE_IMPL(TestObject, ...)                                                                \
    namespace                                                                                                 \
    {                                                                                                         \
    int tarvexRunTestCase(int argc, char** argv)                                                              \
    {                                                                                                         \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                    \
        __VA_ARGS__                                                                                           \
        int result = 0;                                                                                       \
        {                                                                                                     \
            TestObject tc;                                                                                    \
            QTest::setMainSourcePath(__FILE__);                                                               \
            result = QTest::qExec(&tc, argc, argv);                                                           \
        }                                                                                                     \
        ::tarvex::test::finishPendingWork();                                                                  \
        return result;                                                                                        \
    }                                                                                                         \
    [[maybe_unused]] const bool tarvexTestCaseRegistered                                                      \
        = ::tarvex::test::registerTestCase(TARVEX_TEST_NAME, &tarvexRunTestCase);                             \
    }

// The same application objects as QTEST_MAIN, QTEST_GUILESS_MAIN and QTEST_APPLESS_MAIN.
#define TARVEX_TEST_MAIN(TestObject) TARVEX_TEST_CASE_IMPL(TestObject, QTEST_MAIN_SETUP())
#define TARVEX_TEST_GUILESS_MAIN(TestObject) TARVEX_TEST_CASE_IMPL(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
#define TARVEX_TEST_APPLESS_MAIN(TestObject) TARVEX_TEST_CASE_IMPL(TestObject)
