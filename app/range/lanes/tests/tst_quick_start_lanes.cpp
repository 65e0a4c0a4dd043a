#include "range/controller/lane_manager.h"
#include "range/lanes/quick_start_all.h"
#include "range/lanes/range_type_events.h"

#include "tests/support/test_runner.h"
#include <QCoroTimer>
#include <QTest>
#include <QTimer>

using namespace tarvex;
using namespace tarvex::range;

namespace
{

// Lanes 1 to 5: 1, 2 and 4 connected with an address; 3 has an address but no link; 5 is linked
// without an address.
void fillLanes(LaneManager& lanes)
{
    for (int lane = 1; lane <= 5; ++lane) {
        lanes.addOrUpdateLane(
            lane, lane == 5 ? std::nullopt : std::optional(QStringLiteral("127.0.0.%1").arg(lane)));
        // Lanes 3 and 5 each fail exactly one of the two conditions, so dropping either check from
        // quickStartLanes would let one of them through.
        lanes.setLaneConnected(lane, lane != 3);
    }
}

} // namespace

class tst_QuickStartLanes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lanesAreConnectedWithAnAddress_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("none selected") << QList<int> {} << QList<int> { 1, 2, 4 };
        QTest::newRow("selection limits") << QList<int> { 2, 4 } << QList<int> { 2, 4 };
        // Being selected does not override the conditions: 3 lacks the link and 5 the address,
        // which leaves 4.
        QTest::newRow("unconnected selected left out") << QList<int> { 3, 4, 5 } << QList<int> { 4 };
        QTest::newRow("only unconnected selected") << QList<int> { 3 } << QList<int> {};
    }

    void lanesAreConnectedWithAnAddress()
    {
        QFETCH(QList<int>, selected);
        QFETCH(QList<int>, expected);
        LaneManager lanes;
        fillLanes(lanes);
        // The selection passes through an unordered QSet, so the order of the result can only come
        // from the registry.
        QCOMPARE(quickStartLanes(lanes, QSet<int>(selected.begin(), selected.end())), expected);
    }

    void onlyUnlimitedSkipsSighting_data()
    {
        QTest::addColumn<SessionType>("type");
        QTest::addColumn<training::MatchPhase>("phase");
        QTest::newRow("unlimited") << SessionType::unlimited << training::MatchPhase::match;
        QTest::newRow("40") << SessionType::match40 << training::MatchPhase::sighting;
        QTest::newRow("60") << SessionType::match60 << training::MatchPhase::sighting;
        QTest::newRow("finals") << SessionType::finals << training::MatchPhase::sighting;
    }

    void onlyUnlimitedSkipsSighting()
    {
        QFETCH(SessionType, type);
        QFETCH(training::MatchPhase, phase);
        QCOMPARE(quickStartPhase(type), phase);
    }

    void everyLaneIsAssignedBeforeAnyStarts()
    {
        QStringList calls;
        int running = 0;
        int mostAtOnce = 0;
        QuickStartLaneSteps steps { [&calls](int lane, const QuickStartChoice&) {
                                       calls.append(QStringLiteral("assign %1").arg(lane));
                                   },
            [&](int lane, training::MatchPhase) -> QCoro::Task<bool> {
                // Logged before the first suspension, so the call order shows when each start was
                // launched, not when it finished.
                calls.append(QStringLiteral("start %1").arg(lane));
                ++running;
                // The peak tells overlap from sequence: starts awaited one by one would never
                // raise it above 1.
                mostAtOnce = std::max(mostAtOnce, running);
                QTimer timer;
                timer.setSingleShot(true);
                timer.start(10);
                // Suspends without blocking, which lets the other starts run while this one is
                // pending. The timer lives in the coroutine frame and so survives the wait.
                co_await qCoro(timer).waitForTimeout();
                --running;
                // Lane 2 reports a failed start, yet the count expected below is still 3, because
                // the result counts the lanes handled and not the acknowledgements.
                co_return lane != 2;
            } };
        QuickStartChoice choice;
        choice.player.name = QStringLiteral("Anna");
        // waitFor spins an event loop until the task is done; the timers need that loop to fire.
        // The lambdas capture locals by reference, which is sound because the wait ends before
        // those locals go out of scope.
        QCOMPARE(QCoro::waitFor(startLanesFromQuickStartAll({ 1, 2, 3 }, choice, steps)), 3);
        QCOMPARE(
            calls, (QStringList { "assign 1", "assign 2", "assign 3", "start 1", "start 2", "start 3" }));
        // The starts run together.
        QCOMPARE(mostAtOnce, 3);
        // Zero shows that the task finished only after every start had resumed and completed, not
        // merely after launching them.
        QCOMPARE(running, 0);
    }

    void noticeNamesEventAndSessionType()
    {
        QuickStartChoice choice;
        choice.event = training::EventType::airRifle10m;
        choice.sessionType = SessionType::match60;
        QCOMPARE(quickStartNotice(8, choice), QStringLiteral("Started 8 lanes: AR 10m / 60-Shot"));
    }

    void rangeEventsInTheirOrder()
    {
        using training::EventType;
        // QList comparison is sensitive to order, so these checks pin the sequence of the events
        // as well as their presence.
        QCOMPARE(eventsForRangeType(shell::RangeType::range10m),
            (QList<EventType> { EventType::airPistol10m, EventType::airRifle10m }));
        QCOMPARE(eventsForRangeType(shell::RangeType::range25m),
            (QList<EventType> { EventType::sportsPistol25m, EventType::standardPistol25m,
                EventType::centreFire25m, EventType::rapidFire25m }));
        QCOMPARE(eventsForRangeType(shell::RangeType::range50m),
            (QList<EventType> { EventType::freePistol50m, EventType::rifleProne50m, EventType::rifle3P50m }));
    }
};

// The test class has Q_OBJECT inside a .cpp file, so the moc output must be included here, after
// the class definition.
TARVEX_TEST_MAIN(tst_QuickStartLanes)
#include "tst_quick_start_lanes.moc"
