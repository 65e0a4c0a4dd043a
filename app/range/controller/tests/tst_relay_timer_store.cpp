/*
 * Checks how relay timers move between running lanes and rows of the relay_timer_state table:
 * restoring, saving, saving by the sync tick, and deleting. The tests build a TimerFixture, whose
 * controller reads the settable clock in now and works in a competition context with lanes 1 to 3.
 * They start lanes or insert rows, call the store through the controller, then compare lane state
 * or table rows. The expected values rest on the active relay being relay-2, so rows marked
 * relay-1 stand for another relay.
 */
#include "controller_fixture.h"
#include "storage/database.h"
#include "tests/support/event_loop.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::Json;
using tarvex::training::EventType;
using tarvex::training::MatchPhase;

// Lets the phase travel as a QTest data column through addColumn and QFETCH. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(tarvex::training::MatchPhase)

namespace
{

constexpr qint64 kRestoredAt = 1765000000000;

struct TimerFixture {
    // The timing is built inside the initialiser, so the controller gets its clock at
    // construction. The lambda reads now on each call, so it follows this object, which must stay
    // where it was built.
    TimerFixture()
        : f([this] {
            ControllerTiming timing = fastControllerTiming();
            timing.clockMs = [this] { return now; };
            return timing;
        }())
    {
        f.controller->setCompetitionContext(competitionRelayOn({ 1, 2, 3 }));
    }

    void activeLane(int lane, MatchPhase phase)
    {
        f.lanes.addOrUpdateLane(lane);
        tarvex::players::Player shooter;
        shooter.name = QStringLiteral("Shooter %1").arg(lane);
        f.lanes.configureLane(
            lane, shooter, EventType::airRifle10m, SessionType::match60, RuleSet::issf, true);
        f.lanes.startLaneSession(lane, phase);
    }

    // Sorted by lane number, so tests can address rows by position.
    QList<Json> rows()
    {
        return f.session.db->query(QStringLiteral("relay_timer_state"), {}, {}, QStringLiteral("laneNumber"));
    }

    // Writes to the table directly, so a test can set up rows that saveRelayTimers did not
    // produce. The two phase start columns are left out.
    void insertRow(
        int lane, const QString& relayId, const QString& phase, qint64 elapsedMs, bool paused, qint64 savedAt)
    {
        f.session.db->insert(QStringLiteral("relay_timer_state"),
            Json { { "laneNumber", lane }, { "relayId", relayId }, { "phase", phase },
                { "phaseElapsedMs", elapsedMs }, { "isPaused", paused ? 1 : 0 }, { "savedAt", savedAt } });
    }

    // Must stay declared before f: members are initialised in this order, and the clock handed to
    // f reads it.
    qint64 now = kRestoredAt;
    ControllerFixture f;
};

} // namespace

