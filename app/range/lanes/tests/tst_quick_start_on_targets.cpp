/*
 * Runs one quick start over three lanes of a controller fixture and checks what it leaves on both
 * sides: the lane state in the fixture, and the messages that reach the tablet behind each target.
 * The single test takes its session type and expected phase from two data rows and builds a fresh
 * range for each. One tablet stays silent in both rows, so a start that depended on its answer
 * would fail here.
 */
#include "range/controller/lane_commands.h"
#include "range/controller/tests/relay_lane_fixture.h"
#include "range/lanes/quick_start_all.h"

#include "tests/support/test_runner.h"
#include <QTest>

using namespace tarvex;
using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::test::RelayTabletClient;
using tarvex::test::waitUntil;

namespace
{

// Three registered lanes, each with a tablet behind its target; nothing configured yet.
struct QuickStartRange {
    // Setup stops at the first lane that fails, so tablets can hold fewer than three entries; a
    // test has to check ready before it calls tablet().
    QuickStartRange()
        : f(scaledRelayTiming())
    {
        for (int lane = 1; lane <= 3; ++lane) {
            tarvex::test::FakeTarget& target = f.addTarget(lane, 140 + lane);
            ready = f.registerTarget(target, std::nullopt, lane);
            tablets.push_back(ready ? attachTablet(target, lane) : nullptr);
            ready = ready && tablets.back() != nullptr;
            if (!ready) {
                return;
            }
        }
    }

    // Lanes count from 1 and the vector from 0, so tablet(3) reads index 2.
    RelayTabletClient& tablet(int lane) { return *tablets.at(size_t(lane - 1)); }

    // Declared before tablets, so it is destroyed after them and outlives the clients attached to
    // its targets.
    ControllerFixture f;
    bool ready = false;
    std::vector<std::unique_ptr<RelayTabletClient>> tablets;
};

} // namespace

class tst_QuickStartOnTargets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyLaneGetsTheShooterAndStarts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("sentPhase");
        QTest::addColumn<int>("phase");
        QTest::newRow("60-shot starts with sighting")
            << int(SessionType::match60) << "SIGHTING" << int(training::MatchPhase::sighting);
        QTest::newRow("unlimited goes to the match")
            << int(SessionType::unlimited) << "MATCH" << int(training::MatchPhase::match);
    }

    void everyLaneGetsTheShooterAndStarts()
    {
        QFETCH(int, type);
        QFETCH(QString, sentPhase);
        QFETCH(int, phase);
        QuickStartRange r;
        QVERIFY(r.ready);
        // A display that never answers holds up no other lane and its lane still starts.
        r.tablet(2).setSilent(true);
        QuickStartChoice choice;
        choice.player = relayShooter(9);
        choice.event = training::EventType::airRifle10m;
        choice.sessionType = SessionType(type);
        const auto started = run(startLanesFromQuickStartAll(quickStartLanes(r.f.lanes), choice,
                                     controllerQuickStartSteps(*r.f.controller)),
            5000);
        QVERIFY(started->done);
        // The silent lane 2 is part of this count.
        QCOMPARE(started->value, std::optional<int>(3));
        for (int lane = 1; lane <= 3; ++lane) {
            const LaneState state = *r.f.lanes.getLane(lane);
            QVERIFY(state.shooter);
            QCOMPARE(state.shooter->name, QStringLiteral("Shooter 9"));
            QCOMPARE(state.eventType, std::optional(training::EventType::airRifle10m));
            QCOMPARE(state.sessionType, std::optional(SessionType(type)));
            QVERIFY(state.isSessionActive);
            QCOMPARE(int(state.phase), phase);
            // Polled, as the messages may still be on their way when the run ends. Lane 2 is held
            // to this too: silent or not, it has to receive both. The wait also ensures that
            // first() below has an entry to return.
            QVERIFY(waitUntil([&r, lane] {
                return !r.tablet(lane).receivedOfType(QStringLiteral("SESSION_CONFIG")).isEmpty()
                    && !r.tablet(lane).receivedOfType(QStringLiteral("SESSION_START")).isEmpty();
            }));
            const Json start = r.tablet(lane).receivedOfType(QStringLiteral("SESSION_START")).first();
            QCOMPARE(QString::fromStdString(start["data"]["phase"].get<std::string>()), sentPhase);
        }
    }
};

TARVEX_TEST_MAIN(tst_QuickStartOnTargets)
#include "tst_quick_start_on_targets.moc"
