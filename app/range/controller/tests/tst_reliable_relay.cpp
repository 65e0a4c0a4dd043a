/*
 * Exercises the sending of controller messages to a lane's tablet through its target:
 * acknowledgement, retries, giving up, and sending where no answer can come. Most tests build a
 * RelayLane, tell the tablet to stay silent or answer late, send, and then compare what the tablet
 * received with the log, the ackFailed events and the pending count. With the scaled timing,
 * writes fall at about 0, 80 and 160 ms, failure follows at 240 ms, and an awaited send is cut off
 * at 300 ms. Extra waits after the expected outcome catch surplus writes.
 */
#include "range/controller/lane_commands.h"
#include "range/controller/reliable_relay.h"
#include "range/controller/tests/relay_lane_fixture.h"
#include "tests/support/log_capture.h"

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::Json;
using tarvex::target::RelayMessage;
using tarvex::target::RelayMessageType;
using tarvex::test::LogCapture;
using tarvex::test::RelayTabletClient;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;

namespace
{

RelayMessage relayMessage(RelayMessageType type, int lane, Json data = Json::object())
{
    RelayMessage message;
    message.type = type;
    message.lane = lane;
    message.data = std::move(data);
    return message;
}

// Counts the ackFailed events in the operations log, which tell exhausted retries apart from other
// ways a send can end.
int ackFailures(const OpsLog& log)
{
    int count = 0;
    for (const OpsEvent& event : log.allOpsEvents()) {
        count += event.type == OpsEventType::ackFailed ? 1 : 0;
    }
    return count;
}

// One controller, lane 1 on a target in relay mode with a tablet behind it.
struct RelayLane {
    // The outcome is kept in registered and tablet, because a failing QVERIFY would merely leave
    // this constructor and let the test run on. Tests must check both before they use the tablet.
    RelayLane()
        : f(scaledRelayTiming())
    {
        tarvex::test::FakeTarget& target = f.addTarget(1, 31);
        registered = f.registerTarget(target, std::nullopt, 1);
        tablet = attachTablet(target, 1);
        f.lanes.configureLane(1, relayShooter(1), tarvex::training::EventType::airRifle10m,
            SessionType::match60, RuleSet::issf, true);
    }

    // Declared before tablet, so it is destroyed after it: the tablet goes away while the target
    // it is attached to still exists.
    ControllerFixture f;
    bool registered = false;
    std::unique_ptr<RelayTabletClient> tablet;
};

// The controller's lines of one type that the target passed on, in the order written.
QList<Json> relayedOfType(const tarvex::test::FakeTarget& target, const std::string& type)
{
    QList<Json> lines;
    for (const QString& line : target.relayedLines()) {
        // The first character of a relayed line stands before the JSON and is cut off. Parsing is
        // told not to throw, so a malformed line yields a value that is no object and is skipped.
        const Json message = Json::parse(line.mid(1).toStdString(), nullptr, false);
        if (message.is_object() && message.value("type", std::string()) == type) {
            lines.append(message);
        }
    }
    return lines;
}

} // namespace

