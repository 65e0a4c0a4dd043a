/*
 * Runs crash recovery against fake targets on loopback addresses, from a relay left active in the
 * database to resumed lanes or a return to the competition list. RecoveryFixture holds the shared
 * state: the database, one discovery port and the scan, resume and recovery objects built on them.
 * A test first makes its targets reachable, then calls make(), attaches any signal spies and only
 * then starts the recovery, since a spy misses whatever was emitted before it existed.
 */
#include "comp_session_fixture.h"
#include "range/controller/crash_recovery.h"
#include "range/controller/relay_resume.h"
#include "target/connection/tests/loopback_scan.h"
#include "target/network_scan.h"
#include "tests/support/log_capture.h"

#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::Json;
using tarvex::test::FakeTarget;

namespace
{

// The recovery's 15 s budget and 500 ms rounds at a tenth.
CrashRecoveryTiming scaledRecovery()
{
    CrashRecoveryTiming timing;
    timing.scanBudgetMs = 1500;
    timing.pollMs = 50;
    return timing;
}

// An active relay of the given lanes in the database, and targets that answer discovery for some.
struct RecoveryFixture {
    // Writes the relay back as active under its own id, so the recovery has a relay to find. The
    // entrants set how many targets it expects: six lanes give an expectedCount() of 6, whether or
    // not a target answers for them.
    explicit RecoveryFixture(const QList<int>& lanes)
    {
        f.relay.status = comp::RelayStatus::active;
        f.db().update(QStringLiteral("relays"), comp::relayToMap(f.relay), QStringLiteral("id = ?"),
            { Json(f.relay.id) });
        for (int lane : lanes) {
            f.entrant(lane);
        }
    }

    // A Black Box target named for its lane on 127.0.0.<lane + 1>, answering discovery.
    FakeTarget& reachable(int lane)
    {
        FakeTarget& target = f.base.addTarget(lane, lane + 1);
        target.setBlackBoxMode();
        target.listenForDiscovery(discoveryPort, target.host());
        discoveryPort = target.discoveryPort();
        return target;
    }

    // Call this after the last reachable(), because the scan is given the discovery port here. The
    // recovery takes the resume and the scan, so both are built before it.
    CrashRecovery& make()
    {
        // With no reachable target there is no port yet. Binding to port 0 lets the system pick a
        // free one, and the probe gives it up at the end of this block, leaving the scan a valid
        // port where no fixture target listens.
        if (discoveryPort == 0) {
            QUdpSocket probe;
            probe.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0);
            discoveryPort = probe.localPort();
        }
        scan = std::make_unique<tarvex::target::NetworkScan>(
            nullptr, discoveryPort, 1, tarvex::target::test::scaledScanTiming());
        resume = std::make_unique<RelayResume>(*f.base.controller, *f.session, f.base.competitionRepo.get());
        recovery = std::make_unique<CrashRecovery>(
            *f.base.controller, *resume, scan.get(), f.base.competitionRepo.get(), scaledRecovery());
        return *recovery;
    }

    // True means the recovery finished within ten seconds, not that it found anything: the tests
    // without targets or without an active relay expect true as well.
    bool recover() { return run(recovery->recoverCrashedRelay(), 10000)->done; }

    // Members are destroyed in reverse order, so the recovery goes before the resume and scan it
    // was given, and the fixture with the controller and database goes last.
    CompSessionFixture f;
    quint16 discoveryPort = 0;
    std::unique_ptr<tarvex::target::NetworkScan> scan;
    std::unique_ptr<RelayResume> resume;
    std::unique_ptr<CrashRecovery> recovery;
};

} // namespace

