#include "range/controller/tests/controller_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_runner.h"

#include <QtTest>

using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::Json;
namespace comp = tarvex::competition;

namespace
{

// Counts what the controller hands the TVs.
class CountingDisplays : public NoDisplays
{
public:
    // The test sets this number, so the controller can be shown an empty or a populated set of TVs
    // without a real connection.
    int tvClientCount() const override { return tvs; }
    void sendConfigUpdate() override { ++configUpdates; }
    void refreshScoreboard() override { ++refreshes; }

    int tvs = 0;
    int configUpdates = 0;
    int refreshes = 0;
};

comp::CompEvent eventOf(const QString& id, tarvex::training::EventType type)
{
    comp::CompEvent event;
    event.id = id;
    event.eventType = type;
    return event;
}

// Relay 2 of 4 over lanes 1 to 3, assignment ids 11 to 13; lane 2 shoots air pistol.
CompetitionContext relayContext()
{
    CompetitionContext context = competitionRelayOn({ 1, 2, 3 });
    for (int i = 0; i < context.assignments.size(); ++i) {
        context.assignments[i].id = 11 + i;
    }
    context.event = eventOf(QStringLiteral("ar"), tarvex::training::EventType::airRifle10m);
    context.laneCompEvents.insert(
        2, eventOf(QStringLiteral("ap"), tarvex::training::EventType::airPistol10m));
    context.relayCount = 4;
    return context;
}

// The controller receives pointers to the other members. They are declared before it and so are
// destroyed after it. The default interval of one hour keeps the sync timer from firing during a
// test that is not about ticks.
struct DisplayFixture {
    explicit DisplayFixture(int syncIntervalMs = 3600000)
        : opsLog(nullptr)
    {
        ControllerParts parts;
        parts.lanes = &lanes;
        parts.opsLog = &opsLog;
        parts.displays = &displays;
        ControllerTiming timing = fastControllerTiming();
        timing.syncIntervalMs = syncIntervalMs;
        controller = std::make_unique<ControllerService>(parts, timing);
    }

    LaneManager lanes;
    OpsLog opsLog;
    CountingDisplays displays;
    std::unique_ptr<ControllerService> controller;
};

} // namespace

class tst_CompetitionContext : public QObject
{
    Q_OBJECT

private slots:
    // Two TVs still mean one config update, because a single call serves all connected displays.
    void settingTheContextTellsTheTvsAndStartsTheSyncTimer_data()
    {
        QTest::addColumn<int>("tvs");
        QTest::addColumn<int>("configUpdates");
        QTest::newRow("no TV") << 0 << 0;
        QTest::newRow("two TVs") << 2 << 1;
    }

    // Without a TV the config update is skipped, but the scoreboard is refreshed, the label is set
    // and the timer starts all the same.
    void settingTheContextTellsTheTvsAndStartsTheSyncTimer()
    {
        QFETCH(int, tvs);
        QFETCH(int, configUpdates);
        DisplayFixture f;
        f.displays.tvs = tvs;
        tarvex::test::LogCapture log;

        f.controller->setCompetitionContext(relayContext());

        QVERIFY(log.contains(QStringLiteral(
            "[ControllerService] Competition context set: Autumn Cup, AR 10m, Relay 2/4, 3 assignments")));
        QVERIFY(log.contains(
            QStringLiteral("[ControllerService] Broadcast competition context to %1 TVs").arg(tvs)));
        // The interval of 3600000 ms is logged in seconds.
        QVERIFY(log.contains(QStringLiteral("[ControllerService] Sync timer started (3600s)")));
        QCOMPARE(f.displays.configUpdates, configUpdates);
        QCOMPARE(f.displays.refreshes, 1);
        QCOMPARE(f.opsLog.competitionLabel(), std::optional<QString>(QStringLiteral("Autumn Cup_AR 10m")));
        QVERIFY(f.controller->isSyncTimerRunning());
        QCOMPARE(f.controller->competitionContext().relayEvent,
            std::optional<tarvex::training::EventType>(tarvex::training::EventType::airRifle10m));
        QCOMPARE(f.controller->competitionContext().laneEvents.value(2),
            tarvex::training::EventType::airPistol10m);
    }

