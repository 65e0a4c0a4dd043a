/*
 * Plays out lost target links against fake targets on loopback addresses: redialling, a scan after
 * repeated failures, following a target by its MAC, and the periodic liveness check. Most tests
 * register a target through the fixture, break its connection and then watch the lane state, the
 * logs and what the fake target received. Registration already makes one connection and one lock
 * request, so the counts below start from there. Dials are made either by the controller's own
 * timer or by ticks the test runs by hand, and the expected counts depend on which is used.
 */
#include "controller_fixture.h"
#include "range/controller/lane_health_summary.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <functional>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::Json;
using tarvex::test::FakeTarget;

namespace
{

ControllerTiming reconnectTiming()
{
    ControllerTiming timing = fastControllerTiming();
    // The 2 s tick, scaled down.
    timing.links.autoReconnectIntervalMs = 150;
    return timing;
}

// Scan timings short enough for a test. The result delay stays above the scan limit, here 650
// against 600 ms, and the test that shortens one shortens the other with it.
tarvex::target::NetworkScanTiming quickScan()
{
    tarvex::target::NetworkScanTiming timing;
    timing.broadcastIntervalMs = 50;
    timing.scanLimitMs = 600;
    timing.resultDelayMs = 650;
    timing.publishDelayMs = 10;
    timing.probeConnectTimeoutMs = 300;
    timing.probeReplyTimeoutMs = 300;
    timing.rangeConnectTimeoutMs = 50;
    timing.rangeReplyWindowMs = 50;
    timing.reachabilityTimeoutMs = 100;
    return timing;
}

// Port 0 lets the system choose a free port. The server is destroyed on return, so the number
// handed out no longer has this listener behind it.
quint16 unusedPort()
{
    QTcpServer server;
    server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    return server.serverPort();
}

// Counts the stored link events; callers poll it, since the rows need not be there at the moment
// the lane changes.
qint64 connectionEventRows(tarvex::storage::Database& db)
{
    return db.queryValue(QStringLiteral("SELECT COUNT(*) FROM connection_events")).get<qint64>();
}

} // namespace

