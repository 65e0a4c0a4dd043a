/*
 * Tests the display link from raw bytes up to the service's state, against a fake target on
 * loopback. A test usually connects a DisplayLink, sends chunks or moves its clock, and then
 * checks the state, the captured log and what the target received. The fixture sets most timers to
 * an hour so they stay out of the way; a test that needs one shortens it before the link is built.
 * A LogCapture is mostly created after the connect, so that its checks cover only the step being
 * tested.
 */
#include "lane_display/tests/display_link_fixture.h"
#include "target/network_scan.h"
#include "tests/support/log_capture.h"

#include <QSignalSpy>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::lane_display;
using namespace tarvex::lane_display::test;
using tarvex::test::LogCapture;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;

using Chunks = QList<QByteArray>;

class tst_DisplayConnection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the chunks to send and what must come of them. A lane of -1 means no ECHO is
    // expected and the connection fields go unchecked, while 0 means an ECHO was read whose name
    // holds no lane number. The notLogged column may list several texts, separated by a bar.
    void framesTheTargetStream_data()
    {
        QTest::addColumn<Chunks>("chunks");
        QTest::addColumn<int>("lane");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<double>>("shotXs");
        QTest::addColumn<bool>("verified");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<QString>("notLogged");

        const QByteArray a = shotLine(1, 2, 1765000000001);
        const QByteArray b = shotLine(3, 4, 1765000000002);
        // The cut falls inside a key, so neither chunk can be parsed alone; the ECHO counts once
        // they are joined.
        QTest::newRow("ECHO split inside VERSION")
            << Chunks { "{\"NAME\":\"LANE07\",\"VER", "SION\":\"2.5.1\"}\n" } << 7 << "LANE07"
            << QList<double> {} << false << "ECHO received: LANE07"
            << "";
        // The prefix is case-sensitive: the name is kept as sent, but the lane becomes 0 and not
        // 7.
        QTest::newRow("Lane07 is not a lane name")
            << Chunks { "{\"NAME\":\"Lane07\",\"VERSION\":\"2.5.1\"}\n" } << 0 << "Lane07" << QList<double> {}
            << false << "ECHO received: Lane07"
            << "";
        // A null name still counts as an ECHO. The state gets a name built from lane 0, while the
        // log shows the null.
        QTest::newRow("NAME null") << Chunks { "{\"NAME\":null,\"VERSION\":\"2.5.1\"}\n" } << 0 << "LANE000"
                                   << QList<double> {} << false << "ECHO received: null"
                                   << "";
        QTest::newRow("NAME without VERSION is no ECHO") << Chunks { "{\"NAME\":\"LANE07\"}\n" } << -1 << ""
                                                         << QList<double> {} << false << "Unhandled JSON"
                                                         << "ECHO received";
        // Nothing separates the two objects, so they have to be split at the braces. Both shots
        // count, in the order sent.
        QTest::newRow("two objects on one line")
            << Chunks { a + b + "\n" } << -1 << "" << QList<double> { 1, 3 } << false << ""
            << "";
        // A newline inside an open object does not end it. The expected log text shows the two
        // lines joined without the break.
        QTest::newRow("object across lines")
            << Chunks { "{\"x\":5,\n\"y\":6,\"ts\":1765000000003}\n" } << -1 << "" << QList<double> { 5 }
            << false << "Processing: {\"x\":5,\"y\":6"
            << "";
        QTest::newRow("relay PONG ending in CRLF")
            << Chunks { ">{\"type\":\"DISPLAY_PONG\",\"lane\":7,\"data\":{},\"timestamp\":1}\r\n" } << -1
            << "" << QList<double> {} << true << "Controller verified via PONG"
            << "";
        // The logged text begins at the relay mark, which shows that the noise before it was cut
        // off.
        QTest::newRow("text before the relay line")
            << Chunks { "noise here >{\"type\":\"DISPLAY_PONG\",\"lane\":7,\"data\":{},\"timestamp\":1}\n" }
            << -1 << "" << QList<double> {} << true << "Processing: >{\"type\":\"DISPLAY_PONG\""
            << "";
        // The line ends before its outer brace closes, so it must neither verify the controller
        // nor be logged as a relay message.
        QTest::newRow("relay line without both braces")
            << Chunks { ">{\"type\":\"DISPLAY_PONG\",\"lane\":7\n" } << -1 << "" << QList<double> {} << false
            << ""
            << "Relay message";
        // The body is as malformed as in the next row, yet no parse error may appear, so ACK lines
        // have to be dropped before parsing.
        QTest::newRow("ACK line is quiet")
            << Chunks { "{\"ACK\":1,,}\n" } << -1 << "" << QList<double> {} << false << ""
            << "Processing:|JSON parse error";
        QTest::newRow("malformed object is logged")
            << Chunks { "{\"x\":1,,}\n" } << -1 << "" << QList<double> {} << false << "JSON parse error"
            << "";
        // The second cut falls inside the timestamp, so digits from two chunks must form one
        // number.
        QTest::newRow("shot split over three chunks")
            << Chunks { "{\"x\":7,\"y\"", ":8,\"ts\":17650000", "00009}\n" } << -1 << ""
            << QList<double> { 7 } << false << ""
            << "";
    }

    void framesTheTargetStream()
    {
        QFETCH(Chunks, chunks);
        QFETCH(int, lane);
        QFETCH(QString, name);
        QFETCH(QList<double>, shotXs);
        QFETCH(bool, verified);
        QFETCH(QString, logged);
        QFETCH(QString, notLogged);

        DisplayLink link;
        QVERIFY(link.connect());
        // Started after the connect, so the count of ECHO lines below covers only this row's
        // chunks.
        LogCapture log;
        link.send(chunks);
        if (lane >= 0) {
            QVERIFY(link.state().connection.has_value());
            QCOMPARE(link.state().connection->lane, lane);
            QCOMPARE(link.state().connection->name, name);
            QCOMPARE(log.count(QStringLiteral("[DisplayConnection] ECHO received")), 1);
            // The ping that asks for the configuration names the lane that was read.
            QTRY_VERIFY(link.target.receivedLines().last().contains(
                QStringLiteral("\"type\":\"DISPLAY_PING\",\"lane\":%1,").arg(lane)));
        }
        // Collected for every row, so rows without shots also prove that nothing was taken for
        // one.
        QList<double> xs;
        for (const auto& shot : link.state().matchShots) {
            xs.append(shot.x);
        }
        QCOMPARE(xs, shotXs);
        // The link and the service each keep their own view of the controller, and the two must
        // agree.
        QCOMPARE(link.service->connection().state() == DisplayConnectionState::verified, verified);
        QCOMPARE(link.state().controllerVerified, verified);
        // A controller proved by the link's own PONG takes nothing over: no state requests start.
        QVERIFY(!link.service->stateSyncTimerRunning());
        if (!logged.isEmpty()) {
            QVERIFY2(log.contains(logged), qPrintable(logged));
        }
        for (const QString& absent : notLogged.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            QVERIFY2(!log.contains(absent), qPrintable(absent));
        }
    }

    void echoDuringASessionAsksForNoConfiguration()
    {
        DisplayLink link;
        QVERIFY(link.connect());
        // The ECHO sets lane 3 and the relayed configuration then opens the session, which is the
        // state the second ECHO has to meet.
        link.send({ "{\"NAME\":\"LANE03\",\"VERSION\":\"2.5.1\"}\n", relayLine("SESSION_CONFIG", 3) });
        QCOMPARE(link.state().mode, DisplayMode::configured);
        // The configuration proved the controller: its wait is over.
        QVERIFY(!link.service->controllerTimeoutRunning());
        // Clearing the lines and starting a new log here keeps the first ECHO's ping out of the
        // checks below.
        link.target.clearReceived();
        LogCapture log;
        link.send({ "{\"NAME\":\"LANE04\",\"VERSION\":\"2.5.2\"}\n" });
        // The session does not freeze the target's identity: lane and version follow the new ECHO,
        // and only the request for a configuration is left out.
        QCOMPARE(link.state().connection->lane, 4);
        QCOMPARE(link.state().connection->version, QStringLiteral("2.5.2"));
        QVERIFY(log.contains(
            QStringLiteral("Skipping config request - session active (mode: DisplayMode.configured)")));
        QVERIFY(!log.contains(QStringLiteral("Sent PING to request config")));
        QVERIFY(!link.service->controllerTimeoutRunning());
    }

    void chunkWithoutNewlineWaits()
    {
        DisplayLink link;
        QVERIFY(link.connect());
        // The object is complete, but shotLine adds no newline, so it has to stay in the buffer.
        // The lone newline sent next releases it as one shot.
        link.send({ shotLine(1, 1, 1765000000001) });
        QVERIFY(link.state().matchShots.isEmpty());
        link.send({ "\n" });
        QCOMPARE(link.state().matchShots.size(), 1);
    }

    void pongVerifiesAfterAPongTimeout()
    {
        DisplayServiceTiming timing = fastDisplayTiming();
        // Short enough to run out within the test, as the fake target sends no PONG by itself.
        timing.link.pongTimeoutMs = 60;
        DisplayLink link(timing);
        QVERIFY(link.connect());
        LogCapture log;
        link.send({ "{\"NAME\":\"LANE03\",\"VERSION\":\"2.5.1\"}\n" });
        QTRY_VERIFY(log.contains(QStringLiteral("PONG timeout - Controller not verified")));
        // A missing PONG leaves the link up and merely unverified, so a late one can still verify
        // it.
        QCOMPARE(link.service->connection().state(), DisplayConnectionState::connected);
        // relayLine ends in a newline; chopping it off lets the line end in CRLF instead.
        link.send({ relayLine("DISPLAY_PONG", 3).chopped(1) + "\r\n" });
        QCOMPARE(link.service->connection().state(), DisplayConnectionState::verified);
        QVERIFY(link.state().controllerVerified);
    }

    // ---- liveness ----

    void silentTargetIsKeptAtTheLimitAndDroppedAfterIt()
    {
        DisplayServiceTiming timing = fastDisplayTiming();
        // The check runs every 25 ms of real time, but the silence it measures is taken from the
        // link's own clock, which the test moves by hand.
        timing.link.silenceCheckMs = 25;
        DisplayLink link(timing);
        QVERIFY(link.connect());
        LogCapture log;
        // Exactly 75000 ms of silence is still allowed. The 120 ms spin leaves room for about four
        // checks, so a limit that was off by one would show here.
        link.clockMs += 75000;
        spinFor(120);
        QVERIFY(link.service->connection().isUp());
        // At 75001 ms the next check has to drop the link.
        link.clockMs += 1;
        QTRY_VERIFY_WITH_TIMEOUT(!link.service->connection().isUp(), 200);
        QCOMPARE(log.count(QStringLiteral("No data from target for 75s")), 1);
        QCOMPARE(link.state().mode, DisplayMode::disconnected);
        // The target is known: a redial is scheduled.
        QVERIFY(link.service->connection().scheduledReconnectMs().has_value());
    }

    void redialsWithDoublingDelays()
    {
        DisplayServiceTiming timing = fastDisplayTiming();
        // The delay starts at 20 ms, doubles after each failure and stops growing at 160 ms.
        timing.link.reconnectFirstMs = 20;
        timing.link.reconnectLastMs = 160;
        DisplayLink link(timing);
        QVERIFY(link.target.listen());
        link.target.refuseConnections();
        // The spy is attached before the dial so that it catches the first scheduled delay too.
        QSignalSpy scheduled(&link.service->connection(), &DisplayConnection::reconnectScheduled);
        const auto done = tarvex::storage::test::run(
            link.service->connectDisplay(link.target.host(), link.target.port()));
        // The first connect answers false without waiting for the redials, which go on in the
        // background.
        QVERIFY(done->done && !done->value.value_or(true));
        QTRY_VERIFY_WITH_TIMEOUT(scheduled.size() >= 6, 3000);
        QList<int> delays;
        for (const auto& args : scheduled) {
            delays.append(args.at(0).toInt());
        }
        // 20 doubles to 40, 80 and 160; the next step would be 320 and is held at 160.
        QCOMPARE(delays.mid(0, 6), QList<int>({ 20, 40, 80, 160, 160, 160 }));
        QCOMPARE(link.state().mode, DisplayMode::error);
        QVERIFY(link.state().errorMessage.has_value());

        // A connect that succeeds starts the sequence again.
        link.target.refuseConnections(false);
        QTRY_VERIFY_WITH_TIMEOUT(link.service->connection().isUp(), 3000);
        QCOMPARE(link.service->connection().reconnectAttempts(), 0);
        // Clearing the spy makes the first entry below the delay after the drop. It is 20 again
        // because the successful connect reset the attempts to 0.
        scheduled.clear();
        link.target.closeClient();
        QTRY_VERIFY(!scheduled.isEmpty());
        QCOMPARE(scheduled.first().at(0).toInt(), 20);
    }

    void privateAddressIsRefusedOnLoopback()
    {
        DisplayLink link;
        LogCapture log;
        const auto done = tarvex::storage::test::run(
            link.service->connectDisplay(QStringLiteral("192.168.109.109"), 10901));
        // The target never listens in this test, so the refusal has to come from the address check
        // and not from a failed socket.
        QVERIFY(done->done);
        QVERIFY(!done->value.value_or(true));
        QCOMPARE(link.state().mode, DisplayMode::error);
        QVERIFY(link.state().errorMessage.value_or(QString()).contains(
            QStringLiteral("only loopback addresses")));
        QVERIFY(link.service->lastConnectionError().has_value());
        // The missing log lines show that the address was turned down before any dial or send.
        QVERIFY(!log.contains(QStringLiteral("Connecting to 192.168.109.109")));
        QVERIFY(!log.contains(QStringLiteral("Sending")));
        QVERIFY(!link.service->isLinked());
    }

    void holdsTheScannersHandshakeLockOnlyWhileItsOwn()
    {
        tarvex::target::NetworkScan scan(nullptr, 0, 0);
        tarvex::test::FakeTarget target;
        // With the ECHO held back the handshake stays open, so the lock can be seen before it is
        // released.
        target.setEchoReply(std::nullopt);
        QVERIFY(target.listen());
        DisplayStateService service(&scan, nullptr, fastDisplayTiming());
        QVERIFY(tarvex::storage::test::run(service.connectDisplay(target.host(), target.port()))
                    ->value.value_or(false));
        QCOMPARE(scan.handshakeIp(), std::optional<QString>(target.host()));
        // Feeds the ECHO straight into the link without the socket, so the release can be checked
        // in the very next line.
        service.connection().receiveChunk("{\"NAME\":\"LANE02\",\"VERSION\":\"1\"}\n");
        QVERIFY(!scan.handshakeIp().has_value());

        // A refused address leaves another link's lock alone.
        scan.lockHandshake(QStringLiteral("127.0.0.9"));
        // This service never took the lock, so its refusal must not release the one set by hand
        // above.
        DisplayStateService refused(&scan, nullptr, fastDisplayTiming());
        tarvex::storage::test::run(refused.connectDisplay(QStringLiteral("10.1.2.3"), 10901));
        QCOMPARE(scan.handshakeIp(), std::optional<QString>(QStringLiteral("127.0.0.9")));
    }

    void disconnectForgetsTheTarget()
    {
        DisplayServiceTiming timing = fastDisplayTiming();
        // With a 20 ms delay, a redial that survived the disconnect would fire well within the 80
        // ms spin and raise the connection count to 2.
        timing.link.reconnectFirstMs = 20;
        DisplayLink link(timing);
        QVERIFY(link.connect());
        tarvex::storage::test::run(link.service->connection().disconnect());
        QCOMPARE(link.service->connection().state(), DisplayConnectionState::disconnected);
        // The forgotten target is what sets this apart from a lost link, which keeps its target
        // and schedules a redial.
        QVERIFY(!link.service->connection().target().has_value());
        spinFor(80);
        QVERIFY(!link.service->connection().scheduledReconnectMs().has_value());
        QCOMPARE(link.target.connectionCount(), 1);
    }

    void connectWhileUpOrConnectingAnswersAtOnce()
    {
        DisplayLink link;
        QVERIFY(link.connect());
        auto again = tarvex::storage::test::start(
            link.service->connection().connect(link.target.host(), link.target.port()));
        // The second connect must already be finished when start returns, with true for the link
        // that is up. The unchanged connection count shows that no second socket was opened.
        QVERIFY(again->done);
        QVERIFY(again->value.value_or(false));
        QCOMPARE(link.target.connectionCount(), 1);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_DisplayConnection)
#include "tst_display_connection.moc"
