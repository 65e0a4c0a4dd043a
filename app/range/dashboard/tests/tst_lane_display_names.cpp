/*
 * Checks how lane display tablets are named, sorted and rated by age, and which lanes are offered
 * when one is moved. Names are not stored: laneDisplayName works them out from the tablets in the
 * registry, so they change when one leaves. The move options are read from a LaneManager instead.
 * Connection times and ages are fixed numbers, so no result depends on the real clock.
 */
#include "range/controller/lane_manager.h"
#include "range/dashboard/lane_display_names.h"
#include "range/dashboard/lane_move_options.h"
#include "range/display_link/lane_display_registry.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::range;

namespace
{

// Takes the connection time as an argument, so a test can set the order of tablets apart from the
// order in which it registers them.
LaneDisplayClientPtr namedTablet(const QString& id, int lane, qint64 connectedAtMs)
{
    auto client = std::make_shared<LaneDisplayClient>();
    client->tabletId = id;
    client->lane = lane;
    client->connectedAtMs = connectedAtMs;
    client->lastSeenMs = connectedAtMs;
    return client;
}

} // namespace

class tst_LaneDisplayNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The first tablet of a lane has no letter, the second gets "a", and so on up to "z" at
    // position 26. From 27 on there is no letter left and the position itself is added. Lane
    // numbers are padded to two digits, longer ones stay whole.
    void namesTabletsByLaneAndConnectionTime_data()
    {
        QTest::addColumn<int>("lane");
        QTest::addColumn<int>("tablets");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("name");
        QTest::newRow("alone on 7") << 7 << 1 << 0 << "Lane07";
        QTest::newRow("alone on 120") << 120 << 1 << 0 << "Lane120";
        QTest::newRow("first of three") << 5 << 3 << 0 << "Lane05";
        QTest::newRow("second of three") << 5 << 3 << 1 << "Lane05a";
        QTest::newRow("third of three") << 5 << 3 << 2 << "Lane05b";
        // 28 tablets are registered so that the positions 26 and 27 both exist in the list.
        QTest::newRow("position 26") << 5 << 28 << 26 << "Lane05z";
        QTest::newRow("position 27") << 5 << 28 << 27 << "Lane05+27";
    }

    void namesTabletsByLaneAndConnectionTime()
    {
        QFETCH(int, lane);
        QFETCH(int, tablets);
        QFETCH(int, position);
        LaneDisplayRegistry registry;
        // Registered out of connection order: the name follows connectedAt, not the registry order.
        QList<LaneDisplayClientPtr> clients;
        // Counting down while prepending leaves clients[i] holding tablet i. With three tablets
        // the registry receives t2, t1, t0, while the list reads t0, t1, t2 with times 1000, 1010
        // and 1020.
        for (int i = tablets - 1; i >= 0; --i) {
            clients.prepend(namedTablet(QStringLiteral("t%1").arg(i), lane, 1000 + i * 10));
            registry.registerLaneDisplay(clients.first());
        }
        // This tablet connected before all the others but belongs to the next lane. If lanes were
        // not kept apart, it would shift the letters by one.
        registry.registerLaneDisplay(namedTablet(QStringLiteral("other"), lane + 1, 0));
        // QTEST fetches the expected name from the row's "name" column, so there is no QFETCH for
        // it above.
        QTEST(laneDisplayName(registry, *clients[position]), "name");
    }

    // A letter is a place in the order and not a lasting name: anything that keeps one across a
    // removal may end up pointing at another tablet.
    void lettersMoveUpWhenAnEarlierTabletLeaves()
    {
        LaneDisplayRegistry registry;
        const auto first = namedTablet(QStringLiteral("a"), 5, 100);
        const auto second = namedTablet(QStringLiteral("b"), 5, 200);
        const auto third = namedTablet(QStringLiteral("c"), 5, 300);
        for (const auto& client : { first, second, third }) {
            registry.registerLaneDisplay(client);
        }
        QCOMPARE(laneDisplayName(registry, *third), QStringLiteral("Lane05b"));
        // With the oldest tablet gone, the second loses its letter and the third goes from "b" to
        // "a".
        registry.removeLaneDisplay(first);
        QCOMPARE(laneDisplayName(registry, *second), QStringLiteral("Lane05"));
        QCOMPARE(laneDisplayName(registry, *third), QStringLiteral("Lane05a"));
        const auto sorted = sortedLaneDisplays(registry);
        QCOMPARE(sorted.size(), std::size_t(2));
        QCOMPARE(sorted[0]->tabletId, QStringLiteral("b"));
    }

    void sortsByLaneThenConnectionAndListsLanesOnce()
    {
        LaneDisplayRegistry registry;
        // Lane 12 connected before late5 (50 against 90) and is registered first, yet it has to
        // sort last, because the lane counts before the time.
        registry.registerLaneDisplay(namedTablet(QStringLiteral("late12"), 12, 50));
        registry.registerLaneDisplay(namedTablet(QStringLiteral("late5"), 5, 90));
        registry.registerLaneDisplay(namedTablet(QStringLiteral("early5"), 5, 10));
        QStringList order;
        for (const auto& client : sortedLaneDisplays(registry)) {
            order << client->tabletId;
        }
        QCOMPARE(order, QStringList({ "early5", "late5", "late12" }));
        // Two tablets on lane 5 give one entry. This list is not sorted by lane: 12 comes first,
        // as it was registered here.
        QCOMPARE(laneDisplayLanes(registry), QList<int>({ 12, 5 }));
    }

    // Ages are cut to whole seconds before they are judged: 4999 ms is 4 s and still "Synced",
    // 10999 ms is 10 s and still green, 30500 ms is 30 s and not yet red.
    void showsFreshnessBySecondsSinceLastSeen_data()
    {
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colour");
        QTest::newRow("4 s") << qint64(4999) << "Synced"
                             << "#3fb950";
        QTest::newRow("5 s") << qint64(5000) << "5s ago"
                             << "#3fb950";
        QTest::newRow("10 s") << qint64(10999) << "10s ago"
                              << "#3fb950";
        QTest::newRow("11 s") << qint64(11000) << "11s ago"
                              << "#d29922";
        QTest::newRow("30 s") << qint64(30500) << "30s ago"
                              << "#d29922";
        QTest::newRow("31 s") << qint64(31000) << "31s ago"
                              << "#f85149";
        // A last-seen time ahead of the current time gives a negative age, which counts as fresh
        // and is not printed.
        QTest::newRow("clock behind") << qint64(-2000) << "Synced"
                                      << "#3fb950";
    }

    void showsFreshnessBySecondsSinceLastSeen()
    {
        QFETCH(qint64, ageMs);
        // The base of 1000000 has no meaning of its own; just the distance between the two times
        // matters.
        const LaneDisplayFreshness freshness
            = laneDisplayFreshness(wholeSecondsBetween(1000000, 1000000 + ageMs));
        QTEST(freshness.text, "text");
        // QColor::name() gives lower-case #rrggbb, so the expected colours are written that way.
        QTEST(freshness.colour.name(), "colour");
    }

    // The statuses are stored as int, so LaneMoveStatus needs no meta-type declaration. The
    // current lane is listed too, but marked as such and not selectable.
    void offersEveryLaneButTheCurrentOne_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<QList<int>>("lanes");
        QTest::addColumn<QList<int>>("statuses");
        using S = LaneMoveStatus;
        // Lanes 1 and 2 connected (2 running a session), 3 known but not connected.
        QTest::newRow("current lane missing from the registry")
            << 4 << QList<int> { 1, 2, 3, 4 }
            << QList<int> { int(S::free), int(S::inUse), int(S::offline), int(S::current) };
        // Lane 2 is the current lane and also runs a session; current has to win over in use.
        QTest::newRow("current lane held")
            << 2 << QList<int> { 1, 2, 3 } << QList<int> { int(S::free), int(S::current), int(S::offline) };
    }

    void offersEveryLaneButTheCurrentOne()
    {
        QFETCH(int, current);
        QFETCH(QList<int>, lanes);
        QFETCH(QList<int>, statuses);
        LaneManager manager;
        // Added out of order, while the options are expected in ascending order.
        for (int lane : { 3, 1, 2 }) {
            manager.addOrUpdateLane(lane);
        }
        manager.setLaneConnected(1, true);
        manager.setLaneConnected(2, true);
        // The updater gets the old state and returns a new one with the changes applied. This
        // marks lane 2 as active without starting a real session.
        manager.updateLane(2, [](const LaneState& state) {
            LaneChanges changes;
            changes.isSessionActive = true;
            return state.with(changes);
        });
        const QList<LaneMoveOption> options = laneMoveOptions(current, manager);
        QList<int> shownLanes;
        QList<int> shownStatuses;
        for (const LaneMoveOption& option : options) {
            shownLanes << option.lane;
            shownStatuses << int(option.status);
            if (option.lane == current) {
                QVERIFY(!option.selectable());
            }
        }
        QCOMPARE(shownLanes, lanes);
        QCOMPARE(shownStatuses, statuses);
    }

    void wordsTheConfirmations()
    {
        QCOMPARE(laneMoveTileLabel(4), QStringLiteral("Lane 04"));
        // The lane numbers are padded to two digits, and 112 is kept whole. The tablet's name is
        // passed in as finished text, so its letter does not show up in the lane numbers.
        QCOMPARE(reassignQuestion(QStringLiteral("Lane05"), 5, 7),
            QStringLiteral("Reassign Lane05 from Lane 05 → Lane 07?"));
        QCOMPARE(reassignQuestion(QStringLiteral("Lane05a"), 5, 112),
            QStringLiteral("Reassign Lane05a from Lane 05 → Lane 112?"));
        QCOMPARE(kickQuestion(QStringLiteral("Lane05a")),
            QStringLiteral("Lane05a will be disconnected. It will auto-reconnect unless the operator removes "
                           "it from the network."));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_LaneDisplayNames)
#include "tst_lane_display_names.moc"
