/*
 * Registers fake targets on loopback addresses with a controller and checks three sides of each
 * admission: the JSON lines the target received, the lane state, and the logs. An admission dials
 * the target, sends ECHO, judges the reply, takes the lock with CTRL_LOCK and then writes
 * SYNC_TIME, and most of the tests stop or bend that sequence at one step. Apart from the lane
 * number test, each test builds its own ControllerFixture, so lanes, sockets and operations events
 * do not carry over. Fake targets are set up before they are registered, because the replies they
 * give decide the outcome.
 */
#include "controller_fixture.h"
#include "platform/network_environment.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"

#include <QSocketNotifier>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::Json;
using tarvex::test::FakeTarget;

// Qt Test runs the private slots as tests and repeats a slot once for each row of the slot with
// the same name plus _data. A failing QVERIFY or QCOMPARE returns from the slot at once, so later
// lines may rely on what earlier ones checked, such as dereferencing a lane that was found.
class tst_TargetRegistration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // All twelve admissions are started before any is waited for, so they overlap. The order that
    // is checked is that of the lines within each target's own conversation; nothing here depends
    // on which lane finishes first.
    void twelveTargetsRegisterInOrder()
    {
        ControllerFixture f;
        // Entry lane - 1 belongs to the lane, as in f.targets, so lane 12 is read from index 11 in
        // the loops below.
        std::vector<std::shared_ptr<tarvex::storage::test::Started<bool>>> started;
        for (int lane = 1; lane <= 12; ++lane) {
            FakeTarget& target = f.addTarget(lane, lane + 1);
            // Name, MAC and MOTOR_PWM differ by lane, so a reply credited to the wrong lane shows
            // up below: lane 3 reports "Lane 03" and 43, lane 4 reports "Lane 04" and 44.
            target.setEchoReply(Json { { "ECHO", 1 },
                { "NAME", QStringLiteral("Lane %1").arg(lane, 2, 10, QLatin1Char('0')).toStdString() },
                { "MODEL", 1 }, { "MAC", laneMacFor(lane).toStdString() }, { "MOTOR_PWM", 40 + lane },
                { "MOTOR_RAMP", 1 }, { "PAPER_TIME", 300 }, { "PAPER_ECO", 1 } });
        }
        for (int lane = 1; lane <= 12; ++lane) {
            FakeTarget& target = *f.targets[static_cast<std::size_t>(lane - 1)];
            started.push_back(start(f.controller->links().registerTargetSocket(ControllerFixture::deviceOf(
                target, QStringLiteral("Lane %1").arg(lane, 2, 10, QLatin1Char('0'))))));
        }
        // One limit covers all the admissions together, since the condition holds only when the
        // slowest is done.
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                return std::all_of(started.begin(), started.end(), [](const auto& s) { return s->done; });
            },
            15000));
        for (int lane = 1; lane <= 12; ++lane) {
            const FakeTarget& target = *f.targets[static_cast<std::size_t>(lane - 1)];
            // The result is optional; value_or(false) makes an admission that finished without a
            // value fail here. The lane number is printed so that the failing target can be told
            // from the others.
            QVERIFY2(started[static_cast<std::size_t>(lane - 1)]->value.value_or(false),
                qPrintable(QString::number(lane)));
            // SYNC_TIME is written last; it may still be on its way.
            QVERIFY(tarvex::test::waitUntil([&target] { return target.receivedLines().size() >= 3; }));
            // The wait above guarantees at least three lines, so indexes 0 to 2 exist.
            const QStringList lines = target.receivedLines();
            QCOMPARE(lines[0], QStringLiteral("{\"ECHO\":1}"));
            QCOMPARE(lines[1], QStringLiteral("{\"CTRL_LOCK\":1}"));
            QVERIFY(lines[2].startsWith(QStringLiteral("{\"SYNC_TIME\":")));
            const qint64 t = tarvex::parseJson(lines[2])["SYNC_TIME"].get<qint64>();
            // The time is in milliseconds since the epoch and may be up to a minute off. A value
            // sent in seconds would be about a thousandth of the expected one and fail.
            QVERIFY(qAbs(t - QDateTime::currentMSecsSinceEpoch()) < 60000);
            const std::optional<LaneState> state = f.lanes.getLane(lane);
            QVERIFY(state);
            QVERIFY(state->connected);
            QVERIFY(state->targetIdentified);
            // The fields of the lane are optionals, so the expected value is wrapped too; an unset
            // address then compares unequal instead of being read.
            QCOMPARE(state->targetIp, std::optional(ControllerFixture::keyOf(target)));
            QVERIFY(state->deviceInfo);
            QCOMPARE(state->deviceInfo->mac, std::optional(laneMacFor(lane)));
            QCOMPARE(state->deviceInfo->name,
                std::optional(QStringLiteral("Lane %1").arg(lane, 2, 10, QLatin1Char('0'))));
            QCOMPARE(state->motorSettings.motorPwm, 40 + lane);
            // The reply carries MOTOR_RAMP as the number 1, while the lane state is tested as a
            // truth value; PAPER_ECO below is compared as a number.
            QVERIFY(state->motorSettings.motorRamp);
            QCOMPARE(state->motorSettings.paperTime, 300);
            QCOMPARE(state->motorSettings.paperEco, 1);
            QVERIFY(target.isLocked());
            // The id of a target is the MAC from its ECHO reply, not the address it was dialled
            // on.
            QCOMPARE(f.controller->links().targetIdForLane(lane), laneMacFor(lane));
        }
        QCOMPARE(f.lanes.connectedLaneCount().value(), 12);
        // Exactly one event per admission: the lock and the time sync must not add entries of
        // their own.
        QCOMPARE(f.opsLog.allOpsEvents().size(), 12);
        QCOMPARE(f.opsLog.allOpsEvents().front().message, QStringLiteral("Target connected"));
    }

    // The range is kept as an int so that -1 can stand for no range selected, in which case model
    // 2 is admitted. With a range, model 2 is refused on 10 m only, while model 1 is refused on 50
    // m and model 7 is accepted on 10 m.
    void modelsAreCheckedAgainstTheRange_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("range");
        QTest::addColumn<bool>("admitted");
        QTest::newRow("model 2 on 10 m") << 2 << int(tarvex::shell::RangeType::range10m) << false;
        QTest::newRow("model 2 on 25 m") << 2 << int(tarvex::shell::RangeType::range25m) << true;
        QTest::newRow("model 2 on 50 m") << 2 << int(tarvex::shell::RangeType::range50m) << true;
        QTest::newRow("model 7 on 10 m") << 7 << int(tarvex::shell::RangeType::range10m) << true;
        QTest::newRow("model 1 on 50 m") << 1 << int(tarvex::shell::RangeType::range50m) << false;
        QTest::newRow("model 2 without a range") << 2 << -1 << true;
    }
    void modelsAreCheckedAgainstTheRange()
    {
        QFETCH(int, model);
        QFETCH(int, range);
        QFETCH(bool, admitted);
        // Declared before the fixture, the capture is already listening while the controller is
        // built and is destroyed after it.
        tarvex::test::LogCapture log;
        ControllerFixture f;
        // The range has to be selected before the target registers, because the model is judged
        // during the admission. For -1 the call is skipped, so no invalid enum value is made.
        if (range >= 0) {
            f.controller->selectRange(static_cast<tarvex::shell::RangeType>(range));
        }
        FakeTarget& target = f.addTarget(3, 30);
        Json echo = FakeTarget::defaultEchoReply();
        echo["MODEL"] = model;
        target.setEchoReply(echo);
        QString message;
        QCOMPARE(f.registerTarget(target, QStringLiteral("Lane 03"), std::nullopt, &message), admitted);
        // A refused target must not leave a lane behind, not even a disconnected one.
        QCOMPARE(f.lanes.hasLane(3), admitted);
        // The exact wording is checked for model 2 only; the row with model 1 on 50 m checks just
        // the refusal and the absent lane.
        if (!admitted && model == 2) {
            QCOMPARE(message,
                QStringLiteral(
                    "Incompatible Target Model\n\nModel 2 (25m/50m Target) is not compatible "
                    "with 10m Range.\n\nPlease select the correct range type or use a compatible target."));
            QVERIFY(log.contains(QStringLiteral(
                "[ControllerService] Connection rejected - Model 2 incompatible with 10m Range")));
            // The model is known from the ECHO reply, so the refusal comes before the lock and
            // there is nothing to unlock.
            QCOMPARE(target.countReceived(QStringLiteral("{\"CTRL_LOCK\":1}")), 0);
        }
    }

    // The first CTRL_LOCK is refused, but CTRL_STATUS tells the controller that the owner is gone,
    // so it sends CTRL_UNLOCK and asks for the lock again. The five lines below are that exchange
    // in order.
    void staleLockIsReclaimed()
    {
        tarvex::test::LogCapture log;
        ControllerFixture f;
        FakeTarget& target = f.addTarget(4, 31);
        target.setLockMode(FakeTarget::LockMode::refuseWithGrace);
        QVERIFY(f.registerTarget(target, QStringLiteral("Lane 04")));
        // Only the first five lines are compared, since SYNC_TIME may follow. The parentheses
        // around the list keep the macro from splitting it at its commas.
        QCOMPARE(target.receivedLines().mid(0, 5),
            (QStringList { "{\"ECHO\":1}", "{\"CTRL_LOCK\":1}", "{\"CTRL_STATUS\":1}", "{\"CTRL_UNLOCK\":1}",
                "{\"CTRL_LOCK\":1}" }));
        QVERIFY(log.contains(
            QStringLiteral("CTRL_LOCK rejected but owner is gone (grace) — reclaiming stale lock")));
        QVERIFY(f.lanes.getLane(4)->connected);
    }

    // Both rows end without a lock but give the operator different advice: a lock held by a
    // present owner may be released in time, while a target that never answers the lock commands
    // cannot be run at all.
    void aLockNotGrantedRefusesTheTarget_data()
    {
        QTest::addColumn<int>("lock");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("logged");
        QTest::newRow("held by a controller still present")
            << static_cast<int>(FakeTarget::LockMode::refuse)
            << QStringLiteral("Target still locked by the previous session.\n\nWait up to 2 minutes for it "
                              "to release, or power-cycle the target.")
            << QStringLiteral("[ControllerService] CTRL_LOCK rejected for Lane 05");
        // An older target: ECHO is answered, the lock commands are not.
        QTest::newRow("never answered")
            << static_cast<int>(FakeTarget::LockMode::none)
            << QStringLiteral("no reply to the range lock: this target cannot be run "
                              "by the controller")
            << QStringLiteral("[ControllerService] CTRL_LOCK unanswered by Lane 05");
    }

    void aLockNotGrantedRefusesTheTarget()
    {
        // Only two of the three columns are fetched here; QTEST below looks up "message" by its
        // column name.
        QFETCH(int, lock);
        QFETCH(QString, logged);
        tarvex::test::LogCapture log;
        ControllerFixture f;
        FakeTarget& target = f.addTarget(5, 32);
        target.setLockMode(static_cast<FakeTarget::LockMode>(lock));
        QString message;
        QVERIFY(!f.registerTarget(target, QStringLiteral("Lane 05"), std::nullopt, &message));
        QTEST(message, "message");
        QVERIFY(log.contains(logged));
        QVERIFY(!f.lanes.hasLane(5));
        // A lock that is held is never taken over.
        QCOMPARE(target.countReceived(QStringLiteral("{\"CTRL_UNLOCK\":1}")), 0);
        // The refused target must also be gone from the links, not only from the lanes.
        QVERIFY(f.controller->links().targetKeys().isEmpty());
    }

    // A busy controller can read the lock's grant only after the lock's window, while it waits for
    // the status: the target is then its own, and it must not be refused as locked by another.
    void aLockGrantLaterThanItsWindowStillCounts()
    {
        tarvex::test::LogCapture log;
        ControllerFixture f;
        FakeTarget& target = f.addTarget(6, 33);
        target.setLockMode(FakeTarget::LockMode::none);
        // The target ignores CTRL_LOCK itself and sends the lock's acknowledgement as its answer
        // to CTRL_STATUS. The controller asks for the status only after its wait for the lock has
        // ended, so the grant reliably arrives late without any timing in the test.
        target.setReply(QStringLiteral("CTRL_STATUS"), Json { { "ACK", "CTRL_LOCK" }, { "OK", true } });
        QVERIFY(f.registerTarget(target, QStringLiteral("Lane 06")));
        // The status request shows that the lock's window did run out, and the late grant still
        // led to an admission.
        QCOMPARE(target.receivedLines().mid(0, 3),
            (QStringList { "{\"ECHO\":1}", "{\"CTRL_LOCK\":1}", "{\"CTRL_STATUS\":1}" }));
        QVERIFY(log.contains(QStringLiteral("[ControllerService] CTRL_LOCK acquired for Lane 06")));
        QVERIFY(f.lanes.getLane(6)->connected);
    }

    void silentTargetIsNotRegistered()
    {
        ControllerFixture f;
        FakeTarget& target = f.addTarget(6, 33);
        // A silent target still accepts the connection and records what it receives, as the next
        // test relies on, so it is the missing ECHO reply that ends this admission.
        target.goSilent();
        QVERIFY(!f.registerTarget(target, QStringLiteral("Lane 06")));
        QVERIFY(!f.lanes.hasLane(6));
    }

    // A scan's probe in the middle of the admission would take the target's ECHO or lock reply,
    // and the lane would fail to connect: the target is held from the dial to the end.
    void aTargetBeingAdmittedIsHeldFromTheScan()
    {
        ControllerFixture f;
        FakeTarget& target = f.addTarget(6, 33);
        // Silence keeps the admission open long enough to look at it from outside.
        target.goSilent();
        const QString key = ControllerFixture::keyOf(target);
        const auto admission = start(
            f.controller->links().registerTargetSocket(ControllerFixture::deviceOf(target, QStringLiteral("Lane 06"))));
        // Once ECHO has arrived, the target has been dialled and the admission is waiting for a
        // reply, which is the moment a probe would do harm.
        QVERIFY(tarvex::test::waitUntil([&] { return target.countReceived(QStringLiteral("{\"ECHO\":1}")) == 1; }));
        QVERIFY(!admission->done);
        const QSet<QString> held = f.controller->links().protectedHosts();
        // Both forms are held, the bare host and the key that the links use for the target.
        QVERIFY(held.contains(target.host()));
        QVERIFY(held.contains(key));
        QVERIFY(tarvex::test::waitUntil([&] { return admission->done; }, 15000));
        // value_or(true) turns a missing result into a failure, so the admission must have ended
        // with an explicit false.
        QVERIFY(!admission->value.value_or(true));
        // The hold ends with the admission even when it fails; otherwise a later scan could not
        // find the target again.
        QVERIFY(!f.controller->links().protectedHosts().contains(target.host()));
    }

    // A target on two links answers on both: while its lane is connected the scan must not probe
    // the address of the other link (a second connection to a target in use).
    void theOtherLinkOfAConnectedTargetIsHeldFromTheScan_data()
    {
        QTest::addColumn<QString>("staIp");
        QTest::addColumn<QString>("ethIp");
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<QStringList>("free");
        QTest::newRow("station and Ethernet") << QStringLiteral("127.0.0.81") << QStringLiteral("127.0.0.82")
                                              << QStringList { "127.0.0.81", "127.0.0.82" } << QStringList {};
        QTest::newRow("no Ethernet address") << QStringLiteral("127.0.0.81") << QStringLiteral("0.0.0.0")
                                             << QStringList { "127.0.0.81" } << QStringList { "0.0.0.0" };
        QTest::newRow("empty station address") << QString() << QStringLiteral("127.0.0.82")
                                               << QStringList { "127.0.0.82" } << QStringList { "" };
    }
    void theOtherLinkOfAConnectedTargetIsHeldFromTheScan()
    {
        QFETCH(QString, staIp);
        QFETCH(QString, ethIp);
        QFETCH(QStringList, held);
        QFETCH(QStringList, free);
        tarvex::target::NetworkScan scan(nullptr, 0, 0);
        // The fixture is given a pointer to the scan, so the scan is declared first and destroyed
        // last.
        ControllerFixture f(fastControllerTiming(), &scan);
        FakeTarget& target = f.addTarget(7, 34);
        Json echo = FakeTarget::defaultEchoReply();
        echo["STA_IP"] = staIp;
        echo["STA_CONNECTED"] = 1;
        echo["ETH_IP"] = ethIp;
        echo["ETH_LINK"] = 1;
        target.setEchoReply(echo);
        target.setIdentity(QStringLiteral("Lane 07"), laneMacFor(7));
        QVERIFY(f.registerTarget(target, QStringLiteral("Lane 07")));
        QVERIFY(f.lanes.getLane(7)->connected);
        for (const QString& address : held) {
            QVERIFY2(scan.isProtectedIp(address), qPrintable(address));
        }
        for (const QString& address : free) {
            QVERIFY2(!scan.isProtectedIp(address), qPrintable(address));
        }

        // Once the lane has lost its target, only the address the controller redials stays held.
        target.refuseConnections(true);
        // Connections are refused before the client is closed; the other way round, a quick redial
        // could reconnect the lane before the wait below saw it disconnected.
        target.closeClient();
        QVERIFY(tarvex::test::waitUntil([&] { return !f.lanes.getLane(7)->connected; }));
        QVERIFY(scan.isProtectedIp(target.host()));
        for (const QString& address : held) {
            QVERIFY2(!scan.isProtectedIp(address), qPrintable(address));
        }
    }

    void peersOutsideLoopbackAreNeverDialled()
    {
        // The address below must meet the loopback-only refusal, however the runner was started.
        qputenv("TARVEX_NETWORK", "loopback");
        // This stops the test before anything is dialled should the setting not have taken effect.
        // The variable belongs to the process and is not restored, so it also applies to the tests
        // that run afterwards.
        QVERIFY(tarvex::NetworkEnvironment::isLoopbackOnly());
        tarvex::test::LogCapture log;
        ControllerFixture f;
        tarvex::target::DiscoveredDevice device;
        device.ip = QStringLiteral("192.168.1.105");
        device.name = QStringLiteral("Lane 05");
        const auto done = run(f.controller->links().registerTargetSocket(device));
        QVERIFY(done->done);
        QVERIFY(!done->value.value_or(true));
        QVERIFY(log.contains(QStringLiteral(
            "[ControllerService] Failed to connect to 192.168.1.105: peer 192.168.1.105 is not allowed")));
    }

    // The numbers are the last parts of STA_IP and ETH_IP in the reply below, so each row tries
    // one of the two links that the connected target has named.
    void aConnectedTargetsOtherLinkIsNotDialled_data()
    {
        QTest::addColumn<int>("otherHost");
        QTest::newRow("station link") << 81;
        QTest::newRow("Ethernet link") << 82;
    }
    void aConnectedTargetsOtherLinkIsNotDialled()
    {
        QFETCH(int, otherHost);
        ControllerFixture f;
        FakeTarget& target = f.addTarget(7, 34);
        Json echo = FakeTarget::defaultEchoReply();
        echo["STA_IP"] = "127.0.0.81";
        echo["STA_CONNECTED"] = 1;
        echo["ETH_IP"] = "127.0.0.82";
        echo["ETH_LINK"] = 1;
        target.setEchoReply(echo);
        target.setIdentity(QStringLiteral("Lane 07"), laneMacFor(7));
        QVERIFY(f.registerTarget(target, QStringLiteral("Lane 07")));
        // The same target heard on its other link, as a scan that found both lists it.
        FakeTarget& otherLink = f.addTarget(7, otherHost);
        // Created after the first registration, so the message can come only from the second
        // attempt.
        tarvex::test::LogCapture log;
        QVERIFY(!f.registerTarget(otherLink, QStringLiteral("Lane 07")));
        // No connection at all is allowed: the address is recognised from the reply of the target
        // already connected. After that target is lost, the count goes from 0 to 1.
        QCOMPARE(otherLink.connectionCount(), 0);
        QVERIFY(log.contains(QStringLiteral("on its other link, not dialled")));
        QVERIFY(f.lanes.getLane(7)->connected);
        QCOMPARE(f.lanes.getLane(7)->targetIp.value_or(QString()), ControllerFixture::keyOf(target));

        // Once the lane has lost its target, that link is a way back to it.
        target.refuseConnections(true);
        target.closeClient();
        QVERIFY(tarvex::test::waitUntil([&] { return !f.lanes.getLane(7)->connected; }));
        QVERIFY(f.registerTarget(otherLink, QStringLiteral("Lane 07")));
        QCOMPARE(otherLink.connectionCount(), 1);
        QVERIFY(f.lanes.getLane(7)->connected);
    }

    void bothLinksDialledAtOnceAdmitTheTargetOnce()
    {
        ControllerFixture f;
        // One target on its Ethernet link (.34) and its station link (.84), each reply naming both.
        Json echo = FakeTarget::defaultEchoReply();
        echo["ETH_IP"] = "127.0.0.34";
        echo["ETH_LINK"] = 1;
        echo["STA_IP"] = "127.0.0.84";
        echo["STA_CONNECTED"] = 1;
        QList<FakeTarget*> links { &f.addTarget(7, 34), &f.addTarget(7, 84) };
        for (FakeTarget* link : links) {
            link->setEchoReply(echo);
            // The same MAC on both fakes is what makes them one target seen on two links.
            link->setIdentity(QStringLiteral("Lane 07"), laneMacFor(7));
        }
        // Both admissions start with no wait in between, so neither target is connected yet when
        // the other is dialled, and the check for a connected target's other link is not enough by
        // itself.
        auto first = start(f.controller->links().registerTargetSocket(
            ControllerFixture::deviceOf(*links[0], QStringLiteral("Lane 07"))));
        auto second = start(f.controller->links().registerTargetSocket(
            ControllerFixture::deviceOf(*links[1], QStringLiteral("Lane 07"))));
        QVERIFY(tarvex::test::waitUntil([&] { return first->done && second->done; }, 10000));
        // The sum is 1 for either winner; 2 would mean the target was admitted twice and 0 that
        // the two attempts defeated each other.
        QCOMPARE(int(first->value.value_or(false)) + int(second->value.value_or(false)), 1);
        // Which link wins is left open, so the checks below follow the result.
        const FakeTarget* held = first->value.value_or(false) ? links[0] : links[1];
        const FakeTarget* other = held == links[0] ? links[1] : links[0];
        // The losing link may have been asked for its ECHO, but it must be dropped before the
        // lock.
        QCOMPARE(other->countReceived(QStringLiteral("{\"CTRL_LOCK\":1}")), 0);
        QVERIFY(f.lanes.getLane(7)->connected);
        QCOMPARE(f.lanes.getLane(7)->targetIp.value_or(QString()), ControllerFixture::keyOf(*held));
        QCOMPARE(f.controller->links().targetKeys(), QStringList { ControllerFixture::keyOf(*held) });
    }

    void aSecondRegistrationOfAKeyOnlyMarksTheLane()
    {
        ControllerFixture f;
        FakeTarget& target = f.addTarget(7, 34);
        QVERIFY(f.registerTarget(target, QStringLiteral("Lane 07")));
        // Only the lane's flag is cleared; the socket stays open. This is the mismatch that the
        // second registration has to mend.
        f.lanes.setLaneConnected(7, false);
        tarvex::test::LogCapture log;
        QVERIFY(f.registerTarget(target, QStringLiteral("Lane 07")));
        QVERIFY(log.contains(QStringLiteral("already connected, updating lane")));
        QVERIFY(f.lanes.getLane(7)->connected);
        // Still one ECHO in total, so the open connection was reused without a new handshake.
        QCOMPARE(target.countReceived(QStringLiteral("{\"ECHO\":1}")), 1);
    }

    // A number in the name wins over the address, even with a letter after it: "Target 3A" gives
    // 3. Without one, the last part of the address is used, and 105 and 112 are reduced by 100 to
    // 5 and 12, while 99 and 251 stay as they are. An address without four parts gives 0.
    void laneNumbers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("lane");
        QTest::newRow("Lane 07") << "Lane 07"
                                 << "127.0.0.9" << 7;
        QTest::newRow("lane12") << "lane12"
                                << "127.0.0.9" << 12;
        QTest::newRow("Target 3A") << "Target 3A"
                                   << "127.0.0.9" << 3;
        QTest::newRow("192.168.1.105") << "Range"
                                       << "192.168.1.105" << 5;
        QTest::newRow("192.168.1.99") << ""
                                      << "192.168.1.99" << 99;
        QTest::newRow("192.168.1.251") << ""
                                       << "192.168.1.251" << 251;
        QTest::newRow("10.109.109.112") << ""
                                        << "10.109.109.112" << 12;
        QTest::newRow("10.109.109.42") << ""
                                       << "10.109.109.42" << 42;
        QTest::newRow("172.16.0.9") << ""
                                    << "172.16.0.9" << 9;
        QTest::newRow("three parts") << ""
                                     << "10.0.1" << 0;
    }
    void laneNumbers()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        tarvex::target::DiscoveredDevice device;
        device.ip = address;
        // A row with an empty name leaves the field untouched instead of assigning an empty
        // string.
        if (!name.isEmpty()) {
            device.name = name;
        }
        QTEST(TargetLinks::parseLaneNumber(device), "lane");
    }

    void sendsAndRelease()
    {
        ControllerFixture f;
        FakeTarget& a = f.addTarget(1, 40);
        FakeTarget& b = f.addTarget(2, 41);
        FakeTarget& c = f.addTarget(3, 42);
        QVERIFY(f.registerTarget(a, QStringLiteral("Lane 01")));
        QVERIFY(f.registerTarget(b, QStringLiteral("Lane 02")));
        QVERIFY(f.registerTarget(c, QStringLiteral("Lane 03")));
        QVERIFY(f.controller->links().sendToLane(2, Json { { "GET_NAME", 0 } }));
        // No target is registered for lane 9, so the send reports failure.
        QVERIFY(!f.controller->links().sendToLane(9, Json { { "GET_NAME", 0 } }));
        // One socket that cannot be written: not counted.
        TargetSocket* broken = f.controller->links().socketFor(ControllerFixture::keyOf(c));
        // With signals blocked, the abort is not announced, so the links still list the socket
        // although it can no longer be written. The send to all lanes then meets three sockets and
        // counts two.
        broken->blockSignals(true);
        broken->abort();
        broken->blockSignals(false);
        QCOMPARE(f.controller->links().sendToLanes(Json { { "GET_STATUS", 1 } }), 2);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return b.countReceived(QStringLiteral("{\"GET_NAME\":0}")) == 1; }));
        run(f.controller->links().releaseTarget(ControllerFixture::keyOf(a)));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return a.countReceived(QStringLiteral("{\"CTRL_UNLOCK\":1}")) == 1; }));
        // Releasing keeps the lane and marks it disconnected, while the link from address to lane
        // is removed.
        QVERIFY(!f.lanes.getLane(1)->connected);
        QVERIFY(!f.controller->links().laneForIp(ControllerFixture::keyOf(a)));
        // A released target is not a lost one: no disconnect event.
        for (const OpsEvent& event : f.opsLog.allOpsEvents()) {
            QVERIFY(event.type != OpsEventType::espDisconnected);
        }
    }

    void aCommandToOneTargetLeavesBeforeTheLoopTurns()
    {
        ControllerFixture f;
        FakeTarget& a = f.addTarget(1, 43);
        QVERIFY(f.registerTarget(a, QStringLiteral("Lane 01")));
        const QString key = ControllerFixture::keyOf(a);
        // Nothing between this send and the check after it runs the event loop, so an empty write
        // buffer proves that the send itself flushed the socket.
        QVERIFY(f.controller->links().sendToIp(
            key, Json { { "COMP_CHECK", 1 }, { "MATCH", 0 }, { "SIGHT", 0 } }));
        // Its answer is waited on: nothing of it is left for the next turn of the loop to write.
        QCOMPARE(f.controller->links().socketFor(key)->bytesToWrite(), qint64(0));
        // An empty buffer only means the bytes were handed to the system; their arrival at the
        // target still has to be waited for.
        QVERIFY(tarvex::test::waitUntil([&] {
            return a.countReceived(QStringLiteral("{\"COMP_CHECK\":1,\"MATCH\":0,\"SIGHT\":0}")) == 1;
        }));
    }

    // However many targets are registered, they add no notifier to the loop: every pass of the
    // loop polls each of its notifiers, and a full range has hundreds of targets.
    void registeredTargetsAddNothingToTheLoopsPoll()
    {
        ControllerFixture f;
        for (int lane = 1; lane <= 6; ++lane) {
            FakeTarget& target = f.addTarget(lane, 60 + lane);
            QVERIFY(f.registerTarget(target, QStringLiteral("Lane %1").arg(lane, 2, 10, QLatin1Char('0'))));
        }
        // Without this check the next one would also pass with no target registered.
        QCOMPARE(f.controller->links().targetKeys().size(), 6);
        // The search goes through all descendants, so a notifier created deep inside a socket
        // owned by the links would be found too.
        QCOMPARE(f.controller->links().findChildren<QSocketNotifier*>().size(), qsizetype(0));
    }
};

// The class is declared in a source file, so its generated meta-object code has to be included at
// the end, after the full declaration.
TARVEX_TEST_GUILESS_MAIN(tst_TargetRegistration)
#include "tst_target_registration.moc"