class tst_ReliableRelay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unacknowledgedMessageIsWrittenThreeTimesAndFailsOnce()
    {
        RelayLane r;
        QVERIFY(r.registered && r.tablet);
        r.tablet->setSilent(true);
        LogCapture log;
        const qint64 sentAt = r.tablet->elapsedMs();
        QVERIFY(r.f.controller->relay().reliableSend(
            1, relayMessage(RelayMessageType::timerPause, 1, { { "elapsed", 42 } })));
        QVERIFY(waitUntil([&] { return ackFailures(r.f.opsLog) == 1; }, 2000));
        // Watches past the failure for a fourth write or a second ackFailed event, either of which
        // would break the counts below.
        spinFor(300);
        const QList<RelayTabletClient::Received>& got = r.tablet->received();
        QCOMPARE(got.size(), 3);
        const Json first = got.at(0).message;
        QVERIFY(first.contains("msgId"));
        for (const RelayTabletClient::Received& copy : got) {
            QCOMPARE(copy.message["type"].get<std::string>(), std::string("TIMER_PAUSE"));
            // Retries carry the msgId of the first write, so an acknowledgement of any copy
            // settles the same pending message.
            QVERIFY(copy.message["msgId"] == first["msgId"]);
            QCOMPARE(copy.message["data"]["elapsed"].get<int>(), 42);
        }
        // Written at 0, 80 and 160 ms.
        QVERIFY(got.at(1).atMs - sentAt >= 75);
        // Both lower bounds lie 5 ms under the nominal 80 and 160 ms. There is no upper bound, so
        // a slow machine does not fail the test.
        QVERIFY(got.at(2).atMs - sentAt >= 155);
        QCOMPARE(ackFailures(r.f.opsLog), 1);
        QCOMPARE(r.f.opsLog.allOpsEvents().last().message, QStringLiteral("ACK failed for TIMER_PAUSE"));
        // The three in this text counts writes, not repeats: the first write plus retries 1/3 and
        // 2/3. The third tick writes nothing and reports the failure.
        QCOMPARE(
            log.count(QStringLiteral("[ReliableRelay] FAILED: TIMER_PAUSE to lane 1 after 3 retries")), 1);
        QVERIFY(log.contains(QStringLiteral("[ReliableRelay] Retry 1/3: TIMER_PAUSE to lane 1")));
        QVERIFY(log.contains(QStringLiteral("[ReliableRelay] Retry 2/3: TIMER_PAUSE to lane 1")));
        // Giving up also removes the pending entry, which is why the late acknowledgement sent
        // below is logged as unknown.
        QCOMPARE(r.f.controller->relay().pendingCount(), 0);

        // A late acknowledgement finds nothing pending.
        const QString msgId = QString::fromStdString(first["msgId"].get<std::string>());
        r.tablet->sendRelay(QStringLiteral("DISPLAY_ACK"),
            Json { { "ackedMsgId", msgId.toStdString() }, { "ackedType", "TIMER_PAUSE" } });
        QVERIFY(waitUntil(
            [&] { return log.contains(QStringLiteral("[ReliableRelay] ACK for unknown msgId: ") + msgId); }));
        // The late acknowledgement neither withdraws the recorded failure nor adds another.
        QCOMPARE(ackFailures(r.f.opsLog), 1);
    }

    void messageAcknowledgedAfterOneRetryIsWrittenTwice()
    {
        RelayLane r;
        QVERIFY(r.registered && r.tablet);
        // A delay of 100 ms falls between the retry at 80 ms and the one due at 160 ms, so the
        // message is written exactly twice.
        r.tablet->setAckDelayMs(100);
        LogCapture log;
        QVERIFY(r.f.controller->relay().reliableSend(
            1, relayMessage(RelayMessageType::timerPause, 1, { { "elapsed", 5 } })));
        QVERIFY(waitUntil(
            [&] {
                return log.contains(
                    QStringLiteral("[ReliableRelay] ACK received for TIMER_PAUSE from lane 1"));
            },
            2000));
        // Long enough to cover the ticks at 160 and 240 ms, where a message still pending would be
        // written again or reported as failed.
        spinFor(350);
        QCOMPARE(r.tablet->receivedOfType(QStringLiteral("TIMER_PAUSE")).size(), 2);
        QCOMPARE(ackFailures(r.f.opsLog), 0);
        QVERIFY(!log.contains(QStringLiteral("FAILED")));
        QCOMPARE(r.f.controller->relay().pendingCount(), 0);
    }

    void messageWithoutAcknowledgementIsWrittenOnceWithoutMsgId()
    {
        RelayLane r;
        QVERIFY(r.registered && r.tablet);
        // With a silent tablet, a message wrongly kept as pending would show up as further writes
        // during the wait below.
        r.tablet->setSilent(true);
        LogCapture log;
        QVERIFY(r.f.controller->laneCommands().sendSessionConfig(1, false));
        QVERIFY(waitUntil([&] { return r.tablet->received().size() == 1; }));
        spinFor(350);
        QCOMPARE(r.tablet->received().size(), 1);
        const Json config = r.tablet->received().at(0).message;
        QCOMPARE(config["type"].get<std::string>(), std::string("SESSION_CONFIG"));
        // A missing msgId tells the tablet side that there is nothing to acknowledge, and the
        // sender keeps no pending entry.
        QVERIFY(!config.contains("msgId"));
        QVERIFY(
            log.contains(QStringLiteral("[ReliableRelay] Sent SESSION_CONFIG to lane 1 (no ACK required)")));
        QCOMPARE(r.f.controller->relay().pendingCount(), 0);
    }

    // A missing acknowledgement delays the start but does not prevent it: the lane becomes active
    // once the retries are used up.
    void startingALaneWhoseTabletNeverAnswersGoesOnWithoutIt()
    {
        RelayLane r;
        QVERIFY(r.registered && r.tablet);
        r.tablet->setSilent(true);
        LogCapture log;
        QElapsedTimer clock;
        clock.start();
        const auto started = run(
            r.f.controller->laneCommands().startLaneWithAck(1, tarvex::training::MatchPhase::sighting), 3000);
        QVERIFY(started->done);
        // The value says whether the tablet acknowledged, not whether the lane started; the lane
        // checks below show that it did start.
        QCOMPARE(started->value, std::optional<bool>(false));
        // Failed on the third retry tick (240 ms), not by the 300 ms limit.
        QVERIFY2(clock.elapsed() >= 220, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(
            log.contains(QStringLiteral("[ReliableRelay] FAILED: SESSION_START to lane 1 after 3 retries")));
        // Failed retries and the time limit are two separate endings. Here the retries end at 240
        // ms, before the limit at 300 ms, so no timeout may be logged.
        QVERIFY(!log.contains(QStringLiteral("TIMEOUT")));
        QCOMPARE(r.tablet->receivedOfType(QStringLiteral("SESSION_START")).size(), 3);
        QVERIFY(r.f.lanes.lanePointer(1)->isSessionActive);
        QCOMPARE(r.f.lanes.lanePointer(1)->phase, tarvex::training::MatchPhase::sighting);
        QVERIFY(log.contains(QStringLiteral("[ControllerService] No ACK from lane 1, starting anyway")));
        QVERIFY(log.contains(QStringLiteral("[ControllerService] Lane 1 session started (ACKed: false)")));
        QCOMPARE(ackFailures(r.f.opsLog), 1);
    }

    void acknowledgedStartReturnsTrue()
    {
        RelayLane r;
        QVERIFY(r.registered && r.tablet);
        // The tablet answers at once here, so a single write is enough and the awaited result is
        // true. The phase reaches the tablet in upper case, as MATCH.
        const auto started = run(
            r.f.controller->laneCommands().startLaneWithAck(1, tarvex::training::MatchPhase::match), 3000);
        QCOMPARE(started->value, std::optional<bool>(true));
        QCOMPARE(r.tablet->receivedOfType(QStringLiteral("SESSION_START")).size(), 1);
        QCOMPARE(r.tablet->receivedOfType(QStringLiteral("SESSION_START"))
                     .at(0)["data"]["phase"]
                     .get<std::string>(),
            std::string("MATCH"));
        QVERIFY(r.f.lanes.lanePointer(1)->isSessionActive);
    }

    // Covers the ending that the retries cannot supply. Once the connection is gone, no further
    // copy can be written, so the caller is released by the 300 ms limit instead.
    void awaitedSendWhoseRetryCannotBeWrittenEndsByTheTimeLimit()
    {
        RelayLane r;
        QVERIFY(r.registered && r.tablet);
        r.tablet->setSilent(true);
        LogCapture log;
        QElapsedTimer clock;
        clock.start();
        // Started without waiting for the end, so that the test can close the connection while the
        // send is still pending.
        const auto stopped = start(r.f.controller->relay().reliableSendAwaitAck(
            1, relayMessage(RelayMessageType::sessionStop, 1, { { "reason", "STOPPED" } })));
        // The first copy must have arrived before the client is closed. Without a socket the send
        // would be refused at once and the time limit never reached.
        QVERIFY(waitUntil([&] { return r.tablet->received().size() == 1; }));
        r.f.targets.front()->closeClient();
        QVERIFY(waitUntil([&] { return stopped->done; }, 2000));
        QCOMPARE(stopped->value, std::optional<bool>(false));
        // The bound is 10 ms under the 300 ms limit.
        QVERIFY(clock.elapsed() >= 290);
        QVERIFY(
            log.contains(QStringLiteral("[ReliableRelay] TIMEOUT waiting for ACK: SESSION_STOP to lane 1")));
        // Ending by the time limit records no ackFailed event, unlike used-up retries, yet it
        // clears the pending entry just the same.
        QCOMPARE(ackFailures(r.f.opsLog), 0);
        QCOMPARE(r.f.controller->relay().pendingCount(), 0);
    }

    // Both messages have the same type, lane and data and are sent back to back, so an id built
    // from these and a millisecond clock alone could repeat. An acknowledgement could then not be
    // matched to one of them.
    void twoMessagesInOneMillisecondGetDifferentIds()
    {
        RelayLane r;
        QVERIFY(r.registered && r.tablet);
        QVERIFY(r.f.controller->relay().reliableSend(1, relayMessage(RelayMessageType::timerResume, 1)));
        QVERIFY(r.f.controller->relay().reliableSend(1, relayMessage(RelayMessageType::timerResume, 1)));
        QVERIFY(waitUntil([&] { return r.tablet->received().size() >= 2; }));
        const QList<Json> sent = r.tablet->receivedOfType(QStringLiteral("TIMER_RESUME"));
        QVERIFY(sent.at(0)["msgId"] != sent.at(1)["msgId"]);
    }

    // A target with no display behind it passes lines on to nobody who could answer: what would wait
    // for an acknowledgement goes out once, without an id, and nothing is counted as failed. A display
    // that was heard once is still waited for after its heartbeat went quiet, as it answers again.
    void aLaneWithoutADisplayExpectsNoAcknowledgement_data()
    {
        // The first two columns choose the situation and the way of sending; writes and failures
        // are the expected counts. Without a display it is one write and no failure, while a
        // display gone quiet gets the full three writes and one failure.
        QTest::addColumn<bool>("displayHeard");
        QTest::addColumn<bool>("awaited");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("writes");
        QTest::addColumn<int>("failures");
        QTest::newRow("start, no display") << false << false << QStringLiteral("SESSION_START") << 1 << 0;
        QTest::newRow("awaited start, no display")
            << false << true << QStringLiteral("SESSION_START") << 1 << 0;
        QTest::newRow("pause, no display") << false << false << QStringLiteral("TIMER_PAUSE") << 1 << 0;
        QTest::newRow("awaited start, quiet display")
            << true << true << QStringLiteral("SESSION_START") << 3 << 1;
    }
    void aLaneWithoutADisplayExpectsNoAcknowledgement()
    {
        QFETCH(bool, displayHeard);
        QFETCH(bool, awaited);
        QFETCH(QString, type);
        QFETCH(int, writes);
        QFETCH(int, failures);
        ControllerFixture f(scaledRelayTiming());
        tarvex::test::FakeTarget& target = f.addTarget(1, 31);
        QVERIFY(f.registerTarget(target, std::nullopt, 1));
        // The target passes lines on although no tablet is attached, so the writes can still be
        // counted at the target.
        target.setRelayMode(true);
        std::unique_ptr<RelayTabletClient> tablet;
        if (displayHeard) {
            tablet = attachTablet(target, 1);
            QVERIFY(tablet);
            tablet->setSilent(true);
            // As the liveness pass leaves a display whose heartbeat is a minute old.
            f.lanes.updateLane(1, [](const LaneState& current) {
                LaneChanges c;
                c.displayConnected = false;
                return current.with(c);
            });
        }
        f.lanes.configureLane(1, relayShooter(1), tarvex::training::EventType::airRifle10m,
            SessionType::match60, RuleSet::issf, true);
        LogCapture log;
        const RelayMessageType kind = tarvex::target::relayTypeFromWireName(type);
        const RelayMessage message = relayMessage(kind, 1, { { "phase", "SIGHTING" } });
        if (awaited) {
            const auto answered = run(f.controller->relay().reliableSendAwaitAck(1, message), 3000);
            QVERIFY(answered->done);
            // False in both awaited rows, for different reasons: without a display there is
            // nothing to wait for, and with a quiet one the retries run out. Neither may end by
            // the time limit.
            QCOMPARE(answered->value, std::optional<bool>(false));
            QVERIFY(!log.contains(QStringLiteral("TIMEOUT")));
        } else {
            QVERIFY(f.controller->relay().reliableSend(1, message));
        }
        const std::string wire = type.toStdString();
        // Counted at the target rather than at the tablet, which does not exist in the rows
        // without a display.
        QVERIFY(waitUntil([&] { return relayedOfType(target, wire).size() == writes; }, 2000));
        spinFor(350);
        const QList<Json> written = relayedOfType(target, wire);
        QCOMPARE(written.size(), writes);
        // The id is present exactly when an acknowledgement is expected, so it has to match
        // displayHeard in each row.
        QCOMPARE(written.first().contains("msgId"), displayHeard);
        QCOMPARE(ackFailures(f.opsLog), failures);
        const QList<OpsEvent> events = f.opsLog.allOpsEvents();
        // Compared with the same number as all ackFailed events above, so a failure naming a
        // different message type would be noticed.
        QCOMPARE(std::count_if(events.begin(), events.end(),
                     [&](const OpsEvent& event) {
                         return event.message == QStringLiteral("ACK failed for ") + type;
                     }),
            failures);
        QCOMPARE(
            log.contains(
                QStringLiteral("[ReliableRelay] Sent %1 to lane 1 (no display, no ACK expected)").arg(type)),
            !displayHeard);
        QCOMPARE(f.controller->relay().pendingCount(), 0);
    }

    void laneWithoutTargetOrSocketFailsAtOnce()
    {
        ControllerFixture f(scaledRelayTiming());
        // Three ways to be unreachable: lane 7 exists without a target, lane 8 names an address
        // where no target is connected, and lane 9 was never added. Lanes 7 and 9 give the same
        // log text, while lane 8 reports a missing socket.
        f.lanes.addOrUpdateLane(7);
        f.lanes.addOrUpdateLane(8, QStringLiteral("127.0.0.9:10901"));
        LogCapture log;
        QVERIFY(!f.controller->relay().reliableSend(7, relayMessage(RelayMessageType::timerPause, 7)));
        QVERIFY(!f.controller->relay().reliableSend(8, relayMessage(RelayMessageType::timerPause, 8)));
        QVERIFY(!f.controller->relay().reliableSend(9, relayMessage(RelayMessageType::timerPause, 9)));
        QVERIFY(
            !f.controller->relay().reliableSendState(8, relayMessage(RelayMessageType::stateResponse, 8)));
        // The limit of 50 is far below the 300 ms acknowledgement wait, so being done shows that
        // the refusal came at once.
        const auto awaited = run(
            f.controller->relay().reliableSendAwaitAck(8, relayMessage(RelayMessageType::timerPause, 8)), 50);
        QVERIFY(awaited->done);
        QCOMPARE(awaited->value, std::optional<bool>(false));
        QVERIFY(log.contains(QStringLiteral("[ReliableRelay] Cannot send - lane 7 not found")));
        QVERIFY(log.contains(QStringLiteral("[ReliableRelay] Cannot send - no socket for lane 8")));
        QVERIFY(log.contains(QStringLiteral("[ReliableRelay] Cannot send - lane 9 not found")));
        QVERIFY(log.contains(QStringLiteral("[ReliableRelay] Cannot send state - no socket for lane 8")));
        // Refused sends leave nothing behind that could be retried later.
        QCOMPARE(f.controller->relay().pendingCount(), 0);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ReliableRelay)
#include "tst_reliable_relay.moc"
