/*
 * Drives a connection handler against a fake target over loopback and checks what goes out, what
 * is reported and how the link ends or comes back. Each test builds its own Link, acts on the
 * handler or the target, waits for the effect with waitUntil and compares the received lines with
 * the recorded messages. Some tests call handleData() directly to fix exactly what one read holds.
 * A spinFor before a final check gives unwanted extra events time to appear.
 */
#include "link_recorder.h"
#include "task_runner.h"

#include "target/connection_handler.h"
#include "target/device_detection.h"
#include "target/firmware_update_gate.h"
#include "target/scan_address_registry.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

#include <memory>
#include "tests/support/test_runner.h"

using namespace tarvex::target;
using tarvex::Json;
using tarvex::target::test::fastTiming;
using tarvex::target::test::LinkRecorder;
using tarvex::target::test::runTask;
using tarvex::target::test::startTask;
using tarvex::test::FakeTarget;
using tarvex::test::LogCapture;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;
using tarvex::training::EventType;
using tarvex::training::TargetType;

namespace
{

// Stands in for the update service: tests set busy to hold back keep-alives, and replies keeps
// what the handler passed on, in order.
class FakeFirmwareUpdate : public FirmwareUpdateGate
{
public:
    bool busy = false;
    QList<Json> replies;

    bool isBusy() const override { return busy; }
    void handleResponse(const Json& reply) override { replies.append(reply); }
};

// Known addresses are a list, so a repeated report would show. Locks are a set, so one unlock
// releases an address however often it was locked.
class FakeScan : public ScanAddressRegistry
{
public:
    QStringList known;
    QSet<QString> locked;

    void addKnownAddress(const QString& address) override { known.append(address); }
    void lockAddress(const QString& address) override { locked.insert(address); }
    void unlockAddress(const QString& address) override { locked.remove(address); }
};

// One fake target and one handler wired to a recorder, on a fresh home.
struct Link {
    tarvex::test::TestHome home;
    FakeTarget target;
    DeviceDetection detection;
    FakeFirmwareUpdate firmware;
    FakeScan scan;
    LinkRecorder recorder;
    // Declared last and so destroyed first, while the services and the recorder it points to still
    // exist.
    std::unique_ptr<ConnectionHandler> handler;

    explicit Link(ConnectionTiming timing = fastTiming())
    {
        // The target has to listen before connect() can read a usable host and port from it.
        target.listen();
        ConnectionServices services;
        services.detection = &detection;
        services.scan = &scan;
        services.firmwareUpdate = &firmware;
        handler = std::make_unique<ConnectionHandler>(recorder.callbacks(), services, timing);
    }

    // The result is empty when the attempt did not end within runTask's time limit, which differs
    // from an attempt that ended with a failure.
    std::optional<ConnectResult> connect(std::optional<EventType> event = EventType::airPistol10m)
    {
        return runTask(handler->connect(target.host(), target.port(), TargetType::airPistol, event));
    }

    // A successful connect() does not imply this: the device info comes with the ECHO reply, which
    // may be handled later or never arrive.
    bool identified() const { return handler->deviceInfo() != nullptr; }
};

const QString kEcho = QStringLiteral(R"({"ECHO":1})");
const QString kGetName = QStringLiteral(R"({"GET_NAME":0})");

} // namespace