class tst_CrashRecovery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resumesWithTheTargetsItFinds()
    {
        RecoveryFixture r({ 1, 2, 3, 4, 5, 6 });
        QList<FakeTarget*> targets;
        for (int lane = 1; lane <= 4; ++lane) {
            targets.append(&r.reachable(lane));
        }
        CrashRecovery& recovery = r.make();
        QSignalSpy messages(&recovery, &CrashRecovery::messageShown);
        QSignalSpy dashboard(&recovery, &CrashRecovery::dashboardRequested);
        QVERIFY(r.recover());
        QCOMPARE(recovery.expectedCount(), 6);
        QCOMPARE(recovery.foundCount(), 4);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0][0].toString(),
            QStringLiteral("Found 4 of 6 targets. Resuming with available targets."));
        QCOMPARE(messages[0][1].toInt(), 3000);
        QCOMPARE(dashboard.size(), 1);
        QVERIFY(!recovery.isScanning());
        QCOMPARE(recovery.restoredCompetition()->id, r.f.competition.id);
        QCOMPARE(recovery.restoredEvent()->id, r.f.event.id);
        QCOMPARE(recovery.restoredGroup()->id, r.f.group.id);
        // Lanes count from 1 and the list from 0, so lane 4 is targets[3]. Exactly one of each
        // command shows that no target was set up twice.
        for (int lane = 1; lane <= 4; ++lane) {
            QVERIFY(r.f.lanes().getLane(lane)->connected);
            QCOMPARE(targets[lane - 1]->receivedCommands(QStringLiteral("SET_COMP")).size(), 1);
            QCOMPARE(targets[lane - 1]->receivedCommands(QStringLiteral("COMP_CHECK")).size(), 1);
        }
        QVERIFY(r.f.controller().competitionContext().active);
        QVERIFY(!r.f.lanes().getLane(5)->connected);
    }

    // Lane 1's target is on two links and answers discovery on both: the recovery connects the lane
    // once and never dials the same target again at its other address.
    void aTargetOnTwoLinksIsConnectedOnce()
    {
        RecoveryFixture r({ 1, 2 });
        FakeTarget& lane1 = r.reachable(1);
        const QString otherLink = QStringLiteral("127.0.0.10");
        Json echo = FakeTarget::defaultEchoReply();
        echo["NAME"] = "Lane 01";
        echo["STA_IP"] = otherLink.toStdString();
        echo["STA_CONNECTED"] = 1;
        lane1.setEchoReply(echo);
        FakeTarget sameTarget;
        sameTarget.setEchoReply(echo);
        sameTarget.setBlackBoxMode();
        // The second fake stands for the same target on its other link: same echo reply and same
        // port, different address. It joins the discovery port that reachable(1) chose, so that
        // call has to come first.
        QVERIFY(sameTarget.listen(lane1.port(), otherLink));
        sameTarget.listenForDiscovery(r.discoveryPort, otherLink);
        CrashRecovery& recovery = r.make();
        QVERIFY(r.recover());
        QVERIFY(r.f.lanes().getLane(1)->connected);
        // Two addresses answer but one lane is found. Either link may be the one used, which is
        // why the SET_COMP counts of both fakes are added.
        QCOMPARE(recovery.foundCount(), 1);
        // One relay set on the target, through one of its links.
        QCOMPARE(lane1.receivedCommands(QStringLiteral("SET_COMP")).size()
                + sameTarget.receivedCommands(QStringLiteral("SET_COMP")).size(),
            1);
    }

    void endsOnTheCompetitionListWhenNoTargetAnswers()
    {
        RecoveryFixture r({ 1, 2 });
        CrashRecovery& recovery = r.make();
        QSignalSpy messages(&recovery, &CrashRecovery::messageShown);
        QSignalSpy list(&recovery, &CrashRecovery::competitionListRequested);
        QSignalSpy dashboard(&recovery, &CrashRecovery::dashboardRequested);
        QVERIFY(r.recover());
        QCOMPARE(list.size(), 1);
        QCOMPARE(dashboard.size(), 0);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0][0].toString(),
            QStringLiteral("No targets found. Check targets are powered on and on the same network."));
        QCOMPARE(messages[0][1].toInt(), 5000);
        QVERIFY(!recovery.isScanning());
        QVERIFY(!recovery.isRecovering());
    }

    void endsAtOnceWithoutAnActiveRelay()
    {
        RecoveryFixture r({ 1 });
        r.f.db().update(QStringLiteral("relays"), Json { { "status", "completed" } },
            QStringLiteral("id = ?"), { Json(r.f.relay.id) });
        // A target is ready to answer, so the idle scan status below shows that no scan was
        // started, not that one came back empty.
        r.reachable(1);
        CrashRecovery& recovery = r.make();
        QSignalSpy list(&recovery, &CrashRecovery::competitionListRequested);
        QVERIFY(r.recover());
        QCOMPARE(list.size(), 1);
        QVERIFY(!recovery.isRestoring());
        QVERIFY(!recovery.isScanning());
        QCOMPARE(r.scan->status(), tarvex::target::ScanStatus::idle);
    }

    void stopsWhenTheScreenCloses()
    {
        // Only one of the two expected targets exists, so the recovery still has a lane to look
        // for when the screen closes.
        RecoveryFixture r({ 1, 2 });
        r.reachable(1);
        CrashRecovery& recovery = r.make();
        QSignalSpy dashboard(&recovery, &CrashRecovery::dashboardRequested);
        QSignalSpy messages(&recovery, &CrashRecovery::messageShown);
        // Started without waiting, unlike recover(), so that the test can close the screen midway.
        // The task must still run to its end afterwards, but without a message or a dashboard
        // request.
        auto running = start(recovery.recoverCrashedRelay());
        QVERIFY(tarvex::test::waitUntil([&] { return recovery.foundCount() == 1; }, 3000));
        recovery.screenClosed();
        QVERIFY(tarvex::test::waitUntil([&] { return running->done; }, 3000));
        QCOMPARE(dashboard.size(), 0);
        QCOMPARE(messages.size(), 0);
    }
};

TARVEX_TEST_MAIN(tst_CrashRecovery)
#include "tst_crash_recovery.moc"