class tst_RelayTimerStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void restoresEachLaneWithTheDowntime_data()
    {
        QTest::addColumn<QString>("storedPhase");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<MatchPhase>("phase");
        QTest::addColumn<qint64>("elapsedS");
        // Saved at 09:00:00 with 10 min elapsed, restored at 09:03:00.
        QTest::newRow("running match lane counts the downtime")
            << "match" << false << MatchPhase::match << qint64(780);
        QTest::newRow("paused lane keeps its time") << "match" << true << MatchPhase::match << qint64(600);
        QTest::newRow("running sighting lane") << "sighting" << false << MatchPhase::sighting << qint64(780);
        QTest::newRow("unknown phase text restores in match")
            << "MATCH?" << false << MatchPhase::match << qint64(780);
    }

    void restoresEachLaneWithTheDowntime()
    {
        QFETCH(QString, storedPhase);
        QFETCH(bool, paused);
        QFETCH(MatchPhase, phase);
        QFETCH(qint64, elapsedS);
        TimerFixture t;
        t.activeLane(2, MatchPhase::sighting);
        // The save lies 180000 ms before the clock's now. A running lane therefore gets 600000 +
        // 180000 = 780000 ms, which is 780 s, while a paused one stays at 600 s.
        t.insertRow(2, QStringLiteral("relay-2"), storedPhase, 600000, paused, kRestoredAt - 180000);
        QVERIFY(run(t.f.controller->relayTimers().restoreRelayTimers())->done);
        const LaneState lane = *t.f.lanes.getLane(2);
        QCOMPARE(lane.phase, phase);
        QCOMPARE(lane.isPaused, paused);
        // elapsedTime works in microseconds, hence the division by 1000. nowMicros is not the
        // fixture's clock, and a running lane keeps counting after the restore, so under one
        // second of difference is accepted.
        QVERIFY(qAbs(lane.elapsedTime(nowMicros()) / 1000 - elapsedS * 1000) < 1000);
    }

    void restoresOnlyTheActiveRelaysRows()
    {
        TimerFixture t;
        t.activeLane(1, MatchPhase::sighting);
        t.activeLane(3, MatchPhase::sighting);
        // This row differs from the lane in phase, so applying it by mistake would move lane 1
        // from sighting to match.
        t.insertRow(1, QStringLiteral("relay-1"), QStringLiteral("match"), 900000, true, kRestoredAt);
        t.insertRow(3, QStringLiteral("relay-2"), QStringLiteral("match"), 60000, true, kRestoredAt);
        QVERIFY(run(t.f.controller->relayTimers().restoreRelayTimers())->done);
        QCOMPARE(t.f.lanes.getLane(1)->phase, MatchPhase::sighting);
        // An exact comparison works because the row is paused: 60000 ms is 60000000 microseconds,
        // whatever the current time.
        QCOMPARE(t.f.lanes.getLane(3)->elapsedTime(nowMicros()), qint64(60000000));
    }

    void savesOneRowPerActiveRelayLane()
    {
        TimerFixture t;
        t.activeLane(1, MatchPhase::match);
        t.activeLane(2, MatchPhase::sighting);
        t.f.lanes.pauseLaneTimer(2);
        // In the relay but never started, so it must not get a row.
        t.f.lanes.addOrUpdateLane(3);
        // Active, but not a lane of the relay.
        t.activeLane(4, MatchPhase::match);
        // An old row of another relay for the same lane. Saving has to replace it, or the count of
        // two and the relay-2 check on lane 1 would fail.
        t.insertRow(1, QStringLiteral("relay-1"), QStringLiteral("sighting"), 5, false, 1);
        QVERIFY(run(t.f.controller->relayTimers().saveRelayTimers())->done);
        const QList<Json> rows = t.rows();
        QCOMPARE(rows.size(), 2);
        const qint64 lane1Start = *t.f.lanes.getLane(1)->timerStartedAt / 1000;
        QCOMPARE(rows[0]["laneNumber"].get<int>(), 1);
        QCOMPARE(rows[0]["relayId"].get<std::string>(), "relay-2");
        QCOMPARE(rows[0]["phase"].get<std::string>(), "match");
        QCOMPARE(rows[0]["isPaused"].get<int>(), 0);
        QCOMPARE(rows[0]["matchStartMs"].get<qint64>(), lane1Start);
        // The start column matching the lane's phase is filled and the other stays null; lane 2
        // shows the reverse, even while paused.
        QVERIFY(rows[0]["sighterStartMs"].is_null());
        QCOMPARE(rows[0]["savedAt"].get<qint64>(), kRestoredAt);
        QCOMPARE(rows[1]["laneNumber"].get<int>(), 2);
        QCOMPARE(rows[1]["phase"].get<std::string>(), "sighting");
        QCOMPARE(rows[1]["isPaused"].get<int>(), 1);
        QVERIFY(rows[1]["matchStartMs"].is_null());
        QVERIFY(rows[1]["sighterStartMs"].is_number());
        QVERIFY(rows[1]["phaseElapsedMs"].get<qint64>() >= 0);
    }

    void theSyncTickSavesTheTimers()
    {
        TimerFixture t;
        t.activeLane(3, MatchPhase::match);
        // The tick hands back nothing to wait on here, so the test polls the table for the row.
        t.f.controller->syncTick();
        QVERIFY(tarvex::test::waitUntil([&] { return t.rows().size() == 1; }, 2000));
        QCOMPARE(t.rows()[0]["laneNumber"].get<int>(), 3);
    }

    void savesNothingOutsideARelay()
    {
        TimerFixture t;
        t.activeLane(1, MatchPhase::match);
        // An empty context means no active relay. The save still finishes, but writes no row for
        // the active lane.
        t.f.controller->setCompetitionContext({});
        QVERIFY(run(t.f.controller->relayTimers().saveRelayTimers())->done);
        QVERIFY(t.rows().isEmpty());
    }

    void deletesOnlyTheGivenRelaysRows()
    {
        TimerFixture t;
        t.insertRow(1, QStringLiteral("relay-1"), QStringLiteral("match"), 1, false, 1);
        t.insertRow(2, QStringLiteral("relay-2"), QStringLiteral("match"), 1, false, 1);
        QVERIFY(run(t.f.controller->relayTimers().deleteRelayRows(QStringLiteral("relay-2")))->done);
        const QList<Json> rows = t.rows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0]["relayId"].get<std::string>(), "relay-1");
    }
};

TARVEX_TEST_MAIN(tst_RelayTimerStore)
#include "tst_relay_timer_store.moc"