class tst_ConnectionHandler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sendsEchoAtOnceAgainLaterAndAsksForAMissingName()
    {
        ConnectionTiming timing = fastTiming();
        // The two waits are set apart so the order is certain: ECHO at once, ECHO again after 150
        // ms, the name request after 300 ms.
        timing.echoFollowUpMs = 150;
        timing.nameFallbackMs = 300;
        Link link(timing);
        link.target.goSilent();

        const auto result = link.connect();
        QVERIFY(result && result->isConnected());
        QVERIFY(waitUntil([&] { return link.target.receivedLines().size() >= 3; }));
        // The wait above accepts three or more lines; these 200 ms let a surplus fourth one arrive
        // and fail the exact comparison.
        spinFor(200);

        QCOMPARE(link.target.receivedLines(), QStringList({ kEcho, kEcho, kGetName }));
        // Looks at the raw bytes, because the list of lines does not show the line feed that ends
        // a command.
        QVERIFY(link.target.receivedData().startsWith("{\"ECHO\":1}\n"));
    }

    void aTargetThatNamedItselfGetsNoNameRequest()
    {
        ConnectionTiming timing = fastTiming();
        timing.echoFollowUpMs = 100;
        timing.nameFallbackMs = 250;
        Link link(timing);

        QVERIFY(link.connect()->isConnected());
        QVERIFY(waitUntil([&] { return link.handler->targetName().has_value(); }));
        // Outlasts both the 100 ms and the 250 ms wait, so a name request would have been seen by
        // now.
        spinFor(400);

        QCOMPARE(link.target.receivedLines(), QStringList({ kEcho, kEcho }));
        QCOMPARE(link.handler->targetName(), QStringLiteral("TX-FAKE-01"));
    }

    void sendCommandWritesTheTextAndOneLineFeed()
    {
        Link link;
        link.target.setEchoReply(std::nullopt);
        QVERIFY(link.connect()->isConnected());
        // The ECHO sent on connecting must be in first, or the order and the count checked below
        // would not be fixed.
        QVERIFY(waitUntil([&] { return link.target.receivedLines().size() == 1; }));

        link.handler->sendCommand(kEcho);
        link.handler->sendCommand(QStringLiteral("PING\n"));
        // Four lines: the first ECHO, the one sent here, PING, and an empty line. The text
        // "PING\n" keeps its own line feed and gets another one added.
        QVERIFY(waitUntil([&] { return link.target.receivedLines().size() == 4; }));

        QCOMPARE(link.target.receivedData(), QByteArray("{\"ECHO\":1}\n{\"ECHO\":1}\nPING\n\n"));
        // A command that parses as JSON is logged indented by two; PING does not parse and is
        // logged as raw text.
        QVERIFY(link.recorder.has(QStringLiteral(">> SENT JSON: {\n  \"ECHO\": 1\n}")));
        QVERIFY(link.recorder.has(QStringLiteral(">> SENT RAW: PING\n")));
        QVERIFY(link.recorder.hasPrefix(QStringLiteral(">> SENT [")));
        QVERIFY(link.recorder.has(QStringLiteral(">> SENT: ") + kEcho));
    }

    void sendSettingsWritesCompactJson()
    {
        Link link;
        link.target.setEchoReply(std::nullopt);
        QVERIFY(link.connect()->isConnected());

        link.handler->sendSettings(Json { { "LED_BRIGHT", 5 }, { "PAPER_TIME", 0 } });
        // The first of the two lines is the ECHO of the connection, so the settings are the last
        // one.
        QVERIFY(waitUntil([&] { return link.target.receivedLines().size() == 2; }));

        QCOMPARE(link.target.receivedLines().last(), QStringLiteral(R"({"LED_BRIGHT":5,"PAPER_TIME":0})"));
        QVERIFY(link.recorder.has(QStringLiteral(R"(Sent: {"LED_BRIGHT":5,"PAPER_TIME":0})")));
        QVERIFY(link.recorder.has(
            QStringLiteral(">> SENT JSON: {\n  \"LED_BRIGHT\": 5,\n  \"PAPER_TIME\": 0\n}")));
    }

    void sendingWithoutALinkOnlyLogs()
    {
        Link link;
        link.handler->sendCommand(kEcho);
        link.handler->sendSettings(Json { { "LED_BRIGHT", 5 } });

        // The whole list is compared, so each call must write exactly one message. Only the
        // command's message carries the ">> ERROR: " prefix.
        QCOMPARE(link.recorder.messages,
            QStringList({ QStringLiteral(">> ERROR: Cannot send command: Not connected"),
                QStringLiteral("Cannot send settings: Not connected") }));
    }

    void keepAliveRunsOnItsPeriodButNotDuringAFirmwareUpdate()
    {
        ConnectionTiming timing = fastTiming();
        timing.keepAliveMs = 60;
        Link link(timing);
        link.target.setEchoReply(std::nullopt);
        const QString keepAlive = QStringLiteral(R"({"KEEP_ALIVE":60})");

        QVERIFY(link.connect()->isConnected());
        QVERIFY(waitUntil([&] { return link.target.countReceived(keepAlive) >= 2; }));

        link.firmware.busy = true;
        // Lets a keep-alive that was already on its way arrive before the record is cleared.
        spinFor(80);
        link.target.clearReceived();
        // Five periods of 60 ms, in which not a single keep-alive may go out while the update is
        // busy.
        spinFor(300);
        QCOMPARE(link.target.receivedLines(), QStringList());

        link.firmware.busy = false;
        // The keep-alive picks up again by itself once the update ends; no new connection is made.
        QVERIFY(waitUntil([&] { return link.target.countReceived(keepAlive) >= 1; }));
    }

    void aSecondConnectWhileOneRunsReturnsAtOnce()
    {
        Link link;
        LogCapture log;
        // Started but not awaited, so the next call finds this attempt still in flight.
        auto first = startTask(link.handler->connect(
            link.target.host(), link.target.port(), TargetType::airPistol, EventType::airPistol10m));
        // A different port and target type show whether the ignored call leaves a trace. The limit
        // of 100 ms holds it to returning without waiting for the first attempt.
        const auto second = runTask(link.handler->connect(QStringLiteral("127.0.0.1"), 1,
                                        TargetType::airRifle, EventType::airRifle10m),
            100);

        QVERIFY(second.has_value());
        QCOMPARE(second->outcome, ConnectOutcome::alreadyConnecting);
        QVERIFY(log.contains(
            QStringLiteral("connect() already in flight — ignoring duplicate call to 127.0.0.1:1")));
        // The stored parameters must still be those of the first call.
        QCOMPARE(link.handler->lastPort(), link.target.port());
        QCOMPARE(link.handler->lastTargetType(), TargetType::airPistol);

        QVERIFY(waitUntil([&] { return first->has_value(); }));
        QVERIFY((*first)->isConnected());
        // A single connection at the target proves that the second call did not dial.
        QCOMPARE(link.target.connectionCount(), 1);
    }

    void connectingWhileConnectedRunsTheUserDisconnectFirst()
    {
        Link link;
        LogCapture log;
        QVERIFY(link.connect()->isConnected());
        // The log gives a link's duration only after an ECHO reply, so the "DISCONNECTED after"
        // line checked below depends on this wait.
        QVERIFY(waitUntil([&] { return link.identified(); }));
        QVERIFY(log.contains(QStringLiteral("CONNECTED TX-FAKE-01 (127.0.0.1)")));

        QVERIFY(link.connect()->isConnected());

        QCOMPARE(link.recorder.count(QStringLiteral("Disconnected from target system")), 1);
        QCOMPARE(link.recorder.disconnects, 1);
        // The duration is in whole seconds, so "0s" holds as long as the first link lived for less
        // than one.
        QVERIFY(log.contains(QStringLiteral("DISCONNECTED after 0s — user disconnect")));
        QVERIFY(link.handler->isConnected());
        // Waited for, because the client side can be connected before the target has counted the
        // connection.
        QVERIFY(waitUntil([&] { return link.target.connectionCount() == 2; }));
    }

    void aRefusedConnectReportsItsErrorTwiceAndFails()
    {
        Link link;
        link.target.refuseConnections();

        const auto result = link.connect();

        QVERIFY(result.has_value());
        // A refused connection comes back as an outcome with its error text, not as an exception.
        QCOMPARE(result->outcome, ConnectOutcome::failed);
        QVERIFY(!result->error.isEmpty());
        QVERIFY(link.recorder.has(QStringLiteral("Connection attempt failed: ") + result->error));
        QVERIFY(link.recorder.has(QStringLiteral("Connection failed: ") + result->error));
        QCOMPARE(link.handler->statusText().value_or(QString()), QStringLiteral("Disconnected"));
        // The link never came up, so its owner is told of no disconnect.
        QCOMPARE(link.recorder.disconnects, 0);
        QVERIFY(!link.handler->isConnecting());
    }

    void connectLocksTheHostAndTeardownReleasesIt()
    {
        Link link;
        link.target.setEchoReply(
            Json { { "ECHO", 1 }, { "NAME", "T" }, { "STA_IP", "127.0.0.5" }, { "ETH_IP", "0.0.0.0" } });
        QVERIFY(link.connect()->isConnected());
        QVERIFY(waitUntil([&] { return link.identified(); }));

        // Only the dialled host is reported as known; the address learnt from the reply is locked
        // but not added here.
        QCOMPARE(link.scan.known, QStringList({ QStringLiteral("127.0.0.1") }));
        QCOMPARE(
            link.scan.locked, QSet<QString>({ QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.5") }));

        runTask(link.handler->disconnect());

        QVERIFY(link.scan.locked.isEmpty());
        QVERIFY(link.handler->lockedIps().isEmpty());
        QVERIFY(!link.handler->targetName());
        // The notified name outlives the link, while the current name, the device info and the
        // detection entry are cleared.
        QCOMPARE(link.handler->notifiedTargetName(), QStringLiteral("T"));
        QVERIFY(!link.handler->deviceInfo());
        QVERIFY(!link.detection.current());
    }

    void theTargetClosingTheLinkIsFollowedByAReconnection()
    {
        Link link;
        QVERIFY(link.connect()->isConnected());
        QVERIFY(waitUntil([&] { return link.identified(); }));
        // Created after the first link is up, so the lines checked below come from the loss and
        // the reconnection.
        LogCapture log;

        link.target.closeClient();

        // Both sides are checked, because the target may count the new connection before the
        // handler has finished connecting.
        QVERIFY(waitUntil([&] { return link.target.connectionCount() == 2 && link.handler->isConnected(); }));
        QCOMPARE(link.recorder.disconnects, 1);
        QCOMPARE(link.recorder.count(QStringLiteral("Reconnection attempt 1/3")), 1);
        QVERIFY(log.contains(QStringLiteral("DISCONNECTED after 0s — socket closed")));
        // One ECHO per connection makes exactly two: the follow-up is an hour away with the fast
        // timing.
        QVERIFY(waitUntil([&] { return link.target.countReceived(kEcho) == 2 && link.identified(); }));
        QCOMPARE(link.handler->statusText().value_or(QString()), QStringLiteral("Connected to TX-FAKE-01"));
        QVERIFY(!link.handler->isReconnecting());
    }

    void theFollowUpsOfALinkEndWithIt()
    {
        ConnectionTiming timing = fastTiming();
        // Long enough that the first link is surely gone before its follow-up would be due.
        timing.echoFollowUpMs = 1000;
        timing.nameFallbackMs = 3600000;
        Link link(timing);
        link.target.goSilent();
        QVERIFY(link.connect()->isConnected());
        // The target drops the link before its follow-up is due; the handler connects again.
        link.target.closeClient();
        QVERIFY(waitUntil([&] { return link.target.connectionCount() == 2 && link.handler->isConnected(); }));
        // Two seconds, past the moment at which the follow-up of either link would be due.
        spinFor(timing.echoFollowUpMs * 2);

        // One ECHO for each connection and the follow-up of the one that stayed: the first
        // link's follow-up does not land on the second.
        QCOMPARE(link.target.countReceived(kEcho), 3);
    }

    void automaticAttemptsAtOneAddressKeepTheirSpacing()
    {
        ConnectionTiming timing = fastTiming();
        timing.attemptSpacingMs = 300;
        Link link(timing);
        QVERIFY(link.connect()->isConnected());
        QElapsedTimer clock;
        QList<qint64> accepted;
        // Connected after the first link is up, so only the automatic attempts are timed.
        connect(&link.target, &FakeTarget::clientConnected, this, [&] { accepted.append(clock.elapsed()); });
        link.target.closeEachConnection();
        // The clock must run before the link is dropped, since the first new connection reads it.
        clock.start();
        link.target.closeClient();
        // 1500 ms hold five spacings of 300 ms, hence at most six accepted dials. At least two are
        // needed to have a gap to measure.
        spinFor(1500);

        // A target that accepts and closes at once is dialled once per spacing, not as fast as
        // it closes.
        QVERIFY2(accepted.size() >= 2 && accepted.size() <= 6, qPrintable(QString::number(accepted.size())));
        for (qsizetype i = 1; i < accepted.size(); ++i) {
            // Half the spacing: what the target sees of the dials may bunch up a little.
            QVERIFY2(accepted[i] - accepted[i - 1] >= timing.attemptSpacingMs / 2,
                qPrintable(QString::number(accepted[i] - accepted[i - 1])));
        }
    }

    void reconnectionGivesUpAfterThreeAttempts()
    {
        Link link;
        QVERIFY(link.connect()->isConnected());
        // Refusing comes before the drop; otherwise the first automatic attempt could succeed.
        link.target.refuseConnections();
        link.target.closeClient();

        QVERIFY(waitUntil(
            [&] { return link.recorder.has(QStringLiteral("Reconnection failed after 3 attempts")); }));

        QStringList ladder;
        for (const QString& line : link.recorder.messages) {
            if (line.startsWith(QLatin1String("Reconnection"))) {
                // Keeps the part before the first colon: the error text behind it is not fixed,
                // while the sequence of attempts is.
                ladder.append(line.section(QLatin1Char(':'), 0, 0));
            }
        }
        QCOMPARE(ladder,
            QStringList(
                { QStringLiteral("Reconnection attempt 1/3"), QStringLiteral("Reconnection attempt failed"),
                    QStringLiteral("Reconnection attempt 2/3"), QStringLiteral("Reconnection attempt failed"),
                    QStringLiteral("Reconnection attempt 3/3"), QStringLiteral("Reconnection attempt failed"),
                    QStringLiteral("Reconnection failed after 3 attempts") }));
        QVERIFY(!link.handler->isReconnecting());
        QVERIFY(!link.handler->isConnected());
    }

    void afterAUserDisconnectNoReconnectionStarts()
    {
        Link link;
        QVERIFY(link.connect()->isConnected());
        QVERIFY(runTask(link.handler->disconnect()));
        link.target.closeClient();
        // 250 ms is several times the reconnect wait of 40 ms, so an automatic attempt would have
        // shown.
        spinFor(250);

        QCOMPARE(link.target.connectionCount(), 1);
        QVERIFY(!link.recorder.hasPrefix(QStringLiteral("Reconnection")));
        QCOMPARE(link.recorder.disconnects, 1);
        QVERIFY(link.handler->userDisconnected());
    }

    void aUserDisconnectStopsARunningReconnection()
    {
        ConnectionTiming timing = fastTiming();
        // The longer wait leaves a gap after the first failed attempt in which the user's
        // disconnect can fall before the second attempt.
        timing.reconnectWaitMs = 300;
        Link link(timing);
        QVERIFY(link.connect()->isConnected());
        link.target.refuseConnections();
        // Has to exist before the drop, so that it holds the line written when the reconnection is
        // given up.
        LogCapture log;
        link.target.closeClient();
        QVERIFY(waitUntil(
            [&] { return link.recorder.hasPrefix(QStringLiteral("Reconnection attempt failed: ")); }));

        runTask(link.handler->disconnect());

        QVERIFY(waitUntil(
            [&] { return log.contains(QStringLiteral("Reconnect aborted: handler was disconnected")); }));
        // The waiting reconnection has to notice the disconnect when it wakes, and stop before
        // announcing its next attempt.
        QVERIFY(!link.recorder.has(QStringLiteral("Reconnection attempt 2/3")));
        QVERIFY(!link.handler->isReconnecting());
    }

    void reconnectWithoutAnEarlierConnectFails()
    {
        Link link;
        LogCapture log;

        // The optional must hold false: an empty one would mean that the call did not end in time.
        QCOMPARE(runTask(link.handler->reconnect()), std::optional<bool>(false));
        QVERIFY(log.contains(QStringLiteral("Cannot reconnect: No previous connection parameters")));
    }

    void aReconnectionMeetingAConnectInFlightReportsThatConnectsOutcome_data()
    {
        QTest::addColumn<bool>("targetAccepts");
        QTest::newRow("the other connect succeeds") << true;
        QTest::newRow("the other connect fails") << false;
    }

    void aReconnectionMeetingAConnectInFlightReportsThatConnectsOutcome()
    {
        QFETCH(bool, targetAccepts);
        Link link;
        if (!targetAccepts) {
            // Set before the first attempt starts, so that this attempt is the one refused.
            link.target.refuseConnections();
        }
        auto first = startTask(link.handler->connect(
            link.target.host(), link.target.port(), TargetType::airPistol, EventType::airPistol10m));

        // Called while the first attempt is in flight, which it has to wait for instead of
        // dialling alongside it.
        const auto reconnected = runTask(link.handler->reconnect());

        QVERIFY(reconnected.has_value());
        QCOMPARE(*reconnected, targetAccepts);
        QCOMPARE(link.handler->isConnected(), targetAccepts);
        // Not waited for: once the reconnection has returned, the attempt it met must have ended
        // as well.
        QVERIFY(first->has_value());
        if (targetAccepts) {
            // Still one connection: the reconnection took over the other attempt's success and did
            // not open its own.
            QCOMPARE(link.target.connectionCount(), 1);
            QVERIFY(!link.recorder.hasPrefix(QStringLiteral("Reconnection attempt failed")));
        } else {
            // After the other attempt fails, the reconnection goes on through its own limit of
            // three before it returns false.
            QVERIFY(link.recorder.has(QStringLiteral("Reconnection failed after 3 attempts")));
        }
    }

    void aFailingRelayHandlerSendsTheChunkToTheBufferPath()
    {
        Link link;
        link.target.setEchoReply(std::nullopt);
        QVERIFY(link.connect()->isConnected());
        // A message that the relay handler fails on is not lost: the exception is caught and the
        // text is taken up as buffered data, which logs it with "Received: ".
        link.handler->setRelayMessageHandler([](const Json&) { throw std::runtime_error("relay broke"); });

        link.target.sendJson(Json { { "type", "SESSION_CONFIG" } });
        QVERIFY(waitUntil([&] { return link.recorder.hasPrefix(QStringLiteral("Received: ")); }));

        QVERIFY(link.recorder.has(QStringLiteral(R"(Received: {"type":"SESSION_CONFIG"})")));
        // An exception from the relay handler must not end the link, unlike one from the message
        // callback in the next test.
        QVERIFY(link.handler->isConnected());
    }

    void aFailureInTheReceivePathEndsTheLink()
    {
        Link link;
        // Lets the callback throw once only, so the messages about the failure itself can still be
        // recorded.
        bool armed = true;
        ConnectionServices services;
        services.detection = &link.detection;
        LinkRecorder local;
        ConnectionCallbacks failing = local.callbacks();
        failing.onMessage = [&](const QString& text) {
            local.messages.append(text);
            if (armed && text.startsWith(QLatin1String(">> RECEIVED: "))) {
                armed = false;
                throw std::runtime_error("log is full");
            }
        };
        // Declared after all that its callbacks capture, so it is destroyed before them.
        ConnectionHandler handler(failing, services, fastTiming());
        QVERIFY(runTask(handler.connect(link.target.host(), link.target.port(), TargetType::airPistol,
                            EventType::airPistol10m))
                    ->isConnected());
        QVERIFY(waitUntil([&] { return !handler.isConnected(); }));

        QVERIFY(local.has(QStringLiteral("Connection error: Error processing data: log is full")));
        QCOMPARE(local.disconnects, 1);
        QCOMPARE(handler.statusText().value_or(QString()), QStringLiteral("Disconnected"));
        // Well past the 40 ms reconnect wait: a link ended by a processing failure is not built up
        // again.
        spinFor(150);
        QVERIFY(!local.hasPrefix(QStringLiteral("Reconnection")));
    }

    void anIncompatibleTargetIsDisconnectedAndItsShotsIgnored()
    {
        Link link;
        // MODEL 1 supports only the two 10 m air events, so the rapid fire event asked for below
        // does not fit.
        link.target.setEchoReply(Json { { "ECHO", 1 }, { "NAME", "TX-10" }, { "MODEL", 1 } });

        // Connecting still succeeds, because the model is known only once the ECHO reply has been
        // read.
        QVERIFY(link.connect(EventType::rapidFire25m)->isConnected());
        QVERIFY(waitUntil([&] { return !link.recorder.incompatibles.isEmpty(); }));

        QVERIFY(link.recorder.has(QStringLiteral(
            "⚠️ INCOMPATIBLE TARGET: 10m Air does not support rapidFire25m. Disconnecting.")));
        QVERIFY(link.recorder.has(QStringLiteral("Disconnected from target system")));
        QCOMPARE(link.recorder.disconnects, 1);
        QCOMPARE(link.recorder.incompatibles.first().second, EventType::rapidFire25m);
        QCOMPARE(link.recorder.incompatibles.first().first.name, QStringLiteral("TX-10"));
        QVERIFY(link.handler->incompatible());
        // The handler's own disconnect counts as a user disconnect, which keeps a reconnection
        // from starting; the single connection below confirms it.
        QVERIFY(link.handler->userDisconnected());
        QVERIFY(!link.handler->isConnected());
        spinFor(150);
        QCOMPARE(link.target.connectionCount(), 1);

        // The mark outlives the link: shot replies are no longer taken.
        link.recorder.messages.clear();
        // A complete object goes the parsed way and is logged as ">> PARSED: ", but no shot may
        // come of it.
        link.handler->handleData(QStringLiteral(R"({"x":1.0,"y":2.0,"score":9,"decimalScore":9.5})"));
        // Two objects in one text do not parse as a whole and go through the buffer, so the check
        // for incompatible targets has to hold on that way as well.
        link.handler->handleData(QStringLiteral(R"({"x":1.0,"y":2.0}{"shot":{"x":1,"y":1}})"));
        spinFor(50);
        QVERIFY(link.recorder.shots.isEmpty());
        QVERIFY(link.recorder.has(
            QStringLiteral(R"(>> PARSED: {"x":1.0,"y":2.0,"score":9,"decimalScore":9.5})")));
        QVERIFY(link.recorder.has(QStringLiteral(R"(Received: {"x":1.0,"y":2.0})")));
    }

    void aCompatibleTargetAfterAnIncompatibleOneDeliversItsShots()
    {
        Link link;
        // MODEL 2 has 25 m and 50 m events only, so the air rifle event makes this target
        // incompatible.
        link.target.setEchoReply(Json { { "ECHO", 1 }, { "NAME", "LD-25" }, { "MODEL", 2 } });
        QVERIFY(link.connect(EventType::airRifle10m)->isConnected());
        QVERIFY(waitUntil([&] { return !link.recorder.incompatibles.isEmpty(); }));
        QVERIFY(link.handler->incompatible());

        // The same link, now to a target that scores the event.
        FakeTarget compatible;
        // A second loopback address, so the handler moves to another host and not just to another
        // port.
        QVERIFY(compatible.listen(0, QStringLiteral("127.0.0.2")));
        QVERIFY(runTask(link.handler->connect(
                            compatible.host(), compatible.port(), TargetType::airRifle, EventType::airRifle10m))
                    ->isConnected());
        // Shots are dropped while the mark is set, so sending one earlier could lose it and leave
        // the test waiting.
        QVERIFY(waitUntil([&] { return !link.handler->incompatible(); }));
        QVERIFY(link.handler->isConnected());

        compatible.sendShot(1.5, 2.0, Json { { "score", 10 }, { "decimalScore", 10.3 } });
        QVERIFY(waitUntil([&] { return link.recorder.shots.size() == 1; }));
        QCOMPARE(link.recorder.shots.first().decimalScore, 10.3);
    }

    void shotsArriveWholeSplitAndSeveralPerChunk()
    {
        Link link;
        QVERIFY(link.connect()->isConnected());
        QVERIFY(waitUntil([&] { return link.identified(); }));

        link.target.sendShot(
            1.2, -0.8, Json { { "score", 10 }, { "decimalScore", 10.4 }, { "isInnerTen", false } });
        QVERIFY(waitUntil([&] { return link.recorder.shots.size() == 1; }));

        const QByteArray report = R"({"x":8.0,"y":0.0})"
                                  "\n";
        // The cut after 7 bytes falls inside the number 8.0, so neither piece can be read alone
        // and the handler has to join them.
        link.target.sendRaw(report, { 7 });
        QVERIFY(waitUntil([&] { return link.recorder.shots.size() == 2; }));

        link.target.sendRaw(QByteArray(R"({"x":0.0,"y":4.0})"
                                       "\n"
                                       R"({"x":0.0,"y":-4.0})"
                                       "\n"));
        QVERIFY(waitUntil([&] { return link.recorder.shots.size() == 4; }));
        // Gives a report that was taken twice the time to show up as a fifth shot.
        spinFor(50);

        QCOMPARE(link.recorder.shots.size(), 4);
        // A score in the report is used as it stands. The later shots carry none and get theirs
        // from the position: 8.0 from the centre gives 10.0, and 4.0 gives 10.5.
        QCOMPARE(link.recorder.shots[0].decimalScore, 10.4);
        // The vertical axis is turned over on receipt: -0.8 as sent becomes 0.8 in the shot, and
        // likewise 4.0 becomes -4.0 below.
        QCOMPARE(link.recorder.shots[0].y, 0.8);
        QVERIFY(link.recorder.shotReplies[0].has_value());
        QCOMPARE(link.recorder.shots[1].decimalScore, 10.0);
        QCOMPARE(link.recorder.shots[2].decimalScore, 10.5);
        QCOMPARE(link.recorder.shots[2].y, -4.0);
        QCOMPARE(link.recorder.shots[3].y, 4.0);
    }

    void aRelayedPhaseChangeIsAcknowledgedAndGoesNoFurther()
    {
        Link link;
        link.target.setEchoReply(std::nullopt);
        QList<Json> relayed;
        link.handler->setRelayMessageHandler([&](const Json& reply) { relayed.append(reply); });
        QVERIFY(link.connect()->isConnected());

        link.target.sendJson(
            Json { { "type", "PHASE_CHANGE" }, { "lane", 2 }, { "msgId", "m1" }, { "NAME", "X" } });
        // The first line is the ECHO of the connection, so the acknowledgement is the second.
        QVERIFY(waitUntil([&] { return link.target.receivedLines().size() == 2; }));
        // A relayed shot is not acknowledged. It also marks the end: once it has been relayed, the
        // phase change before it has been dealt with.
        link.target.sendJson(Json { { "type", "SHOT" }, { "x", 1.0 }, { "y", 1.0 } });
        QVERIFY(waitUntil([&] { return relayed.size() == 2; }));
        spinFor(50);

        const QString ack = link.target.receivedLines().at(1);
        // Only the beginning is compared, because the timestamp changes with each run.
        QVERIFY2(
            ack.startsWith(QStringLiteral(
                R"(>{"type":"DISPLAY_ACK","lane":2,"data":{"ackedMsgId":"m1","ackedType":"PHASE_CHANGE"},"timestamp":)")),
            qPrintable(ack));
        QCOMPARE(link.target.receivedLines().size(), 2);
        // The relayed message carries a NAME, which must not be taken for the name of the target.
        QVERIFY(!link.handler->targetName());
        QVERIFY(link.recorder.shots.isEmpty());
    }

    void linesSharingAReadAreEachTakenWhole_data()
    {
        QTest::addColumn<QStringList>("reads");
        QTest::addColumn<int>("shots");
        const QString start = QStringLiteral(R"({"type":"SESSION_START","lane":3,"msgId":"m-1","data":{"phase":"match"}})");
        const QString shot = QStringLiteral(R"({"x":1.0,"y":2.0,"score":9,"decimalScore":9.5})");
        QTest::newRow("a relayed start and a shot") << QStringList { start + "\n" + shot + "\n" } << 1;
        QTest::newRow("a shot and a relayed start") << QStringList { shot + "\n" + start + "\n" } << 1;
        // The first 12 characters end just after the key "y", so the first read holds a whole
        // relayed line and a shot that cannot be parsed yet.
        QTest::newRow("a relayed start and the piece of a shot")
            << QStringList { start + "\n" + shot.left(12), shot.mid(12) + "\n" } << 1;
        // The last line has to be taken even though no line feed follows it.
        QTest::newRow("two relayed starts, no trailing line feed") << QStringList { start + "\n" + start } << 0;
    }

    // A busy link hands several lines to one read; a relayed lane message has an inner object, which
    // the buffer's cutting cannot take, so sharing a read used to lose it and its acknowledgement.
    void linesSharingAReadAreEachTakenWhole()
    {
        QFETCH(QStringList, reads);
        QFETCH(int, shots);
        Link link;
        link.target.setEchoReply(std::nullopt);
        QList<Json> relayed;
        link.handler->setRelayMessageHandler([&](const Json& reply) { relayed.append(reply); });
        QVERIFY(link.connect()->isConnected());
        const qsizetype linesBefore = link.target.receivedLines().size();

        for (const QString& read : reads) {
            // Handed over directly, because a socket is free to merge or split what is sent and
            // would not keep these reads as they are.
            link.handler->handleData(read);
        }

        const qsizetype starts = std::count_if(relayed.cbegin(), relayed.cend(),
            [](const Json& reply) { return reply.value("type", std::string()) == "SESSION_START"; });
        // Counted from the input, so each row states only its shots: the row with two starts
        // expects two relayed messages and two acknowledgements.
        const qsizetype expectedStarts = reads.join(QString()).count(QStringLiteral("SESSION_START"));
        QCOMPARE(starts, expectedStarts);
        QCOMPARE(relayed.first().at("data").at("phase").get<std::string>(), std::string("match"));
        QVERIFY(waitUntil([&] { return link.target.receivedLines().size() == linesBefore + expectedStarts; }));
        QVERIFY(link.target.receivedLines().last().contains(QStringLiteral(R"("ackedType":"SESSION_START")")));
        QCOMPARE(link.recorder.shots.size(), shots);
    }

    void course25mMessagesGoToTheCourseOnlyFor25mEvents_data()
    {
        QTest::addColumn<int>("event");
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("toCourse");
        // Each row pairs the event with a model that supports it; otherwise the handler would
        // disconnect before a message could be sent.
        QTest::newRow("rapid fire") << static_cast<int>(EventType::rapidFire25m) << 2 << true;
        QTest::newRow("air pistol") << static_cast<int>(EventType::airPistol10m) << 1 << false;
    }

    void course25mMessagesGoToTheCourseOnlyFor25mEvents()
    {
        QFETCH(int, event);
        QFETCH(int, model);
        QFETCH(bool, toCourse);
        Link link;
        link.target.setEchoReply(Json { { "ECHO", 1 }, { "NAME", "TX-25" }, { "MODEL", model } });
        QStringList course;
        link.handler->set25mMessageHandler([&](const QString& text) { course.append(text); });
        QVERIFY(link.connect(static_cast<EventType>(event))->isConnected());
        QVERIFY(waitUntil([&] { return link.identified(); }));

        // The message has both upper and lower case coordinates, so it can serve as a course
        // message or as a shot, and the event alone decides which it is.
        link.target.sendJson(Json { { "S", 1 }, { "X", 1.5 }, { "Y", 2.0 }, { "x", 1.5 }, { "y", 2.0 } });
        if (toCourse) {
            QVERIFY(waitUntil([&] { return !course.isEmpty(); }));
            spinFor(50);
            // The course gets the text as received, with its line feed, and the same message must
            // not be counted as a shot too.
            QCOMPARE(
                course, QStringList({ QStringLiteral(R"({"S":1,"X":1.5,"Y":2.0,"x":1.5,"y":2.0})") + "\n" }));
            QVERIFY(link.recorder.shots.isEmpty());
        } else {
            QVERIFY(waitUntil([&] { return !link.recorder.shots.isEmpty(); }));
            QVERIFY(course.isEmpty());
        }
    }

    void course25mMessagesSharingAReadAllReachTheCourse_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<int>>("cuts");
        QTest::addColumn<QStringList>("expected");
        const QByteArray two = R"({"STATE":"RED","SERIES":2})"
                               "\n"
                               R"({"STATE":"GREEN","C":150})"
                               "\n";
        const QStringList states { QStringLiteral(R"({"STATE":"RED","SERIES":2})"),
            QStringLiteral(R"({"STATE":"GREEN","C":150})") };
        QTest::newRow("two states in one read") << two << QList<int> {} << states;
        // The first line takes 27 bytes with its line feed, so a cut at 35 leaves 8 bytes of the
        // second state in the first read.
        QTest::newRow("the second split over two reads") << two << QList<int> { 35 } << states;
        QTest::newRow("a state and a shot") << QByteArray(R"({"STATE":"GREEN"})"
                                                          "\n"
                                                          R"({"S":1,"X":1.5,"Y":2.0})"
                                                          "\n")
                                            << QList<int> {}
                                            << QStringList { QStringLiteral(R"({"STATE":"GREEN"})"),
                                                   QStringLiteral(R"({"S":1,"X":1.5,"Y":2.0})") };
    }

    void course25mMessagesSharingAReadAllReachTheCourse()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<int>, cuts);
        QFETCH(QStringList, expected);
        Link link;
        link.target.setEchoReply(Json { { "ECHO", 1 }, { "NAME", "TX-25" }, { "MODEL", 2 } });
        QStringList course;
        // Trimmed, because these rows are about which messages arrive and in what order, not about
        // their line feeds.
        link.handler->set25mMessageHandler([&](const QString& text) { course.append(text.trimmed()); });
        QVERIFY(link.connect(EventType::standardPistol25m)->isConnected());
        QVERIFY(waitUntil([&] { return link.identified(); }));

        link.target.sendRaw(bytes, cuts);
        QVERIFY(waitUntil([&] { return course.size() == expected.size(); }));
        // The wait above stops at the expected number; a message delivered twice would still come
        // in during this time.
        spinFor(50);
        QCOMPARE(course, expected);
        QVERIFY(link.recorder.shots.isEmpty());
    }

    void aTrainingEventWithANameUpdatesTheNameAfterwards()
    {
        Link link;
        link.target.setEchoReply(std::nullopt);
        std::optional<QString> nameSeenByEvent;
        bool eventSeen = false;
        link.handler->setTrainingEventHandler([&](const Json&) {
            // Needed beside the name: an empty name alone would look the same if the handler had
            // never been called.
            eventSeen = true;
            nameSeenByEvent = link.handler->targetName();
        });
        QVERIFY(link.connect()->isConnected());

        link.target.sendJson(Json { { "TABATA_ON", 1 }, { "NAME", "TX-T" } });
        // The name is stored after the training handler has run, so its arrival also means that
        // the event has been passed on.
        QVERIFY(waitUntil([&] { return link.handler->targetName().has_value(); }));

        QVERIFY(eventSeen);
        QVERIFY(!nameSeenByEvent);
        QVERIFY(link.recorder.has(QStringLiteral(">> TARGET NAME: TX-T")));
        // The keys appear in the order sent, TABATA_ON before NAME, so parsing and writing a reply
        // keeps their order.
        QVERIFY(link.recorder.has(QStringLiteral(R"(>> PARSED: {"TABATA_ON":1,"NAME":"TX-T"})")));
    }

    void firmwareUpdateRepliesGoToTheUpdateService()
    {
        Link link;
        link.target.setEchoReply(std::nullopt);
        QVERIFY(link.connect()->isConnected());

        link.target.sendJson(Json { { "OTA_ACK", 3 } });
        // Two objects without a line feed between them, so they have to be cut apart before each
        // can reach the update service.
        link.target.sendRaw(QByteArray(R"({"OTA_READY":1}{"OTA_COMPLETE":1})"));
        QVERIFY(waitUntil([&] { return link.firmware.replies.size() == 3; }));
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // argument.
        QVERIFY(link.firmware.replies.at(0) == (Json { { "OTA_ACK", 3 } }));
        QVERIFY(link.firmware.replies.at(2) == (Json { { "OTA_COMPLETE", 1 } }));
    }

    void twoStatusChangesInQuickSuccessionPublishOnce()
    {
        Link link;
        QSignalSpy spy(link.handler.get(), &ConnectionHandler::linkStatusChanged);

        // Fed in without a connection: the status is worked out from the replies alone.
        link.handler->handleData(QStringLiteral(R"({"NAME":"A"})"));
        link.handler->handleData(QStringLiteral(R"({"NAME":"B"})"));
        QVERIFY(waitUntil([&] { return spy.count() == 1; }));
        // Longer than the 40 ms status delay, so a second notice for the same pair of changes
        // would be counted.
        spinFor(100);

        QCOMPARE(spy.count(), 1);
        // The one notice comes after both replies, so whoever reads the status then sees the later
        // name.
        QCOMPARE(link.handler->statusText().value_or(QString()), QStringLiteral("Connected to B"));
    }

    void aVersionReplyMarksTheVersionKnown()
    {
        Link link;
        QSignalSpy spy(link.handler.get(), &ConnectionHandler::linkStatusChanged);

        link.handler->handleData(QStringLiteral(R"({"VERSION":"2.5.1"})"));
        QVERIFY(waitUntil([&] { return spy.count() == 1; }));

        QVERIFY(link.recorder.has(QStringLiteral("Target version: 2.5.1")));
        // With no name known, the version takes its place in the status text.
        QCOMPARE(link.handler->statusText().value_or(QString()),
            QStringLiteral("Connected to target version 2.5.1"));
        QCOMPARE(link.handler->linkStatus(), (LinkStatus { false, true }));
    }

    void aConnectionEndingBeforeAnyEchoWritesNoDuration()
    {
        Link link;
        // Without an ECHO reply the target is never identified, which is the condition for both
        // log lines checked below.
        link.target.setEchoReply(std::nullopt);
        LogCapture log;
        QVERIFY(link.connect()->isConnected());
        QVERIFY(runTask(link.handler->disconnect()));

        QVERIFY(!log.contains(QStringLiteral("DISCONNECTED after")));
        // This text is also contained in "DISCONNECTED after", so the check rules out both the
        // opening and the closing line.
        QVERIFY(!log.contains(QStringLiteral("CONNECTED ")));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ConnectionHandler)
#include "tst_connection_handler.moc"
