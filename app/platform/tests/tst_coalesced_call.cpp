/*
 * Checks that CoalescedCall turns many requests into one run when its interval ends, and that
 * runNow() uses up a pending request. Runs are counted while the event loop is turned by hand.
 */
#include "platform/coalesced_call.h"

#include "tests/support/event_loop.h"

#include <QElapsedTimer>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace std::chrono_literals;
using tarvex::CoalescedCall;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;

class tst_CoalescedCall : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aBurstMakesOneRunAtTheWaitsEnd()
    {
        int runs = 0;
        CoalescedCall call(50ms, [&runs] { ++runs; });
        for (int i = 0; i < 100; ++i) {
            call.request();
        }
        QCOMPARE(runs, 0);
        QVERIFY(call.isPending());
        QVERIFY(waitUntil([&] { return runs == 1; }, 2000));
        // Three more intervals, in which a second run left over from the burst would show.
        spinFor(150);
        QCOMPARE(runs, 1);
        QVERIFY(!call.isPending());
    }

    // Requests that never pause still get a run each interval: later requests do not push it back.
    void aSteadyStreamIsNotStarved()
    {
        int runs = 0;
        CoalescedCall call(40ms, [&runs] { ++runs; });
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 400) {
            call.request();
            spinFor(5);
        }
        // If each request restarted the 40 ms wait, requests about 5 ms apart would give no run at
        // all. 400 / 40 makes 10 runs at best; 4 allows for a slow machine, 11 for one at the
        // edge.
        QVERIFY2(runs >= 4, qPrintable(QStringLiteral("%1 runs in 400 ms").arg(runs)));
        QVERIFY(runs <= 11);
    }

    void runNowTakesThePendingRequest()
    {
        int runs = 0;
        CoalescedCall call(30ms, [&runs] { ++runs; });
        call.request();
        call.runNow();
        QCOMPARE(runs, 1);
        QVERIFY(!call.isPending());
        spinFor(100);
        QCOMPARE(runs, 1);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_CoalescedCall)
#include "tst_coalesced_call.moc"
