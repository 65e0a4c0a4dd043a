/*
 * Resets a running controller to a new session and checks what survives and what is cleared. The
 * fixture holds the lanes, the controller and the display link together, so one reset can be
 * followed through lane states, journal numbering, session ids, connected screens and the relay
 * clock's notices. Each test first builds up old state, then awaits resetForNewSession() and
 * compares.
 */
#include "display_link_fixture.h"
#include "range/display_link/lane_display_registry.h"
#include "range/display_link/lane_journal.h"
#include "tests/support/lane_tablet_client.h"
#include "tests/support/log_capture.h"
#include "tests/support/tv_test_client.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::Json;
using tarvex::test::LaneTabletClient;
using tarvex::test::TvTestClient;
using tarvex::test::waitUntil;

class tst_SessionReset : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aNewSessionKeepsOnlyTheConnectedTargets()
    {
        DisplayLinkFixture f;
        // The lanes are not consecutive, so a reset that renumbered them or filled the gap would
        // be noticed.
        for (int lane : { 1, 2, 5 }) {
            QVERIFY(f.registerTarget(f.addTarget(lane, 70 + lane), lane));
            f.lanes.configureLane(lane, DisplayLinkFixture::shooterFor(lane),
                tarvex::training::EventType::airRifle10m, SessionType::match60, RuleSet::issf, true);
        }
        // A lane whose target is gone.
        f.lanes.addOrUpdateLane(3, QStringLiteral("127.0.0.73"));
        // Lane 3 stays in the relay set below although it is disconnected, so taking part in a
        // relay does not save a lane from the reset.
        f.lanes.setLaneConnected(3, false);
        f.controller->setCompetitionContext(competitionRelayOn({ 1, 2, 3, 5 }));

        TvTestClient tv(QStringLiteral("tv-1"), QStringLiteral("Screen 1"));
        QVERIFY(tv.open(f.port()));
        tv.hello(0);
        QVERIFY(tv.waitForType(QStringLiteral("role_assigned")) >= 0);
        LaneTabletClient tablet(2, QStringLiteral("tablet-2"));
        QVERIFY(tablet.open(f.port()));
        tablet.hello(0);
        QVERIFY(tablet.waitForType(QStringLiteral("lane_snapshot")) >= 0);

        LaneJournal* journal = f.link->journal();
        Json first { { "type", "shot" } };
        Json second { { "type", "shot" } };
        journal->appendJournal(1, first);
        QCOMPARE(journal->appendJournal(1, second), qint64(2));
        // Taken before the reset, because the controller's id is replaced by it.
        const QString oldSession = f.controller->controllerId();

        tarvex::test::LogCapture log;
        QVERIFY(run(f.controller->resetForNewSession())->done);
        QVERIFY(log.contains(QStringLiteral("[ControllerService] === RESET FOR NEW SESSION ===")));
        QVERIFY(log.contains(QStringLiteral("[ControllerService] === RESET COMPLETE ===")));

        QCOMPARE(f.lanes.laneNumbers(), (QList<int> { 1, 2, 5 }));
        for (int lane : { 1, 2, 5 }) {
            const LaneState state = *f.lanes.getLane(lane);
            // Targets are numbered in the order they were added, so lane 5 has the third one,
            // while lanes 1 and 2 match their own numbers.
            const tarvex::test::FakeTarget& target = f.target(lane == 5 ? 3 : lane);
            QCOMPARE(state.targetIp.value_or(QString()),
                QStringLiteral("%1:%2").arg(target.host()).arg(target.port()));
            // The connection outlives the reset, but the shooter and the event configured above do
            // not.
            QVERIFY(state.connected);
            QVERIFY(!state.shooter);
            QVERIFY(!state.eventType);
        }
        QVERIFY(!f.controller->competitionContext().active);
        QVERIFY(f.controller->controllerId() != oldSession);
        // The journal and the server have to carry the controller's new id as well, or screens
        // would be told of different sessions.
        QCOMPARE(journal->sessionId(), f.controller->controllerId());
        QCOMPARE(f.link->server().sessionId(), f.controller->controllerId());
        Json third { { "type", "shot" } };
        // Lane 1 had reached 2 before the reset; its numbering starts again at 1.
        QCOMPARE(journal->appendJournal(1, third), qint64(1));
        // The two kinds of screen are treated differently: the TV is told of the reset, while the
        // tablet's connection is closed.
        QVERIFY(tv.waitForType(QStringLiteral("session_reset")) >= 0);
        QVERIFY(tablet.waitClosed());
        QCOMPARE(f.link->registry()->clients().size(), std::size_t(0));
    }

    // A relay whose sighting and match time ran out leaves the clock's notices set; the reset clears
    // them and tells their listeners, so the dashboard stops waiting on the old relay's lanes.
    void aResetClearsTheLastRelaysTimeUpNotices()
    {
        DisplayLinkFixture f;
        QVERIFY(f.startLanes(2));
        f.controller->setCompetitionContext(competitionRelayOn({ 1, 2 }));
        RelayClock& clock = f.controller->relayClock();
        // The notices are set by hand, which leaves the state of a relay that has run out without
        // waiting for its clock.
        clock.sightingExpired().set(true);
        clock.expiredLanes().set(
            { { 1, tarvex::training::MatchPhase::match }, { 2, tarvex::training::MatchPhase::match } });
        f.controller->relayCompleted().set(true);
        QList<bool> sighting;
        QList<QList<int>> lanesDone;
        // The listeners are added after the notices are set, so they record just what the reset
        // changes.
        const int sightingListener = clock.sightingExpired().addListener(
            [&sighting](const bool& expired) { sighting.append(expired); });
        const int lanesListener = clock.expiredLanes().addListener(
            [&lanesDone](
                const QMap<int, tarvex::training::MatchPhase>& lanes) { lanesDone.append(lanes.keys()); });

        QVERIFY(run(f.controller->resetForNewSession())->done);
        // One entry in each list means one notification for each notice: false for the sighting
        // time, and an empty map, hence an empty list of lanes, for the match time.
        QCOMPARE(sighting, QList<bool> { false });
        QCOMPARE(lanesDone, QList<QList<int>> { QList<int> {} });
        QVERIFY(!clock.sightingExpired().value());
        QVERIFY(clock.expiredLanes().value().isEmpty());
        QVERIFY(!f.controller->relayCompleted().value());
        // The listeners refer to local lists that are destroyed before the fixture, so they are
        // removed while those lists still exist.
        clock.sightingExpired().removeListener(sightingListener);
        clock.expiredLanes().removeListener(lanesListener);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_SessionReset)
#include "tst_session_reset.moc"
