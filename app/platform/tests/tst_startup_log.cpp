/*
 * Checks the startup trace, a list of timed lines shared by the whole process, and its copy in the
 * debug log.
 */
#include "platform/startup_log.h"

#include "tests/support/log_capture.h"

#include <QRegularExpression>
#include <QTest>
#include "tests/support/test_runner.h"

class tst_StartupLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function. Without it, lines from an earlier test would
    // stay in the trace and upset the counts.
    void init() { tarvex::resetStartupTraceForTests(); }

    void startsTheClockAtTheFirstEntry()
    {
        tarvex::test::LogCapture capture;
        tarvex::startupLog(QStringLiteral("Database opened"));
        tarvex::startupLog(QStringLiteral("Services registered"));

        const QStringList lines = tarvex::startupLogLines();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QStringLiteral("[0 ms] Database opened"));
        // Only the first entry has a fixed time, 0 ms; the second depends on the machine, so a
        // pattern accepts any whole number.
        QVERIFY2(QRegularExpression(QStringLiteral(R"(^\[\d+ ms\] Services registered$)"))
                     .match(lines[1])
                     .hasMatch(),
            qPrintable(lines[1]));
        QCOMPARE(capture.lines(),
            QStringList(
                { QStringLiteral("[STARTUP] ") + lines[0], QStringLiteral("[STARTUP] ") + lines[1] }));
        QCOMPARE(tarvex::startupTrace(), lines);
    }

    void handsOutACopy()
    {
        tarvex::startupLog(QStringLiteral("one"));
        // Clearing the returned list must leave the trace itself untouched.
        QStringList copy = tarvex::startupLogLines();
        copy.clear();
        QCOMPARE(tarvex::startupLogLines().size(), 1);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_StartupLog)
#include "tst_startup_log.moc"
