/*
 * Checks what the controller does with reports that are not scored shots: sensor rejects, hits on
 * an idle lane during a stress test, and counted disconnects and signal readings. The first two
 * tests send JSON from fake targets and read the outcome from the lane state, the ops log and the
 * lines relayed back. The third calls the counting functions directly, with a clock it moves
 * itself. The stress test object defined here supplies the counters that the controller and those
 * functions write into.
 */
#include "controller_fixture.h"
#include "range/controller/stress_counting.h"
#include "range/ops/ops_event.h"
#include "tests/support/event_loop.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::Json;
using tarvex::test::FakeTarget;
using tarvex::test::waitUntil;
using tarvex::training::EventType;
using tarvex::training::MatchPhase;

namespace
{

// A running stress test over the given lanes, each with its counter record.
class RunningStressTest : public StressTestService
{
public:
    explicit RunningStressTest(QSet<int> lanes)
        : m_lanes(std::move(lanes))
    {
        for (int lane : std::as_const(m_lanes)) {
            // Indexing creates the default record. Nothing is inserted later, so the pointers
            // handed out by countersForLane stay valid while the object lives.
            m_counters[lane];
        }
    }
    bool isRunning() const override { return true; }
    QSet<int> lanesUnderTest() const override { return m_lanes; }
    // A lane outside the test gives null, and the counting code then skips it. Creating a record
    // here instead would start counting lanes that are not under test.
    StressLaneStats* countersForLane(int lane) override
    {
        const auto it = m_counters.find(lane);
        return it == m_counters.end() ? nullptr : &*it;
    }
    void countReconnect(int) override { }

private:
    QSet<int> m_lanes;
    QHash<int, StressLaneStats> m_counters;
};

QStringList stressMessages(const OpsLog& log, bool criticalOnly = false)
{
    QStringList out;
    for (const OpsEvent& event : log.allOpsEvents()) {
        if (event.type == OpsEventType::stressTestIssue
            && (!criticalOnly || event.severity == OpsEventSeverity::critical)) {
            out.append(event.message);
        }
    }
    return out;
}

// Without a value MISSING is left out altogether, not sent as null or empty, since the absent key
// is a case of its own.
Json reject(std::optional<QString> missing, int sensors, int shotNum)
{
    Json object { { "REJECT", true }, { "SENSORS", sensors }, { "SHOT_NUM", shotNum } };
    if (missing) {
        object["MISSING"] = *missing;
    }
    return object;
}

// A controller like the fixture's, with a running stress test.
void rebuildWithStress(ControllerFixture& f, StressTestService& stress)
{
    // Releasing the old controller first keeps two of them from working on the same lanes and log
    // at once: plain assignment would build the new one before destroying the old. Targets have to
    // be registered after this call, because the links belong to the controller.
    f.controller.reset();
    ControllerParts parts;
    parts.lanes = &f.lanes;
    parts.opsLog = &f.opsLog;
    parts.sessions = f.repository.get();
    parts.database = f.session.helper.get();
    parts.health = &f.health;
    parts.stressTest = &stress;
    f.controller = std::make_unique<ControllerService>(parts, fastControllerTiming());
}

} // namespace