    // Lane 2 has an entry of its own in the context; lane 3 has none and falls back to the relay's
    // event.
    void laneContextIsTheLanesOwnEventElseTheRelays_data()
    {
        QTest::addColumn<int>("lane");
        QTest::addColumn<QString>("event");
        QTest::newRow("own event") << 2 << "ap";
        QTest::newRow("relay event") << 3 << "ar";
    }

    void laneContextIsTheLanesOwnEventElseTheRelays()
    {
        QFETCH(int, lane);
        QFETCH(QString, event);
        DisplayFixture f;
        // Before a context is set there is nothing to fall back to, so the result is empty.
        QVERIFY(!f.controller->getLaneContext(lane));
        f.controller->setCompetitionContext(relayContext());
        QCOMPARE(f.controller->getLaneContext(lane).value_or(comp::CompEvent()).id, event);
    }

    // Ids run from 11, so 12 is the assignment on lane 2 and moves to lane 7. An unknown id
    // changes nothing.
    void movingAnAssignmentChangesOnlyThatOne_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QList<int>>("lanes");
        QTest::newRow("known id") << qint64(12) << QList<int> { 1, 7, 3 };
        QTest::newRow("unknown id") << qint64(99) << QList<int> { 1, 2, 3 };
    }

    // Reading all the lanes in order also shows that the move keeps the list's order and leaves
    // the neighbours alone.
    void movingAnAssignmentChangesOnlyThatOne()
    {
        QFETCH(qint64, id);
        QFETCH(QList<int>, lanes);
        DisplayFixture f;
        f.controller->setCompetitionContext(relayContext());

        f.controller->moveAssignmentToLane(id, 7);

        QList<int> now;
        for (const Assignment& assignment : f.controller->competitionContext().assignments) {
            now.append(assignment.laneNumber);
        }
        QCOMPARE(now, lanes);
        QCOMPARE(f.controller->assignmentForLane(7).has_value(), id == 12);
    }

    // A tick every 20 ms lets the test see the order within a tick and then the silence after
    // clearing.
    void syncTicksRunTheSweepThenTheTimerSaveUntilCleared()
    {
        DisplayFixture f(20);
        QStringList ran;
        f.controller->setRelayTimerSave([&ran] { ran.append(QStringLiteral("save")); });
        f.controller->setBlackBoxSweep([&ran] { ran.append(QStringLiteral("sweep")); });
        f.controller->setCompetitionContext(relayContext());
        QVERIFY(tarvex::test::waitUntil([&ran] { return ran.size() >= 2; }, 2000));
        // More ticks may have run by now, so only the first two entries are compared.
        QCOMPARE(ran.mid(0, 2), (QStringList { QStringLiteral("sweep"), QStringLiteral("save") }));
        tarvex::test::LogCapture log;

        f.controller->clearCompetitionContext();
        // Emptied after the context is cleared, so that anything found later must come from a tick
        // that should not have run.
        ran.clear();
        // Four intervals of 20 ms, enough for a timer still running to show itself.
        QTest::qWait(80);

        QVERIFY(ran.isEmpty());
        QVERIFY(!f.controller->isSyncTimerRunning());
        QVERIFY(!f.controller->competitionContext().active);
        QVERIFY(f.controller->competitionContext().laneCompEvents.isEmpty());
        QVERIFY(log.contains(QStringLiteral("[ControllerService] Competition context cleared")));
        // Even a tick called by hand does nothing without an active context, so the guard does not
        // rest on the timer alone.
        f.controller->syncTick();
        QVERIFY(ran.isEmpty());
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_CompetitionContext)
#include "tst_competition_context.moc"
