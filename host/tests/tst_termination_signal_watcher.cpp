/*
 * Raises real signals in the test's own process and checks what a live watcher makes of them: a Qt
 * signal carrying the signal's number. One case checks that the handler installed earlier is back
 * once the watcher is destroyed. Another checks that a second watcher stays inactive while the
 * first one lives.
 */
#include "host/termination_signal_watcher.h"

#include "tests/support/event_loop.h"

#include <QSignalSpy>
#include <QTest>
#include <csignal>
#include "tests/support/test_runner.h"

using tarvex::host::TerminationSignalWatcher;

namespace
{

// Written inside a signal handler, hence the volatile sig_atomic_t.
volatile std::sig_atomic_t g_previousHandlerCalls = 0;

void previousHandler(int)
{
    g_previousHandlerCalls = g_previousHandlerCalls + 1;
}

} // namespace

class tst_TerminationSignalWatcher : public QObject
{
    Q_OBJECT

private slots:
    void turnsSignalsIntoRequests_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    void turnsSignalsIntoRequests()
    {
        QFETCH(int, signalNumber);
        TerminationSignalWatcher watcher;
        QVERIFY(watcher.isActive());
        QSignalSpy requests(&watcher, &TerminationSignalWatcher::terminationRequested);

        QCOMPARE(::raise(signalNumber), 0);
        // The request may come only once the event loop runs, so the spy is waited for, not read
        // straight after raise().
        QVERIFY(tarvex::test::waitForSignals(requests));
        QCOMPARE(requests.first().first().toInt(), signalNumber);
    }

    void restoresThePreviousHandler()
    {
        // Installed before the watcher is built, so this is the handler it has to put back.
        std::signal(SIGTERM, previousHandler);
        g_previousHandlerCalls = 0;
        {
            TerminationSignalWatcher watcher;
            ::raise(SIGTERM);
            QCOMPARE(int(g_previousHandlerCalls), 0);
        }
        ::raise(SIGTERM);
        QCOMPARE(int(g_previousHandlerCalls), 1);
        std::signal(SIGTERM, SIG_DFL);
    }

    void onlyOneWatcherAtATime()
    {
        TerminationSignalWatcher first;
        TerminationSignalWatcher second;
        QVERIFY(first.isActive());
        QVERIFY(!second.isActive());
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_TerminationSignalWatcher)
#include "tst_termination_signal_watcher.moc"