class tst_TargetReconnect : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lostLinkIsRecordedAndRedialled()
    {
        tarvex::test::LogCapture log;
        ControllerFixture f(reconnectTiming());
        FakeTarget& target = f.addTarget(1, 90);
        QVERIFY(f.registerTarget(target, QStringLiteral("Lane 01")));
        target.sendJson(Json { { "type", "status" }, { "wifi", Json { { "rssi", -80 } } } });
        // The reading must have arrived before the link is cut, because the disconnect event below
        // quotes it.
        QVERIFY(
            tarvex::test::waitUntil([&] { return f.lanes.getLane(1)->rssi == std::optional<qint64>(-80); }));
        QCOMPARE(f.health.rssiSamples().value(1), QList<int> { -80 });

        // Refusing comes before closing, so that no redial can succeed in between and hide the
        // lost state.
        target.refuseConnections(true);
        target.closeClient();
        QVERIFY(tarvex::test::waitUntil([&] { return !f.lanes.getLane(1)->connected; }));
        const LaneState lost = *f.lanes.getLane(1);
        QCOMPARE(
            lost.statusMessage, std::optional<QString>(QStringLiteral("Disconnected - reconnecting...")));
        // The lane's reading is reset to 0, yet the event below still says -80 dBm, so the event
        // has to take the value from before the reset.
        QCOMPARE(lost.rssi, std::optional<qint64>(0));
        QVERIFY(!lost.targetIdentified);
        // The address stays tied to its lane while the link is down; the redial and the later
        // reconnect need that pairing.
        QCOMPARE(f.controller->links().laneForIp(ControllerFixture::keyOf(target)), std::optional(1));
        bool found = false;
        for (const OpsEvent& event : f.opsLog.allOpsEvents()) {
            if (event.type == OpsEventType::espDisconnected) {
                QCOMPARE(event.message, QStringLiteral("Target disconnected (RSSI: -80 dBm)"));
                QCOMPARE(event.severity, OpsEventSeverity::critical);
                found = true;
            }
        }
        QVERIFY(found);
        QVERIFY(tarvex::test::waitUntil([&] { return connectionEventRows(*f.session.db) >= 1; }));

        // Reaching a third attempt shows that failed dials are repeated and counted, not given up
        // after the first.
        QVERIFY(tarvex::test::waitUntil([&] { return log.contains(QStringLiteral("attempt 3")); }, 5000));
        QVERIFY(!f.lanes.getLane(1)->connected);
        target.refuseConnections(false);
        QVERIFY(tarvex::test::waitUntil([&] { return f.lanes.getLane(1)->connected; }, 5000));
        // One lock request came with the registration and one with the reconnect. A new connection
        // does not inherit the old lock.
        QCOMPARE(target.countReceived(QStringLiteral("{\"CTRL_LOCK\":1}")), 2);
        QVERIFY(!f.lanes.getLane(1)->targetIdentified);
        QVERIFY(log.contains(QStringLiteral("Auto-reconnected lane 1 (") + ControllerFixture::keyOf(target)
            + QStringLiteral(") with CTRL_LOCK")));
        QCOMPARE(f.opsLog.allOpsEvents().last().message, QStringLiteral("Target reconnected"));
        // Success clears the count, so a later loss starts again at attempt 1 and is not pushed
        // early into a scan.
        QCOMPARE(f.controller->links().reconnectAttempts(ControllerFixture::keyOf(target)), 0);
        const LaneHealthSummary summary = laneHealthSummary(f.health, 1);
        // The failed dials in between belong to the same outage, so the whole episode is one
        // disconnect.
        QCOMPARE(summary.disconnects, 1);
        QVERIFY(!summary.currentlyDown);
        QCOMPARE(disconnectEventCount(f.health), 1);
        QCOMPARE(laneHealthSummaries(f.health).size(), 1);
    }

    void targetsThatCloseEveryConnectionAreDialledOncePerTick()
    {
        ControllerTiming timing = reconnectTiming();
        // The protocol's tick, not scaled: what is counted is how often a lane is dialled.
        timing.links.autoReconnectIntervalMs = 2000;
        ControllerFixture f(timing);
        constexpr int kLanes = 8;
        std::vector<FakeTarget*> targets;
        for (int lane = 1; lane <= kLanes; ++lane) {
            FakeTarget& target = f.addTarget(lane, 100 + lane);
            QVERIFY(f.registerTarget(target, QStringLiteral("Lane %1").arg(lane, 2, 10, QLatin1Char('0'))));
            targets.push_back(&target);
        }
        f.controller->links().startTimers();
        for (FakeTarget* target : targets) {
            // The registration's own ECHO is cleared so that it does not enter the count at the
            // end. Closing is switched on before the link is dropped, so that the first redial
            // already meets it.
            target->clearReceived();
            target->closeEachConnection();
            target->closeClient();
        }
        // The condition asks for all lanes down at the same moment; only then does the measured
        // time start.
        QVERIFY(tarvex::test::waitUntil([&] {
            for (int lane = 1; lane <= kLanes; ++lane) {
                if (f.lanes.getLane(lane)->connected) {
                    return false;
                }
            }
            return true;
        }));
        QElapsedTimer clock;
        clock.start();
        tarvex::test::spinFor(7000);
        const double seconds = clock.elapsed() / 1000.0;
        for (FakeTarget* target : targets) {
            // One attempt a tick, each opened with one ECHO; nothing of it is sent again later.
            QVERIFY2(target->closedAtOnceCount() <= int(seconds / 2.0) + 1,
                qPrintable(QString::number(target->closedAtOnceCount())));
            QVERIFY(target->closedAtOnceCount() >= 2);
            target->closeEachConnection(false);
        }
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                for (int lane = 1; lane <= kLanes; ++lane) {
                    if (!f.lanes.getLane(lane)->connected) {
                        return false;
                    }
                }
                return true;
            },
            5000));
        for (FakeTarget* target : targets) {
            // Each connection made since the targets came back carried its one ECHO, and no more.
            const int since = target->connectionCount() - 1 - target->closedAtOnceCount();
            const int echoes = target->countReceived(QStringLiteral("{\"ECHO\":1}"));
            QVERIFY2(echoes >= 1 && echoes <= since, qPrintable(QStringLiteral("%1 / %2").arg(echoes).arg(since)));
        }
    }

    void shotsFiredWhileTheTargetIsReadmittedAreStoredOnce()
    {
        ControllerTiming timing = reconnectTiming();
        // The protocol's own window: the shots below fall inside it.
        timing.links.echoWindowMs = 500;
        ControllerFixture f(timing);
        FakeTarget& target = f.addTarget(2, 91);
        QVERIFY(f.registerTarget(target, QStringLiteral("Lane 02")));
        f.lanes.configureLane(2, laneShooter(2), tarvex::training::EventType::airRifle10m,
            SessionType::unlimited, RuleSet::issf, true);
        f.lanes.startLaneSession(2, tarvex::training::MatchPhase::match);
        const QString session = f.openTrainingSession(
            2, tarvex::training::EventType::airRifle10m, tarvex::training::MatchMode::practice);
        QVERIFY(!session.isEmpty());
        // Each shot gets this time plus its own number, so the timestamp identifies the shot in
        // the comparisons below.
        constexpr qint64 kFirstShotMs = 1767000000000;
        int fired = 0;
        const auto fire = [&] {
            // The position walks a grid, 40 steps across and then one row up, so no two shots
            // share a place: shot 45 lands at x -1.5, y -0.9. Two equal positions could not be
            // told apart from a repeat.
            target.sendShot(
                (fired % 40) * 0.1 - 2.0, (fired / 40) * 0.1 - 1.0, Json { { "ts", kFirstShotMs + fired } });
            ++fired;
        };
        // Three shots over the healthy link show that the session is storing before the link is
        // cut.
        for (int i = 0; i < 3; ++i) {
            fire();
        }
        QVERIFY(tarvex::test::waitUntil([&] { return f.lanes.getLane(2)->matchShotCount == 3; }));

        // The link drops; from the moment the controller dials again, one shot every millisecond,
        // through the ECHO window, the lock exchange and beyond.
        QTimer burst;
        burst.setTimerType(Qt::PreciseTimer);
        burst.setInterval(1);
        int beforeLock = 0;
        connect(&burst, &QTimer::timeout, this, [&] {
            // The first lock request was the registration's, so fewer than two means that the
            // reconnect has not asked for its lock yet.
            if (target.countReceived(QStringLiteral("{\"CTRL_LOCK\":1}")) < 2) {
                ++beforeLock;
            }
            fire();
            // Three shots before the loss and 900 in the burst make 903 in all.
            if (fired == 3 + 900) {
                burst.stop();
            }
        });
        connect(&target, &FakeTarget::clientConnected, this, [&] {
            // The second connection is the first redial. Starting here puts the burst into the
            // ECHO window from its beginning.
            if (target.connectionCount() == 2) {
                burst.start();
            }
        });
        target.closeClient();
        QVERIFY(tarvex::test::waitUntil([&] { return fired == 3 + 900; }, 20000));
        QVERIFY(f.lanes.getLane(2)->connected);
        // The burst really crossed the admission: part of it came before the lock was asked for.
        QVERIFY2(beforeLock > 50, qPrintable(QString::number(beforeLock)));

        // The expected list is what the target really delivered, and its size is checked first so
        // that a shot lost on the sending side is not blamed on the controller.
        const QList<Json> delivered = target.deliveredShotReports();
        QCOMPARE(delivered.size(), 3 + 900);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return f.lanes.getLane(2)->matchShotCount == qint64(delivered.size()); }, 10000));
        // The lane's count can run ahead of the database, so the queries below have to wait until
        // no commit is outstanding.
        QVERIFY(tarvex::test::waitUntil([&] { return f.controller->shotIntake().pendingCommits() == 0; }));
        const LaneState lane = *f.lanes.getLane(2);
        QList<qint64> stored;
        for (const tarvex::training::Shot& shot : lane.matchShots) {
            stored.append(shot.timestamp.toMSecsSinceEpoch());
        }
        QList<qint64> sent;
        for (const Json& shot : delivered) {
            sent.append(shot["ts"].get<qint64>());
        }
        // Every shot once, in the order it was fired.
        QCOMPARE(stored, sent);
        // Counts the rows of this session through their series, which also shows that the shots
        // were filed under the right session.
        QCOMPARE(f.session.db
                     ->queryValue(QStringLiteral("SELECT COUNT(*) FROM shots s JOIN series se ON "
                                                 "s.seriesId = se.id WHERE se.sessionId = ?"),
                         { Json(session) })
                     .get<qint64>(),
            qint64(delivered.size()));
        // Distinct timestamps equal to the number delivered mean that no shot is missing behind
        // another one stored twice.
        QCOMPARE(f.session.db->queryValue(QStringLiteral("SELECT COUNT(DISTINCT timestamp) FROM shots"))
                     .get<qint64>(),
            qint64(delivered.size()));
        // The device record is the target's, not a shot's.
        QVERIFY(lane.deviceInfo && lane.deviceInfo->mac);
    }

    void fifthAttemptScansAndTheMacIsFollowed()
    {
        tarvex::test::LogCapture log;
        tarvex::test::TestHome home;
        // The scan is declared before the fixture that receives its address, so it is destroyed
        // after it.
        tarvex::target::NetworkScan scan(nullptr, unusedPort(), unusedPort(), quickScan());
        FakeTarget moved;
        QVERIFY(moved.listen(0, QStringLiteral("127.0.0.50")));
        // The same MAC as lane 1 at a different address: this is what makes it the moved target
        // and not a new one.
        moved.setIdentity(QStringLiteral("Lane 01"), laneMacFor(1));
        moved.setLockMode(FakeTarget::LockMode::grant);
        // The port was chosen by the system, so the scan is told address and port together.
        scan.addKnownIp(QStringLiteral("127.0.0.50:%1").arg(moved.port()));
        ControllerFixture f(reconnectTiming(), &scan);
        FakeTarget& target = f.addTarget(1, 91);
        QVERIFY(f.registerTarget(target, QStringLiteral("Lane 01")));
        QSignalSpy scanStatus(&scan, &tarvex::target::NetworkScan::statusChanged);
        target.refuseConnections(true);
        target.closeClient();
        // The fifth failed attempt is the one that sets off the scan; the status change is waited
        // for next.
        QVERIFY(tarvex::test::waitUntil([&] { return log.contains(QStringLiteral("attempt 5")); }, 5000));
        QVERIFY(tarvex::test::waitUntil([&] { return scanStatus.count() > 0; }, 2000));
        QVERIFY(tarvex::test::waitUntil([&] { return f.lanes.getLane(1)->connected; }, 8000));
        const QString newKey = ControllerFixture::keyOf(moved);
        // The lane itself now points to the new address, so later redials go there and not to the
        // old one.
        QCOMPARE(f.lanes.getLane(1)->targetIp, std::optional(newKey));
        QVERIFY(log.contains(QStringLiteral("MAC-follow: lane 1 target moved ")
            + ControllerFixture::keyOf(target) + QStringLiteral(" → ") + newKey));
        bool followed = false;
        for (const OpsEvent& event : f.opsLog.allOpsEvents()) {
            followed = followed
                || event.message
                    == QStringLiteral("Target moved %1 → %2 (followed by MAC)")
                           .arg(ControllerFixture::keyOf(target), newKey);
        }
        QVERIFY(followed);
        // Ticks go on while the scan runs, and none of them may ask for a second one.
        QCOMPARE(log.count(QStringLiteral("[NetworkScan] Scan already in progress")), 0);
    }

    void lanesLostTogetherShareOneScan_data()
    {
        QTest::addColumn<int>("lanes");
        // One lane is the plain case. With three, each reaches its fifth attempt in the same tick
        // and could start a scan of its own.
        QTest::newRow("one lane") << 1;
        QTest::newRow("three lanes") << 3;
    }

    void lanesLostTogetherShareOneScan()
    {
        QFETCH(int, lanes);
        tarvex::target::NetworkScanTiming scanTiming = quickScan();
        // A scan that ends long before one lane's dial does: the next lane of the same tick then
        // finds no scan running, as it does when a scan ends early on finding every known target.
        scanTiming.scanLimitMs = 50;
        scanTiming.resultDelayMs = 60;
        tarvex::target::NetworkScan scan(nullptr, unusedPort(), unusedPort(), scanTiming);
        // No periodic tick: the test's own ticks are the only dials.
        ControllerTiming timing = fastControllerTiming();
        // Each dial of a target that accepts and never answers lasts this window; its timer is due
        // well after the scan's limit, whatever the load, so the scan has ended before the next dial.
        timing.links.echoWindowMs = 300;
        ControllerFixture f(timing, &scan);
        std::vector<FakeTarget*> targets;
        for (int lane = 1; lane <= lanes; ++lane) {
            FakeTarget& target = f.addTarget(lane, 120 + lane);
            QVERIFY(f.registerTarget(target, QStringLiteral("Lane %1").arg(lane, 2, 10, QLatin1Char('0'))));
            targets.push_back(&target);
        }
        for (FakeTarget* target : targets) {
            // The reply is switched off before the link is dropped, so that no dial after it can
            // be answered and reset the attempt count.
            target->setEchoReply(std::nullopt);
            target->closeClient();
        }
        QVERIFY(tarvex::test::waitUntil([&] {
            for (int lane = 1; lane <= lanes; ++lane) {
                if (f.lanes.getLane(lane)->connected) {
                    return false;
                }
            }
            return true;
        }));
        // The ticks dial the lost targets; the scan leaves their addresses alone.
        for (FakeTarget* target : targets) {
            QVERIFY(f.controller->links().protectedHosts().contains(target->host()));
        }
        int scansStarted = 0;
        connect(&scan, &tarvex::target::NetworkScan::statusChanged, this,
            [&](tarvex::target::ScanStatus status) {
                // Only the change into scanning is counted; the other status changes of the same
                // scan add nothing.
                scansStarted += status == tarvex::target::ScanStatus::scanning ? 1 : 0;
            });
        // The ticks by hand, one after the other: each dials every lane once, the fifth scans.
        for (int tick = 1; tick <= 5; ++tick) {
            QVERIFY(run(f.controller->links().autoReconnectTick(), 10000)->done);
            // Four ticks start no scan and the fifth starts exactly one, however many lanes
            // reached their fifth attempt in it.
            QCOMPARE(scansStarted, tick < 5 ? 0 : 1);
            for (FakeTarget* target : targets) {
                // The registration's connection plus one per tick: after the fifth tick each
                // target has seen 6.
                QCOMPARE(target->connectionCount(), 1 + tick);
                QCOMPARE(f.controller->links().reconnectAttempts(ControllerFixture::keyOf(*target)), tick);
            }
        }
        // The count is checked again once the scan has ended, in case its end had led to another.
        QVERIFY(tarvex::test::waitUntil([&] { return !scan.isScanning(); }));
        QCOMPARE(scansStarted, 1);
    }

    // Ticks are not serialised, and a user may reconnect a lane between them: a tick that comes
    // while an attempt on a target still waits for its answer leaves that target alone, so no
    // address has two attempts pending at once. The next tick after it dials as before.
    void aTargetWithAnAttemptPendingIsNotDialledAgain_data()
    {
        QTest::addColumn<bool>("byTick");
        // The last column is the attempt count after the first dial has failed: a tick's dial
        // counts as an attempt, a user's reconnect does not.
        QTest::addColumn<int>("attempts");
        QTest::newRow("an earlier tick's attempt") << true << 1;
        QTest::newRow("a user's reconnect") << false << 0;
    }
    void aTargetWithAnAttemptPendingIsNotDialledAgain()
    {
        QFETCH(bool, byTick);
        QFETCH(int, attempts);
        ControllerTiming timing = fastControllerTiming();
        // The target accepts and never answers: the first attempt waits this long.
        timing.links.echoWindowMs = 400;
        ControllerFixture f(timing);
        FakeTarget& target = f.addTarget(1, 131);
        QVERIFY(f.registerTarget(target, QStringLiteral("Lane 01")));
        target.setEchoReply(std::nullopt);
        target.closeClient();
        QVERIFY(tarvex::test::waitUntil([&] { return !f.lanes.getLane(1)->connected; }));
        const QString key = ControllerFixture::keyOf(target);
        TargetLinks& links = f.controller->links();
        // Both kinds of first attempt are reduced to one question, whether it has finished. The
        // lambda keeps the started task's handle, so it can be polled later.
        std::function<bool()> firstDone;
        if (byTick) {
            firstDone = [started = tarvex::storage::test::start(links.autoReconnectTick())] {
                return started->done;
            };
        } else {
            firstDone = [started = tarvex::storage::test::start(links.reconnectTarget(key, 1))] {
                return started->done;
            };
        }
        // Confirms that the first attempt is still waiting for its answer; otherwise the tick
        // below would prove nothing.
        QVERIFY(!firstDone());
        // Nothing to dial: the tick ends at once.
        QVERIFY(tarvex::storage::test::start(links.autoReconnectTick())->done);
        QVERIFY(tarvex::test::waitUntil(firstDone, 5000));
        // The registration and the first attempt. A third connection would mean that the tick in
        // between had dialled too.
        QCOMPARE(target.connectionCount(), 2);
        QCOMPARE(links.reconnectAttempts(key), attempts);
        // With the earlier attempt over, the address is free again and one more connection and one
        // more attempt are expected.
        QVERIFY(run(links.autoReconnectTick(), 5000)->done);
        QCOMPARE(target.connectionCount(), 3);
        QCOMPARE(links.reconnectAttempts(key), attempts + 1);
    }

    void aTargetThatAnswersWithAnotherMacIsNotFollowed()
    {
        tarvex::test::LogCapture log;
        tarvex::test::TestHome home;
        tarvex::target::NetworkScan scan(nullptr, unusedPort(), unusedPort(), quickScan());
        // Reports lane 1's MAC at first, so that the scan takes it for the moved target.
        FakeTarget impostor;
        QVERIFY(impostor.listen(0, QStringLiteral("127.0.0.51")));
        impostor.setIdentity(QStringLiteral("Lane 01"), laneMacFor(1));
        impostor.setLockMode(FakeTarget::LockMode::grant);
        scan.addKnownIp(QStringLiteral("127.0.0.51:%1").arg(impostor.port()));
        // The scan's probe is answered with the lane's MAC, the controller's own ECHO with another.
        int echoes = 0;
        connect(&impostor, &FakeTarget::lineReceived, this, [&](const QString& line) {
            // The counter moves only for ECHO lines, because the comparison before it must hold
            // first. The first is the scan's probe, the second the controller's own check, and the
            // identity changes on that one.
            if (line == QStringLiteral("{\"ECHO\":1}") && ++echoes == 2) {
                impostor.setIdentity(QStringLiteral("Lane 01"), QStringLiteral("11:22:33:44:55:66"));
            }
        });
        ControllerFixture f(reconnectTiming(), &scan);
        FakeTarget& target = f.addTarget(1, 92);
        QVERIFY(f.registerTarget(target, QStringLiteral("Lane 01")));
        target.refuseConnections(true);
        target.closeClient();
        // The scan must really have listed the device; otherwise the lane would stay down simply
        // because nothing was found.
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                return std::any_of(scan.devices().begin(), scan.devices().end(),
                    [](const tarvex::target::DiscoveredDevice& d) {
                        return d.ip == QStringLiteral("127.0.0.51");
                    });
            },
            8000));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return log.contains(QStringLiteral("answered ECHO with another MAC, not followed")); },
            5000));
        // Leaves time for more than two further ticks of 150 ms, so that a late follow would show
        // up in the checks below.
        tarvex::test::spinFor(400);
        QVERIFY(!f.lanes.getLane(1)->connected);
        QCOMPARE(f.lanes.getLane(1)->targetIp, std::optional(ControllerFixture::keyOf(target)));
        // The MAC has to be checked before the lock is asked for, so a target that fails the check
        // never receives the request.
        QCOMPARE(impostor.countReceived(QStringLiteral("{\"CTRL_LOCK\":1}")), 0);
    }

    void aFailedLivenessWriteDropsTheTargetAtOnce()
    {
        tarvex::test::LogCapture log;
        ControllerFixture f;
        FakeTarget& target = f.addTarget(2, 93);
        FakeTarget& other = f.addTarget(3, 94);
        QVERIFY(f.registerTarget(target, QStringLiteral("Lane 02")));
        QVERIFY(f.registerTarget(other, QStringLiteral("Lane 03")));
        TargetSocket* socket = f.controller->links().socketFor(ControllerFixture::keyOf(target));
        // With its signals blocked, the socket closes without telling the controller. The lane
        // still counts as connected, and only the failing write of the liveness tick can reveal
        // the loss.
        socket->blockSignals(true);
        socket->abort();
        socket->blockSignals(false);
        f.controller->links().livenessTick();
        // Checked without running the event loop: the lane has to be down by the time the tick
        // returns.
        QVERIFY(!f.lanes.getLane(2)->connected);
        QVERIFY(f.lanes.getLane(3)->connected);
        QVERIFY(
            log.contains(QStringLiteral("Liveness check failed for ") + ControllerFixture::keyOf(target)));
        // One failed write must not end the tick early, so the target on lane 3 still gets both of
        // its queries, once each.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return other.countReceived(QStringLiteral("{\"GET_NAME\":0}")) == 1; }));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return other.countReceived(QStringLiteral("{\"GET_STATUS\":1}")) == 1; }));
        const OpsSummary figures = f.opsLog.logFigures();
        QCOMPARE(figures.disconnections, 1);
    }

    void staleDisplayHeartbeatIsMarkedLost()
    {
        ControllerFixture f;
        // These lanes are only entries in the lane state; no fake target stands behind them, so
        // the display's last contact is what differs between them.
        f.lanes.addOrUpdateLane(4, QStringLiteral("127.0.0.4"));
        tarvex::players::Player shooter;
        shooter.name = QStringLiteral("D");
        f.lanes.configureLane(
            4, shooter, tarvex::training::EventType::airRifle10m, SessionType::match60, RuleSet::issf, true);
        f.lanes.addOrUpdateLane(5, QStringLiteral("127.0.0.5"));
        f.lanes.configureLane(
            5, shooter, tarvex::training::EventType::airRifle10m, SessionType::match60, RuleSet::issf, true);
        // Contact times are in microseconds, hence the factor of 1000000 for seconds below.
        const qint64 now = nowMicros();
        f.lanes.updateLane(4, [now](const LaneState& s) {
            LaneChanges c;
            c.displayConnected = true;
            // Last heard 61 s ago against 30 s for lane 5, so the limit for a lost display has to
            // lie between the two.
            c.lastDisplayContact = now - 61 * 1000000LL;
            return s.with(c);
        });
        f.lanes.updateLane(5, [now](const LaneState& s) {
            LaneChanges c;
            c.displayConnected = true;
            c.lastDisplayContact = now - 30 * 1000000LL;
            return s.with(c);
        });
        f.controller->links().livenessTick();
        QVERIFY(!f.lanes.getLane(4)->displayConnected);
        QVERIFY(f.lanes.getLane(5)->displayConnected);
        QCOMPARE(f.opsLog.allOpsEvents().last().message, QStringLiteral("Display heartbeat lost"));
        const OpsSummary figures = f.opsLog.logFigures();
        QCOMPARE(figures.esp32Total, 2);
        // Losing the display does not touch the target's link: both lanes still count as connected
        // and only the display figure falls to 1.
        QCOMPARE(figures.esp32Connected, 2);
        QCOMPARE(figures.displayConnected, 1);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_TargetReconnect)
#include "tst_target_reconnect.moc"