class tst_ControllerRejects : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rejectsCountEachMissingSensorAndReachTheTablet()
    {
        ControllerFixture f;
        FakeTarget& target = f.addTarget(4, 40);
        QVERIFY(f.registerTarget(target, QStringLiteral("Lane 04")));
        const QString label = f.controller->targetLabel(4);
        QCOMPARE(f.controller->targetLabel(9), QStringLiteral("Lane 9"));

        target.sendJson(reject(QStringLiteral("N, E"), 2, 5));
        QVERIFY(waitUntil([&] { return !f.lanes.getLane(4)->sensorFailureCounts.isEmpty(); }));
        LaneState lane = *f.lanes.getLane(4);
        QCOMPARE(lane.sensorFailureCounts.value(QStringLiteral("N")), qint64(1));
        QCOMPARE(lane.sensorFailureCounts.value(QStringLiteral("E")), qint64(1));
        QCOMPARE(*lane.sensorWarning,
            label
                + QStringLiteral(
                    ": Shot #5 rejected — Sensor N, E not responding (2/4 sensors). Check sensor cable."));
        QVERIFY(waitUntil([&] { return relayLinesOf(target, QStringLiteral("SHOT_REJECTED")).size() == 1; }));
        const Json line = relayLinesOf(target, QStringLiteral("SHOT_REJECTED")).first();
        QCOMPARE(line["lane"].get<int>(), 4);
        QCOMPARE(line["data"]["missingSensor"].get<std::string>(), std::string("N, E"));
        QCOMPARE(line["data"]["sensorCount"].get<int>(), 2);
        QCOMPARE(line["data"]["shotNum"].get<int>(), 5);
        QCOMPARE(line["data"]["message"].get<std::string>(),
            std::string("Shot not scored — sensor issue. Wait for range officer."));

        // N already stood at 1, so two more make 3. There the warning stops describing the single
        // shot and asks for a hardware check.
        target.sendJson(reject(QStringLiteral("N"), 3, 6));
        target.sendJson(reject(QStringLiteral("N"), 3, 7));
        QVERIFY(waitUntil(
            [&] { return f.lanes.getLane(4)->sensorFailureCounts.value(QStringLiteral("N")) == 3; }));
        lane = *f.lanes.getLane(4);
        QCOMPARE(*lane.sensorWarning,
            label + QStringLiteral(": Sensor N has failed 3 times. Hardware check required!"));

        // Without MISSING the sensor is "?".
        target.sendJson(reject(std::nullopt, 3, 8));
        QVERIFY(
            waitUntil([&] { return f.lanes.getLane(4)->sensorFailureCounts.contains(QStringLiteral("?")); }));
        const QList<OpsEvent> events = f.opsLog.allOpsEvents();
        QCOMPARE(events.last().type, OpsEventType::shotRejected);
        QCOMPARE(events.last().severity, OpsEventSeverity::critical);
        // The 4 is the number of rejects, not the sum of the sensor counts, which by now is 5 (N
        // 3, E 1, ? 1).
        QCOMPARE(events.last().message, QStringLiteral("4 sensor failures (?) — HARDWARE CHECK REQUIRED!"));
        QVERIFY(waitUntil([&] { return relayLinesOf(target, QStringLiteral("SHOT_REJECTED")).size() == 4; }));
        // A rejected shot is not scored.
        QVERIFY(f.lanes.getLane(4)->matchShots.empty());
    }

    void phantomsOfAnIdleLaneUnderTestAreCountedAndClassified()
    {
        ControllerFixture f;
        RunningStressTest stress({ 1, 2 });
        rebuildWithStress(f, stress);
        FakeTarget& one = f.addTarget(1, 41);
        FakeTarget& two = f.addTarget(2, 42);
        FakeTarget& three = f.addTarget(3, 43);
        QVERIFY(f.registerTarget(one, QStringLiteral("Lane 01")));
        QVERIFY(f.registerTarget(two, QStringLiteral("Lane 02")));
        QVERIFY(f.registerTarget(three, QStringLiteral("Lane 03")));

        for (int i = 0; i < 21; ++i) {
            one.sendJson(Json { { "x", 0.1 * i }, { "y", 0.0 }, { "decimal", 10.9 }, { "ts", 1000 + i } });
            // The wait after the eleventh shot lets the log be read while it holds just the first
            // message. The text carries the count at which it was written, so 11 and later 21 show
            // which phantom raised it.
            if (i == 10) {
                QVERIFY(waitUntil([&] { return stress.countersForLane(1)->phantomTotal == 11; }));
                QCOMPARE(stressMessages(f.opsLog),
                    QStringList { QStringLiteral("Stress test: Sensor noise / EMI — 11× phantoms") });
            }
        }
        QVERIFY(waitUntil([&] { return stress.countersForLane(1)->phantomTotal == 21; }));
        QCOMPARE(stressMessages(f.opsLog, true),
            QStringList { QStringLiteral("Stress test: Motor vibration suspected — 21× 10.9 phantoms") });
        QCOMPARE(stress.countersForLane(1)->phantom109, 21);

        // The edge lies between 10.84 and 10.85: the higher one counts as a 10.9 phantom, the
        // lower as other. A zero and a score that is not a number both go to the 0.0 counter,
        // which gives 1 + 1 + 2 = 4.
        for (const Json& score : { Json(10.85), Json(10.84), Json(0.0), Json("high") }) {
            two.sendJson(Json { { "x", 1.0 }, { "y", 1.0 }, { "decimalScore", score } });
        }
        QVERIFY(waitUntil([&] { return stress.countersForLane(2)->phantomTotal == 4; }));
        QCOMPARE(stress.countersForLane(2)->phantom109, 1);
        QCOMPARE(stress.countersForLane(2)->phantomOther, 1);
        QCOMPARE(stress.countersForLane(2)->phantom00, 2);

        // A lane with an active session shoots for real; a lane not under test is no phantom.
        tarvex::players::Player shooter;
        shooter.name = QStringLiteral("Real");
        f.lanes.configureLane(
            2, shooter, EventType::airRifle10m, SessionType::unlimited, RuleSet::issf, true);
        f.lanes.startLaneSession(2, MatchPhase::match);
        two.sendJson(Json { { "x", 0.2 }, { "y", 0.1 }, { "ts", 5000 } });
        QVERIFY(waitUntil([&] { return f.lanes.getLane(2)->matchShots.size() == 1; }));
        QCOMPARE(stress.countersForLane(2)->phantomTotal, 4);
        const int eventsBefore = static_cast<int>(f.opsLog.allOpsEvents().size());
        three.sendJson(Json { { "x", 0.2 }, { "y", 0.1 }, { "ts", 5000 } });
        // Something that must not happen cannot be waited for, so the loop runs for 100 ms and the
        // log is then compared with its earlier size. The 2 stress messages are both from lane 1.
        tarvex::test::spinFor(100);
        QCOMPARE(stressMessages(f.opsLog).size(), 2);
        QCOMPARE(static_cast<int>(f.opsLog.allOpsEvents().size()), eventsBefore);
    }

    void disconnectsAndRejectsWriteOnTheirCounts()
    {
        // The log gets its time from the lambda, which captures this variable by reference, so
        // moving it ahead ages the log's entries without a real wait.
        QDateTime now = QDateTime::currentDateTime();
        OpsLog log(nullptr, [&now] { return now; });
        RunningStressTest stress({ 5 });
        for (int n = 1; n <= 4; ++n) {
            now = now.addSecs(61);
            countStressDisconnect(stress, log, 5);
        }
        // Of four disconnects the first and the fourth are written, the fourth as critical. The
        // extra parentheses keep the macro from splitting the list at its comma.
        QCOMPARE(stressMessages(log),
            (QStringList { QStringLiteral("Stress test: Disconnected (1× total)"),
                QStringLiteral("Stress test: Disconnected (4× total)") }));
        QCOMPARE(stressMessages(log, true),
            QStringList { QStringLiteral("Stress test: Disconnected (4× total)") });

        OpsLog rejects(nullptr, [&now] { return now; });
        for (int n = 1; n <= 7; ++n) {
            now = now.addSecs(61);
            // The blank between the commas is no sensor: after seven reports N stands at 7 and
            // rejectsBySide has 2 entries. Messages come at 1, 3 and 5, with none at 7.
            countStressSensorReject(stress, rejects, 5, QStringLiteral("N, ,S"));
        }
        QCOMPARE(stressMessages(rejects),
            (QStringList { QStringLiteral("Stress test: Sensor reject (1× total, missing N, ,S)"),
                QStringLiteral("Stress test: Sensor reject (3× total, missing N, ,S)"),
                QStringLiteral("Stress test: Sensor reject (5× total, missing N, ,S)") }));
        QCOMPARE(stressMessages(rejects, true).size(), 1);
        QCOMPARE(stress.countersForLane(5)->rejectsBySide.value(QStringLiteral("N")), 7);
        QCOMPARE(stress.countersForLane(5)->rejectsBySide.size(), 2);

        // With negative readings a maximum that started from 0 would stay there and never come
        // down to -64, so the first reading has to set both ends.
        countStressRssi(stress, 5, -70);
        countStressRssi(stress, 5, -82);
        countStressRssi(stress, 5, -64);
        QCOMPARE(stress.countersForLane(5)->rssiMin, -82);
        QCOMPARE(stress.countersForLane(5)->rssiMax, -64);
        // Lanes without a record and an idle test count nothing.
        countStressDisconnect(stress, log, 6);
        IdleStressTest idle;
        countStressDisconnect(idle, log, 5);
        // The count is still that of the loop above: neither call reached lane 5's record.
        QCOMPARE(stress.countersForLane(5)->disconnects, 4);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ControllerRejects)
#include "tst_controller_rejects.moc"
