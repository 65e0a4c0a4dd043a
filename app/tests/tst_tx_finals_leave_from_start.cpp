/*
 * Starts a two-lane final against fake targets, lets it run for five simulated seconds, leaves it
 * with the back button and inspects what the fakes were then sent. The received lines are cleared
 * between running and leaving, so a wipe seen afterwards cannot be left over from the start.
 */
#include "tx_finals_app.h"

#include "tests/support/test_runner.h"

namespace tst_tx_finals_leave_from_start
{

using namespace tarvex;
using namespace tarvex::test;

class TstTxFinalsLeaveFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { SimulationRun::end(); }

    // Leaving a running final: the targets' displays lose the final's standings and timer.
    void leavingARunningFinalWipesTheRealLanes()
    {
        using namespace tarvex::shell;
        SimulationRun run;
        Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        SimulationTargets fakes(QList<int> { 3, 4 });
        const QStringList ids = makePlayers({ "Ada Quill", "Bea Marsh" });
        simulation::TxFinalsLineupScreen* lineup = readyTwoLaneLineup(run.app, nav, ids);
        QVERIFY(lineup != nullptr);
        QVERIFY(clickWhenShown(lineup, QStringLiteral("txFinalsStartFinal")));
        auto* live = qobject_cast<simulation::TxFinalsLiveScreen*>(nav->top());
        QVERIFY(live != nullptr);
        QVERIFY(waitUntil([&] { return live->isStarted(); }, 15000));
        range::LaneManager& lanes = range::runningControllerService()->lanes();
        // Both lanes need a target address before the clock moves on.
        QVERIFY(waitUntil([&] { return lanes.getLane(3)->targetIp.has_value() && lanes.getLane(4)->targetIp.has_value(); }, 15000));
        for (int second = 0; second < 5; ++second) {
            run.ticks->advance(1000);
            QCoreApplication::processEvents();
        }
        // The argument is the position in the list given to the fakes, counted from one, not the
        // lane number: 1 is lane 3 and 2 is lane 4.
        FakeTarget& lane3 = fakes.lane(1);
        FakeTarget& lane4 = fakes.lane(2);
        QVERIFY(waitUntil([&] { return phaseSent(lane3, QStringLiteral("sighting")); }));
        lane3.clearReceived();
        lane4.clearReceived();
        // The flags build up over the lines, so the two messages may come in either order.
        // Matching is on raw text: an empty entries list written with a space after the colon
        // would not count.
        const auto wiped = [](FakeTarget& target) {
            bool standings = false;
            bool timer = false;
            for (const QString& line : target.receivedLines()) {
                standings = standings
                    || (line.contains(QStringLiteral("FINALS_STANDINGS")) && line.contains(QStringLiteral("\"entries\":[]")));
                timer = timer || (line.contains(QStringLiteral("FINALS_TIMER")) && line.contains(QStringLiteral("\"remaining\":-1")));
            }
            return standings && timer;
        };
        // The first press must leave the live screen on top; only the second one leaves the final.
        QVERIFY(clickWhenShown(live, QStringLiteral("txFinalsLiveBack")));
        QVERIFY(nav->top() == live);
        QVERIFY(clickWhenShown(live, QStringLiteral("txFinalsLiveBack")));
        // Compares pointers, so the same lineup screen has to come back, not a new one.
        QVERIFY(waitUntil([&] { return nav->top() == lineup; }));
        QVERIFY(waitUntil([&] { return wiped(lane3) && wiped(lane4); }));
        QVERIFY(!lanes.hasLane(5));
        QVERIFY(!lanes.hasLane(10));
    }
};

TARVEX_TEST_MAIN(TstTxFinalsLeaveFromStart)
} // namespace tst_tx_finals_leave_from_start
#include "tst_tx_finals_leave_from_start.moc"
