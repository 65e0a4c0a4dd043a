#pragma once

// One executable per test folder runs any of its QTest classes, chosen by name
// on the command line; each class is still its own ctest test and process.

#include <QTest>

#include <string>

namespace tarvex::test
{

using TestBody = int (*)(int argc, char** argv);

// Called from static initialisers; a second class under one name aborts the runner.
bool registerTestCase(const std::string& name, TestBody body);

// "tst_x" of ".../tst_x.cpp".
std::string testNameOfSource(const char* path);

// argv[1] names the test case; the rest goes to QTest. Without a known name it
// lists the cases and fails.
int runRegisteredTest(int argc, char** argv);

// Delivers what the last test left queued (deferred deletes, coroutines resumed
// from the event loop) before the application object goes, as the running
// application's loop would; otherwise their frames are reported as leaks.
void finishPendingWork();

// A check over the whole test case, run once its test functions are done (the layout watch of
// runners with widgets, the faults the started applications' own watches found); it returns the
// number of faults it found, which fail the case. Each check is added once.
using AfterTestCheck = int (*)();
void addAfterTestCheck(AfterTestCheck check);
// The faults of every check added.
int runAfterTestCheck();

} // namespace tarvex::test

#define TARVEX_TEST_CONCAT_IMPL(a, b) a##b
#define TARVEX_TEST_CONCAT(a, b) TARVEX_TEST_CONCAT_IMPL(a, b)

// The case is registered under its source file's name (tst_x.cpp → tst_x), which is its
// ctest name. One registration per file, uniquely named, so a folder's tests can share a
// unity batch.
#define TARVEX_TEST_CASE_IMPL(TestObject, ...)                                                                \
    namespace                                                                                                 \
    {                                                                                                         \
    [[maybe_unused]] const bool TARVEX_TEST_CONCAT(tarvexTestCaseRegistered, __COUNTER__)                     \
        = ::tarvex::test::registerTestCase(::tarvex::test::testNameOfSource(__FILE__),                        \
            [](int argc, char** argv) -> int {                                                                \
                QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                            \
                __VA_ARGS__                                                                                   \
                int result = 0;                                                                               \
                {                                                                                             \
                    TestObject tc;                                                                            \
                    QTest::setMainSourcePath(__FILE__);                                                       \
                    result = QTest::qExec(&tc, argc, argv);                                                   \
                }                                                                                             \
                if (::tarvex::test::runAfterTestCheck() > 0 && result == 0) {                                 \
                    result = 1;                                                                               \
                }                                                                                             \
                ::tarvex::test::finishPendingWork();                                                          \
                return result;                                                                                \
            });                                                                                               \
    }

// The same application objects as QTEST_MAIN, QTEST_GUILESS_MAIN and QTEST_APPLESS_MAIN.
#define TARVEX_TEST_MAIN(TestObject) TARVEX_TEST_CASE_IMPL(TestObject, QTEST_MAIN_SETUP())
#define TARVEX_TEST_GUILESS_MAIN(TestObject) TARVEX_TEST_CASE_IMPL(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
#define TARVEX_TEST_APPLESS_MAIN(TestObject) TARVEX_TEST_CASE_IMPL(TestObject)
