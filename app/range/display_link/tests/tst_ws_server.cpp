/*
 * Drives a WsServer over real loopback sockets, covering the page and WebSocket on one port, the
 * limits on silent or oversized clients, UDP discovery, frame checking, stale sweeps and
 * broadcasts. ServerFixture starts a server on free ports with a clock that moves only when a test
 * moves it, so sweeps are exact to the millisecond, while the head and idle deadlines run in real
 * time and are set short. Raw sockets stand in where a proper client could not send the wrong
 * bytes. Where a test must show that something did not arrive, it often sends a ping and waits for
 * the pong, which could not overtake an earlier message on the same connection.
 */
#include "platform/controller_discovery.h"
#include "range/display_link/client_frame_check.h"
#include "range/display_link/inbound_message.h"
#include "range/display_link/lane_display_registry.h"
#include "range/display_link/lane_journal.h"
#include "range/display_link/ws_server.h"
#include "tests/support/event_loop.h"
#include "tests/support/lane_tablet_client.h"
#include "tests/support/log_capture.h"
#include "tests/support/tv_test_client.h"

#include <QNetworkAccessManager>
#include <QNetworkDatagram>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <memory>
#include <vector>

#include "tests/support/json_keys.h"
#include "tests/support/test_runner.h"

using namespace tarvex::range;
using tarvex::Json;
using tarvex::test::LaneTabletClient;
using tarvex::test::TvTestClient;
using tarvex::test::WsTestClient;
using tarvex::test::waitUntil;

namespace
{

// Port 0 lets the system choose a free port for the listener and for discovery, so tests can run
// side by side. The real numbers have to be read from port() and discoveryPort() once the server
// has started.
WsServerSettings loopbackSettings()
{
    WsServerSettings settings;
    settings.bindAddress = QHostAddress::LocalHost;
    settings.port = 0;
    settings.discoveryPort = 0;
    return settings;
}

// The answer to one datagram from 127.0.0.1 (or from), or nothing within the wait.
std::optional<QByteArray> askDiscovery(quint16 port, const QByteArray& datagram, int waitMs = 1500,
    const QHostAddress& from = QHostAddress(QHostAddress::LocalHost))
{
    QUdpSocket socket;
    // The bound address is the sender the server sees, which lets a test ask as another machine of
    // the loopback network.
    socket.bind(from, 0);
    socket.writeDatagram(datagram, QHostAddress::LocalHost, port);
    // Silence is a valid result here, not an error: it gives nullopt, and a test that expects it
    // pays the full wait.
    if (!waitUntil([&] { return socket.hasPendingDatagrams(); }, waitMs)) {
        return std::nullopt;
    }
    return socket.receiveDatagram().data();
}

// Sends the bytes exactly as given and returns what came back, which allows heads that an HTTP
// client would refuse to build. The result is empty if the connection fails, and whatever arrived
// so far if the answer is not finished within three seconds.
QByteArray rawExchange(quint16 port, const QByteArray& request)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 3000)) {
        return {};
    }
    socket.write(request);
    QByteArray answer;
    waitUntil(
        [&] {
            answer += socket.readAll();
            // There are three ways to be done: the server closed, the page is complete, or the
            // head of an answer other than 200 is complete. The last is needed for a 101, which
            // keeps its connection open and has no page to end it.
            return socket.state() == QAbstractSocket::UnconnectedState || answer.contains("</html>")
                || (answer.contains("\r\n\r\n") && !answer.startsWith("HTTP/1.1 200"));
        },
        3000);
    return answer;
}

// Connections of a hostile client of its own loopback address that send nothing, or only the start
// of a request head.
class HalfOpenFlood
{
public:
    // Returns before the connections are made, so a caller has to wait for the counts it expects.
    // Binding each socket to the given address makes the server see the flood as one client apart
    // from the others.
    HalfOpenFlood(quint16 port, const QString& from, int count, const QByteArray& start = {})
    {
        for (int i = 0; i < count; ++i) {
            auto socket = std::make_unique<QTcpSocket>();
            socket->bind(QHostAddress(from), 0);
            socket->connectToHost(QHostAddress::LocalHost, port);
            if (!start.isEmpty()) {
                QTcpSocket* raw = socket.get();
                // The socket is also the context of the connection, so the handler goes away with
                // it. The raw pointer stays valid when the owner is moved into the list, since the
                // socket itself does not move.
                QObject::connect(raw, &QTcpSocket::connected, raw, [raw, start] { raw->write(start); });
            }
            m_sockets.push_back(std::move(socket));
        }
    }

    // Those the server has not closed (yet).
    int open() const
    {
        // A socket that is still connecting counts as open, so a low number means something only
        // once allConnectedOnce() holds.
        return static_cast<int>(std::count_if(m_sockets.begin(), m_sockets.end(),
            [](const auto& socket) { return socket->state() != QAbstractSocket::UnconnectedState; }));
    }
    bool allConnectedOnce() const { return m_sockets.size() == static_cast<std::size_t>(connectedOnce()); }

private:
    // After connectToHost() a socket is looking up or connecting, so being unconnected again means
    // that its attempt is over. Counting these as well matters for the caps: of 30 sockets with 22
    // turned away, only 8 are connected, yet none is still under way.
    int connectedOnce() const
    {
        return static_cast<int>(std::count_if(m_sockets.begin(), m_sockets.end(), [](const auto& socket) {
            return socket->state() == QAbstractSocket::ConnectedState
                || socket->state() == QAbstractSocket::UnconnectedState;
        }));
    }
    // Owns the sockets, so destroying the flood ends its connections.
    std::vector<std::unique_ptr<QTcpSocket>> m_sockets;
};

// The server is declared last and therefore destroyed first, while the journal, the registry and
// the clock value it refers to still exist. Changing the order of the members would break that.
struct ServerFixture {
    explicit ServerFixture(WsServerSettings settings = loopbackSettings())
        : server(std::move(settings))
    {
        // Set before the start, so that no connection is stamped with the real time. The function
        // holds this, so a fixture has to stay where it was built.
        server.setClock([this] { return nowMs; });
        server.startWsServer();
    }
    // Kept apart from the constructor, because one test needs a server that has no lane services
    // yet. Most tests here use TVs or raw sockets and never call it.
    void wire()
    {
        journal = std::make_unique<LaneJournal>(nullptr, QStringLiteral("ctrl_1"));
        server.attachLaneDisplayServices(journal.get(), &registry, QStringLiteral("ctrl_1"));
    }
    // Stands still until a test adds to it, so ages come out exact whatever the real time taken.
    qint64 nowMs = 1765000000000;
    LaneDisplayRegistry registry;
    std::unique_ptr<LaneJournal> journal;
    WsServer server;
};

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data provides.
// The tests share no server: those that need one build their own, so limits and counts start
// fresh.
class tst_WsServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneListenerServesPageAndWebSocketAtOnce()
    {
        ServerFixture f;
        QVERIFY(f.server.port() != 0);
        WsTestClient ws;
        QVERIFY(ws.open(f.server.port()));
        QNetworkAccessManager http;
        std::unique_ptr<QNetworkReply> reply(
            http.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/favicon.ico").arg(f.server.port())))));
        // Sent while the HTTP request is still under way, so the two protocols are served over the
        // same port at the same time.
        ws.sendJson(Json { { "type", "ping" } });
        QVERIFY(waitUntil([&] { return reply->isFinished(); }));
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toString(), QStringLiteral("text/html; charset=utf-8"));
        const QByteArray page = reply->readAll();
        QVERIFY(page.contains("Tarvex — Operations Monitor"));
        QVERIFY(ws.waitForType(QStringLiteral("pong")) >= 0);
        // The WebSocket has sent a ping but no hello, so it is still pending. The page's
        // connection is not part of this count.
        QCOMPARE(f.server.pendingSocketCount(), 1);
    }

    // A shot is one small message: the controller's end of a screen's connection must not hold it
    // for the screen's acknowledgement of the message before.
    void screenConnectionsSendEachMessageAtOnce()
    {
        ServerFixture f;
        WsTestClient ws;
        QVERIFY(ws.open(f.server.port()));
        // The server's socket is not reachable through its interface, but it lives in this
        // process. It is the one whose peer has the client's local port.
        const quint16 clientPort = ws.socket().localPort();
        int found = 0;
        for (int fd = 0; fd < 4096; ++fd) {
            sockaddr_in peer {};
            socklen_t length = sizeof(peer);
            // Descriptors that are closed, are no sockets or have no peer fail here and are passed
            // over. The client's own end is passed over too, as its peer port is the server's.
            if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sin_family != AF_INET
                || ntohs(peer.sin_port) != clientPort) {
                continue;
            }
            int noDelay = 0;
            socklen_t size = sizeof(noDelay);
            QCOMPARE(::getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, &size), 0);
            QVERIFY2(noDelay != 0, "the controller's end delays small messages");
            ++found;
        }
        // Without this count the test would pass even if no descriptor had matched and no option
        // had been looked at.
        QCOMPARE(found, 1);
    }

    void upgradeHeadersOfAnotherVersionGetThePage_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<bool>("page");
        // Upgrade stands second in the Connection list here, so the last row also shows that it is
        // found among other values.
        const QByteArray upgrade = "Connection: keep-alive, Upgrade\r\nUpgrade: websocket\r\n"
                                   "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
        QTest::newRow("version 8") << QByteArray("GET /ws HTTP/1.1\r\nHost: x\r\n" + upgrade
                                                 + "Sec-WebSocket-Version: 8\r\n\r\n")
                                   << true;
        QTest::newRow("no key") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\nConnection: Upgrade\r\n"
                                              "Upgrade: websocket\r\nSec-WebSocket-Version: 13\r\n\r\n")
                                << true;
        QTest::newRow("post") << QByteArray("POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n" + upgrade
                                            + "Sec-WebSocket-Version: 13\r\n\r\n")
                              << true;
        // The one row with GET, a key and version 13 together. Each of the others breaks one of
        // these three, and gets the page with 200 instead of an error.
        QTest::newRow("version 13") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\n" + upgrade
                                                  + "Sec-WebSocket-Version: 13\r\n\r\n")
                                    << false;
    }
    void upgradeHeadersOfAnotherVersionGetThePage()
    {
        QFETCH(QByteArray, request);
        QFETCH(bool, page);
        ServerFixture f;
        const QByteArray answer = rawExchange(f.server.port(), request);
        if (page) {
            QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.left(200).constData());
            QVERIFY(answer.contains("Operations Monitor"));
        } else {
            QVERIFY2(answer.startsWith("HTTP/1.1 101"), answer.left(200).constData());
        }
    }

    // A head that asks for the upgrade but that the WebSocket end refuses: the refusal is logged,
    // the client gets no WebSocket, and the next client connects as usual.
    void aRefusedUpgradeIsLogged_data()
    {
        // Both heads have GET, a key and version 13, so they are taken for WebSocket requests and
        // not given the page. What they lack, a Host line or HTTP/1.1, is refused at the upgrade
        // itself.
        QTest::addColumn<QByteArray>("request");
        const QByteArray upgrade
            = "Connection: Upgrade\r\nUpgrade: websocket\r\n"
              "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n";
        QTest::newRow("no host") << QByteArray("GET / HTTP/1.1\r\n" + upgrade + "\r\n");
        QTest::newRow("http 1.0") << QByteArray("GET / HTTP/1.0\r\nHost: x\r\n" + upgrade + "\r\n");
    }
    void aRefusedUpgradeIsLogged()
    {
        QFETCH(QByteArray, request);
        // Created before the server, so it catches the server's lines from the start and is still
        // there when the server is destroyed.
        tarvex::test::LogCapture log;
        ServerFixture f;
        const QByteArray answer = rawExchange(f.server.port(), request);
        QVERIFY2(!answer.startsWith("HTTP/1.1 101"), answer.left(200).constData());
        // The client may see its connection end before the server has written the line, so the log
        // is waited for and not read once.
        QVERIFY2(
            waitUntil([&] { return log.contains(QStringLiteral("[WS Server] WebSocket upgrade failed: ")); }),
            qPrintable(log.lines().join(QLatin1Char('\n'))));
        QVERIFY(!log.contains(QStringLiteral("[WS Server] New WebSocket connection")));
        WsTestClient ws;
        QVERIFY(ws.open(f.server.port()));
    }

    void oversizedRequestHeadGets431()
    {
        WsServerSettings settings = loopbackSettings();
        // The fill header alone is about 4000 bytes, nearly four times this limit. The answer is
        // expected to be 431, the status for request header fields that are too large.
        settings.maxRequestHeadBytes = 1024;
        ServerFixture f(settings);
        const QByteArray answer
            = rawExchange(f.server.port(), "GET / HTTP/1.1\r\nX-Fill: " + QByteArray(4000, 'a') + "\r\n\r\n");
        QVERIFY2(answer.startsWith("HTTP/1.1 431"), answer.left(100).constData());
        // The next client is served as usual.
        WsTestClient ws;
        QVERIFY(ws.open(f.server.port()));
    }

    void halfOpenConnectionsCloseAtTheHeadDeadline_data()
    {
        QTest::addColumn<QByteArray>("start");
        // The rows stop at different points of the head: before its first byte, after a few lines,
        // and with just the closing blank line missing. In each case the head is unfinished, so
        // the same deadline has to apply.
        QTest::newRow("nothing sent") << QByteArray();
        QTest::newRow("partial head") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\n");
        QTest::newRow("upgrade without its blank line")
            << QByteArray("GET / HTTP/1.1\r\nHost: x\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n"
                          "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n");
    }
    void halfOpenConnectionsCloseAtTheHeadDeadline()
    {
        QFETCH(QByteArray, start);
        WsServerSettings settings = loopbackSettings();
        settings.requestHeadDeadlineMs = 300;
        ServerFixture f(settings);
        HalfOpenFlood flood(f.server.port(), QStringLiteral("127.0.0.2"), 20, start);
        // The sockets have to be counted by the server before they are counted as open, since a
        // socket that is still connecting would count as open too.
        QVERIFY(waitUntil([&] { return f.server.headWaitCount() == 20; }, 3000));
        QCOMPARE(flood.open(), 20);
        // Well past the deadline: the server closes them, the client did nothing.
        QVERIFY2(waitUntil([&] { return flood.open() == 0; }, 3000),
            qPrintable(QStringLiteral("%1 still open").arg(flood.open())));
        // The closed connections must leave the waiting count as well, or they would go on using
        // up the caps.
        QCOMPARE(f.server.headWaitCount(), 0);
        // A client that sends its head at once is served as before.
        WsTestClient ws;
        QVERIFY(ws.open(f.server.port()));
        ws.sendJson(Json { { "type", "ping" } });
        QVERIFY(ws.waitForType(QStringLiteral("pong")) >= 0);
    }

    // A storm's connections leave their freed memory in the process unless it is handed back: the
    // server hands it back once a burst of them is over, and never for a few.
    void theHeapIsHandedBackAfterABurstOfConnections_data()
    {
        QTest::addColumn<int>("waves");
        // The number of releases expected in the end, whatever the number of waves: 600
        // connections give one, and so do 900.
        QTest::addColumn<int>("releases");
        // 300 a wave: below the burst alone, past it in two.
        QTest::newRow("one wave") << 1 << 0;
        QTest::newRow("two waves add up") << 2 << 1;
        QTest::newRow("three waves, one release") << 3 << 1;
    }
    void theHeapIsHandedBackAfterABurstOfConnections()
    {
        QFETCH(int, waves);
        QFETCH(int, releases);
        int released = 0;
        WsServerSettings settings = loopbackSettings();
        // Long enough to gather the 300 connections of a wave before the first of them expires,
        // since the test checks that nothing is released while they are held.
        settings.requestHeadDeadlineMs = 3000;
        // Both caps lie above the 300 of a wave. With a lower one, connections would be turned
        // away and the waiting count would never reach its target.
        settings.maxPendingConnections = 400;
        settings.maxPendingPerAddress = 400;
        // Takes the place of the real release, so the test can count the calls.
        settings.releaseHeap = [&released] { ++released; };
        ServerFixture f(settings);
        for (int wave = 0; wave < waves; ++wave) {
            // Read anew for each wave, because a release owed for earlier waves may come before
            // this one starts.
            const int before = released;
            // In batches the listen queue holds, each taken before the next comes.
            std::vector<std::unique_ptr<HalfOpenFlood>> floods;
            for (int batch = 1; batch <= 6; ++batch) {
                floods.push_back(std::make_unique<HalfOpenFlood>(f.server.port(), QStringLiteral("127.0.0.2"), 50));
                // The count grows by 50 a batch, from 50 up to 300, so no batch starts before the
                // server has taken the one before.
                QVERIFY(waitUntil([&] { return f.server.headWaitCount() == 50 * batch; }, 5000));
            }
            // Not while any is held.
            QCOMPARE(released, before);
            // The clients close nothing themselves: the wave ends when the server drops its
            // connections at the head deadline.
            QVERIFY(waitUntil([&] { return f.server.unregisteredCount() == 0; }, 10000));
        }
        if (releases > 0) {
            QVERIFY(waitUntil([&] { return released > 0; }, 5000));
        }
        // Past the delay: no second release for the same burst, none for a small one.
        QTest::qWait(1500);
        QCOMPARE(released, releases);
    }

    // A page connection that goes quiet is closed: one answered and left open, and one whose head
    // promised a body that never comes.
    void anIdlePageConnectionIsClosed_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<bool>("answered");
        QTest::newRow("answered, left open") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\n\r\n") << true;
        // Only 3 of the 100000 promised bytes are sent, so the request is never complete and no
        // answer is waited for.
        QTest::newRow("body never comes")
            << QByteArray("POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\nabc") << false;
    }
    void anIdlePageConnectionIsClosed()
    {
        QFETCH(QByteArray, request);
        QFETCH(bool, answered);
        WsServerSettings settings = loopbackSettings();
        // Short, so that the closing falls well inside the three seconds waited at the end.
        settings.httpIdleMs = 300;
        ServerFixture f(settings);
        QTcpSocket socket;
        socket.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0);
        socket.connectToHost(QHostAddress::LocalHost, f.server.port());
        QVERIFY(waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
        socket.write(request);
        QByteArray answer;
        // The page is read to its end first, so the closing seen below is that of a connection
        // left idle and not of an answer cut short.
        if (answered) {
            QVERIFY(waitUntil([&] {
                answer += socket.readAll();
                return answer.contains("</html>");
            }));
            QVERIFY(answer.startsWith("HTTP/1.1 200"));
        }
        QVERIFY(waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 3000));
    }

    void connectionsWithoutHelloAreCappedPerAddressAndInAll()
    {
        WsServerSettings settings = loopbackSettings();
        // The numbers are chosen so that both caps come into play: one address can fill 8 of the
        // 12 places, which leaves 4 for others.
        settings.maxPendingPerAddress = 8;
        settings.maxPendingConnections = 12;
        ServerFixture f(settings);
        HalfOpenFlood first(f.server.port(), QStringLiteral("127.0.0.2"), 30);
        // Of the 30 sockets 8 stay and 22 are closed. Waiting for the open count alone would not
        // do, as sockets still connecting are part of it.
        QVERIFY(waitUntil([&] { return first.allConnectedOnce() && first.open() == 8; }, 5000));
        QCOMPARE(f.server.headWaitCount(), 8);
        // Upgraded and silent counts too.
        HalfOpenFlood silent(f.server.port(), QStringLiteral("127.0.0.3"), 3,
            "GET / HTTP/1.1\r\nHost: x\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n"
            "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n");
        QVERIFY(waitUntil([&] { return f.server.pendingSocketCount() == 3; }));
        QCOMPARE(silent.open(), 3);
        // 8 unfinished heads and 3 upgraded sockets make 11, one short of the total cap.
        QCOMPARE(f.server.headWaitCount() + f.server.pendingSocketCount(), 11);
        // At the total cap the busiest address gives way to another one.
        HalfOpenFlood second(f.server.port(), QStringLiteral("127.0.0.4"), 3);
        // Three more would make 14, two over the cap, so two connections of the busiest address
        // are dropped: 8 becomes 6, and 6 + 3 heads are waiting. With the 3 upgraded sockets that
        // is 12 again.
        QVERIFY(waitUntil([&] { return second.allConnectedOnce() && f.server.headWaitCount() == 9; }, 5000));
        QCOMPARE(second.open(), 3);
        QVERIFY(waitUntil([&] { return first.open() == 6; }));
        QCOMPARE(f.server.headWaitCount() + f.server.pendingSocketCount(), 12);
        // A tablet says hello at once: it passes, and its hello ends its pending state.
        f.wire();
        // The server is at its cap when the tablet connects, so the tablet gets in only if another
        // connection makes room for it.
        LaneTabletClient tablet(1, QStringLiteral("tab-1"));
        QVERIFY(tablet.open(f.server.port()));
        tablet.hello();
        QVERIFY(tablet.waitForType(QStringLiteral("role_assigned")) >= 0);
        QVERIFY(f.server.headWaitCount() + f.server.pendingSocketCount() <= 12);
    }

    void discoveryAnswersWithKeysInOrder()
    {
        tarvex::test::LogCapture log;
        ServerFixture f;
        // The session id and the status are set after the start, and the answer still carries
        // them.
        f.server.setSessionId(QStringLiteral("ctrl_42"));
        f.server.setStatusProvider([] {
            DiscoveryStatus status;
            status.controllerName = QStringLiteral("Range A");
            status.hostName = QStringLiteral("host");
            status.activity = QStringLiteral("Idle");
            status.laneCount = 3;
            return status;
        });
        const auto answer = askDiscovery(f.server.discoveryPort(), R"({"TX_LD_DISCOVER":true,"name":"t"})");
        QVERIFY(answer);
        const Json json = Json::parse(answer->toStdString());
        // The keys are compared as a list, so their order is checked along with their presence.
        QCOMPARE(tarvex::test::jsonKeys(json),
            QStringList({ "TX_LD_WELCOME", "controllerName", "hostName", "activity", "laneCount", "wsPort", "ip",
                "sessionId" }));
        // The port is the one the system chose, not the 0 from the settings.
        QCOMPARE(json["wsPort"].get<int>(), int(f.server.port()));
        QCOMPARE(json["controllerName"].get<std::string>(), std::string("Range A"));
        QCOMPARE(json["laneCount"].get<int>(), 3);
        QCOMPARE(json["ip"].get<std::string>(), std::string("127.0.0.1"));
        QCOMPARE(json["sessionId"].get<std::string>(), std::string("ctrl_42"));
        QVERIFY(log.contains(QStringLiteral("[WS Server] LaneDisplay discovery from 127.0.0.1")));
    }

    void discoveryAsksAndNonAnswers_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<QString>("answerKey");
        QTest::addColumn<QString>("logLine");
        // With both flags set the TV answer wins, and just one welcome is looked for.
        QTest::newRow("both flags") << QByteArray(R"({"TX_LD_DISCOVER":true,"TX_TV_DISCOVER":true})")
                                    << "TX_TV_WELCOME" << "[WS Server] TV discovery from 127.0.0.1";
        // This is valid JSON, but the flag sits inside a list. A message that is no object is
        // logged as a parse error like broken text.
        QTest::newRow("list") << QByteArray(R"([{"TX_LD_DISCOVER":true}])") << QString()
                              << "[WS Server] UDP parse error:";
        // The bytes FF and FE never occur in UTF-8, so this datagram is refused although the flag
        // itself is readable.
        QTest::newRow("bad utf-8") << QByteArray("{\"TX_LD_DISCOVER\":true,\"n\":\"\xff\xfe\"}") << QString()
                                   << "[WS Server] UDP parse error:";
        // Well-formed but asking for nothing: no answer is expected. The empty log line means that
        // the log is not checked for this row.
        QTest::newRow("flag false") << QByteArray(R"({"TX_LD_DISCOVER":false})") << QString() << QString();
        QTest::newRow("not json") << QByteArray("TX_DISCOVER_V2") << QString() << "[WS Server] UDP parse error:";
        // The flag and the members after it: at the bound the asker is answered, past it refused.
        const auto withMembers = [](int members) {
            // The flag is the first member and the loop adds the rest from 1 on, so withMembers(3)
            // holds the flag, k1 and k2: three members in all.
            QByteArray text = R"({"TX_LD_DISCOVER":true)";
            for (int i = 1; i < members; ++i) {
                text += ",\"k" + QByteArray::number(i) + "\":0";
            }
            return text + "}";
        };
        QTest::newRow("members at the bound") << withMembers(int(kInboundMessageMaxMembers)) << "TX_LD_WELCOME"
                                              << "[WS Server] LaneDisplay discovery from 127.0.0.1";
        QTest::newRow("one member over the bound")
            << withMembers(int(kInboundMessageMaxMembers) + 1) << QString()
            << QStringLiteral("[WS Server] UDP parse error: an object of more than %1 members")
                   .arg(kInboundMessageMaxMembers);
    }
    void discoveryAsksAndNonAnswers()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(QString, answerKey);
        QFETCH(QString, logLine);
        tarvex::test::LogCapture log;
        ServerFixture f;
        // A row without an answer has to sit out the whole wait, so it gets a shorter one.
        const auto answer = askDiscovery(f.server.discoveryPort(), datagram, answerKey.isEmpty() ? 400 : 1500);
        if (answerKey.isEmpty()) {
            QVERIFY(!answer);
        } else {
            QVERIFY(answer);
            QVERIFY(Json::parse(answer->toStdString()).contains(answerKey.toStdString()));
        }
        if (!logLine.isEmpty()) {
            QVERIFY(log.contains(logLine));
        }
    }

    // A screen on the same machine asks by loopback broadcast, as it would on a range network.
    void screensFindTheControllerByBroadcast_data()
    {
        QTest::addColumn<QByteArray>("ask");
        QTest::addColumn<QString>("welcomeKey");
        QTest::newRow("TV") << QByteArray(R"({"TX_TV_DISCOVER":true,"name":"TV","version":"1.0.1"})")
                            << "TX_TV_WELCOME";
        QTest::newRow("lane display")
            << QByteArray(R"({"TX_LD_DISCOVER":true,"name":"Lane Display","version":"1.0.1"})")
            << "TX_LD_WELCOME";
    }
    void screensFindTheControllerByBroadcast()
    {
        QFETCH(QByteArray, ask);
        QFETCH(QString, welcomeKey);
        ServerFixture f;
        // The settings keep a bare pointer to these characters, so the array has to live as long
        // as the discovery does.
        const QByteArray key = welcomeKey.toLatin1();
        tarvex::ControllerDiscoverySettings settings;
        settings.datagram = ask;
        settings.welcomeKey = key.constData();
        settings.wanted = { QHostAddress(QStringLiteral("255.255.255.255")) };
        settings.port = f.server.discoveryPort();
        tarvex::ControllerDiscovery discovery(settings);
        // The general broadcast address asked for comes out as that of the loopback network, so
        // the question stays on this machine.
        QCOMPARE(discovery.sendTargets(),
            QList<QHostAddress>({ QHostAddress(QStringLiteral("127.255.255.255")) }));
        QList<tarvex::DiscoveredController> found;
        // Connected before start(), so an answer cannot arrive unheard.
        QObject::connect(&discovery, &tarvex::ControllerDiscovery::controllerFound, &discovery,
            [&found](const tarvex::DiscoveredController& controller) { found.append(controller); });
        discovery.start();
        QVERIFY(waitUntil([&] { return !found.isEmpty(); }, 3000));
        QCOMPARE(found.first().ip, QStringLiteral("127.0.0.1"));
        QCOMPARE(found.first().wsPort, int(f.server.port()));
    }

    // Frames of every length form (7-bit, 16-bit and 64-bit lengths), cut at every byte: only the
    // unmasked one is noticed, wherever the pieces end.
    void frameCheckFollowsFramesAcrossAnyCut_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<bool>("unmasked");
        const auto frame = [](qsizetype length, bool masked) {
            // 0x81 is the first byte of a text message in a single frame: the final bit 0x80 and
            // the opcode 1.
            QByteArray bytes(1, char(0x81));
            const char mask = masked ? char(0x80) : char(0);
            // Lengths up to 125 fit beside the mask bit in the second byte. For longer ones that
            // byte holds 126 or 127, and the length follows in two or eight bytes, highest first:
            // 300 becomes 01 2C.
            if (length < 126) {
                bytes += char(mask | char(length));
            } else if (length < 65536) {
                bytes += char(mask | 126);
                bytes += char(length >> 8);
                bytes += char(length & 0xff);
            } else {
                bytes += char(mask | 127);
                // Eight bytes from the highest down: 70000 is 0x11170, so five zero bytes are
                // followed by 01 11 70.
                for (int shift = 56; shift >= 0; shift -= 8) {
                    bytes += char((quint64(length) >> shift) & 0xff);
                }
            }
            if (masked) {
                // The four bytes of the masking key belong to the header and are not counted in
                // the length. A reader that forgot them would take payload bytes for the next
                // frame.
                bytes += QByteArray("\x01\x02\x03\x04", 4);
            }
            // A payload that looks like unmasked headers, so only the lengths can skip it.
            return bytes + QByteArray(length, char(0x01));
        };
        QTest::newRow("masked, all three length forms")
            << frame(5, true) + frame(300, true) + frame(70000, true) << false;
        // The unmasked frame comes last, so it is found only if the lengths of the two before it
        // were followed exactly.
        QTest::newRow("an unmasked frame after masked ones")
            << frame(5, true) + frame(300, true) + frame(3, false) << true;
        // With no payload, the next header comes straight after the masking key.
        QTest::newRow("empty masked frames") << frame(0, true) + frame(0, true) << false;
    }
    void frameCheckFollowsFramesAcrossAnyCut()
    {
        QFETCH(QByteArray, stream);
        QFETCH(bool, unmasked);
        // A masked header with a 64-bit length takes 2 + 8 + 4 = 14 bytes, so even the pieces of
        // 13 split it. The last size feeds the stream in one piece.
        for (const qsizetype cut :
            { qsizetype(1), qsizetype(2), qsizetype(7), qsizetype(13), stream.size() }) {
            ClientFrameCheck check;
            for (qsizetype at = 0; at < stream.size(); at += cut) {
                // The last piece is usually shorter than the cut, and sliced() must not be asked
                // for more than is left.
                check.feed(QByteArrayView(stream).sliced(at, std::min(cut, stream.size() - at)));
            }
            QVERIFY2(check.sawUnmaskedFrame() == unmasked, qPrintable(QStringLiteral("cut %1").arg(cut)));
        }
    }

    // A client must mask every frame (RFC 6455 section 5.1): an unmasked one ends the link with 1002.
    void anUnmaskedClientFrameClosesWithProtocolError()
    {
        ServerFixture f;
        // A plain socket is used because a WebSocket client would mask its frames by itself.
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, f.server.port());
        QVERIFY(waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 3000));
        socket.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                     "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        QByteArray received;
        QVERIFY(waitUntil(
            [&] {
                received += socket.readAll();
                return received.contains("\r\n\r\n");
            },
            3000));
        QVERIFY2(received.startsWith("HTTP/1.1 101"), received.constData());
        // Drops the handshake answer, so that the positions checked below count from the first
        // byte of the server's first frame.
        received = received.mid(received.indexOf("\r\n\r\n") + 4);
        const QByteArray ping = R"({"type":"ping"})";
        // The message is 15 bytes long, which fits in the 7-bit length. The top bit of that byte
        // is the mask bit and stays 0.
        socket.write(QByteArray("\x81", 1) + char(ping.size()) + ping);
        QVERIFY(waitUntil(
            [&] {
                received += socket.readAll();
                return socket.state() == QAbstractSocket::UnconnectedState || received.size() >= 4;
            },
            3000));
        // The message in the unmasked frame must not be acted on before the link is closed.
        QVERIFY2(!received.contains("pong"), received.constData());
        // A close frame carrying the status code 1002 (0x03EA).
        QVERIFY2(received.size() >= 4 && quint8(received.at(0)) == 0x88, received.toHex().constData());
        // The first byte 0x88 is a final frame with opcode 8, a close. The second is its length,
        // and as a server does not mask, the status follows at once, high byte first: 0x03 * 256 +
        // 0xEA = 1002.
        QCOMPARE(quint8(received.at(2)), quint8(0x03));
        QCOMPARE(quint8(received.at(3)), quint8(0xEA));
        QVERIFY(waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 3000));
    }

    // A tablet on another loopback address is told the address the listener took, and gets in there.
    void discoveryNamesTheAddressTheListenerIsBoundTo()
    {
        ServerFixture f;
        const QHostAddress tablet(QStringLiteral("127.0.0.50"));
        const auto answer
            = askDiscovery(f.server.discoveryPort(), R"({"TX_LD_DISCOVER":true})", 1500, tablet);
        QVERIFY(answer);
        const Json json = Json::parse(answer->toStdString());
        const QString ip = QString::fromStdString(json["ip"].get<std::string>());
        QCOMPARE(ip, QStringLiteral("127.0.0.1"));
        QTcpSocket socket;
        // The tablet connects from the same address it asked from, so the address it was told is
        // tried as that tablet would use it.
        QVERIFY(socket.bind(tablet, 0));
        socket.connectToHost(QHostAddress(ip), quint16(json["wsPort"].get<int>()));
        QVERIFY(waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 3000));
    }

    // Only text goes in and out here: the addresses stand for a machine's interfaces and are never dialled.
    void theAnswerNamesWhereTheListenerListens_data()
    {
        QTest::addColumn<QString>("listener");
        QTest::addColumn<QStringList>("local");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("expected");
        // The listener takes connections on any address, so the local one that suits the sender is
        // named.
        QTest::newRow("every address: the sender's nearest") << QString() << QStringList { "127.0.0.5" }
                                                              << "127.0.0.77" << "127.0.0.5";
        QTest::newRow("one address: that one, however near another is")
            << "127.0.0.5" << QStringList { "127.0.1.20", "127.0.0.5" } << "127.0.1.9" << "127.0.0.5";
    }
    void theAnswerNamesWhereTheListenerListens()
    {
        QFETCH(QString, listener);
        QFETCH(QStringList, local);
        QFETCH(QString, sender);
        QFETCH(QString, expected);
        // An empty text in the row stands for a listener on all IPv4 addresses.
        const QHostAddress bound = listener.isEmpty() ? QHostAddress(QHostAddress::AnyIPv4) : QHostAddress(listener);
        QCOMPARE(advertisedListenerIp(bound, local, local.first(), sender), expected);
    }

    void advertisedAddressByLeadingParts_data()
    {
        QTest::addColumn<QStringList>("local");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("expected");
        const QStringList two { "192.168.1.20", "10.0.0.5" };
        QTest::newRow("same /8 and more") << two << "10.0.0.77" << "10.0.0.5";
        // With no part in common, the answer falls back to the primary address, which this test
        // takes to be the first in the list.
        QTest::newRow("nothing shared") << two << "172.16.0.9" << "192.168.1.20";
        // Without a local address to offer, the sender's own address is given back.
        QTest::newRow("no local address") << QStringList() << "10.1.2.3" << "10.1.2.3";
        // Both addresses share just the leading 10 with the sender. A later one has to be strictly
        // nearer to replace an earlier one.
        QTest::newRow("tie goes to the first") << QStringList { "10.1.0.1", "10.2.0.1" } << "10.9.9.9" << "10.1.0.1";
    }
    void advertisedAddressByLeadingParts()
    {
        QFETCH(QStringList, local);
        QFETCH(QString, sender);
        QFETCH(QString, expected);
        // The primary address is absent when there are no local ones, and first() must not be
        // called on an empty list.
        const std::optional<QString> primary = local.isEmpty() ? std::nullopt : std::optional<QString>(local.first());
        QCOMPARE(chooseAdvertisedIp(local, primary, sender), expected);
    }

    void localAddressesComeFromTheInterfaceList()
    {
        using tarvex::LocalInterface;
        ServerFixture f;
        QList<LocalInterface> interfaces;
        const auto add = [&](const char* name, const char* ip, bool loopback) {
            LocalInterface one;
            one.name = QString::fromLatin1(name);
            one.address = QHostAddress(QString::fromLatin1(ip));
            one.isLoopback = loopback;
            interfaces.append(one);
        };
        add("lo", "127.0.0.1", true);
        add("wlan0", "192.168.1.20", false);
        add("eth0", "10.0.0.5", false);
        // The list is copied into the source function, so it holds the three interfaces added up
        // to here.
        f.server.setInterfaceSource([interfaces] { return interfaces; });
        f.server.detectLocalIps();
        // The loopback interface is left out and the others keep their order. The first of them
        // becomes the primary address.
        QCOMPARE(f.server.localIps(), QStringList({ "192.168.1.20", "10.0.0.5" }));
        QCOMPARE(f.server.primaryIp().value_or(QString()), QStringLiteral("192.168.1.20"));
        // The detected list feeds the choice: for a sender in the 10.0.0 network the second
        // address is taken instead of the primary.
        QCOMPARE(chooseAdvertisedIp(f.server.localIps(), f.server.primaryIp(), QStringLiteral("10.0.0.77")),
            QStringLiteral("10.0.0.5"));
    }

    // The fixture is deliberately left without wire(). The tablet is told why it is turned away
    // before its connection is closed, so it need not guess from a bare disconnect.
    void laneHelloBeforeWiringIsNotReady()
    {
        ServerFixture f;
        LaneTabletClient tablet(3, QStringLiteral("tab-3"));
        QVERIFY(tablet.open(f.server.port()));
        tablet.hello(0);
        QVERIFY(tablet.waitForType(QStringLiteral("error")) >= 0);
        QCOMPARE(tablet.framesOfType(QStringLiteral("error")).first()["code"].get<std::string>(),
            std::string("lane_display_not_ready"));
        QVERIFY(tablet.waitClosed());
    }

    // Let T be the late TV's hello. The exact TV's hello and the silent socket come at T + 1. The
    // sweeps run at T + 60001, where the silent socket is exactly 60 s old and stays, at T +
    // 60002, where it goes, and at T + 90001, where the exact TV is 90 s old and stays while the
    // late one is 1 ms over.
    void sweepKeepsNinetySecondsAndDropsMore()
    {
        ServerFixture f;
        TvTestClient exact(QStringLiteral("tv-exact"));
        TvTestClient late(QStringLiteral("tv-late"));
        WsTestClient silent;
        QVERIFY(exact.open(f.server.port()) && late.open(f.server.port()));
        late.hello();
        QVERIFY(late.waitForType(QStringLiteral("role_assigned")) >= 0);
        f.nowMs += 1;
        exact.hello();
        QVERIFY(exact.waitForType(QStringLiteral("role_assigned")) >= 0);
        QVERIFY(silent.open(f.server.port()));
        // The clock may move on only after the server has taken this socket, or its arrival would
        // be stamped with a later time.
        QVERIFY(waitUntil([&] { return f.server.pendingSocketCount() == 1; }));
        QCOMPARE(f.server.tvClientCount(), 2);
        // The hello-less socket came 1 ms after the late TV: 60 s after it, it stays.
        f.nowMs += 60000;
        f.server.sweepStale();
        QCOMPARE(f.server.pendingSocketCount(), 1);
        f.nowMs += 1;
        f.server.sweepStale();
        QCOMPARE(f.server.pendingSocketCount(), 0);
        QVERIFY(silent.waitClosed());
        // 90 s after the exact TV's hello, and 90 s and 1 ms after the late one's.
        f.nowMs += 90000 - 60001;
        tarvex::test::LogCapture log;
        f.server.sweepStale();
        QCOMPARE(f.server.tvClientCount(), 1);
        QCOMPARE(f.server.tvClients().first()->tvId, QStringLiteral("tv-exact"));
        QVERIFY(log.contains(QStringLiteral("[WS Server] Sweeping stale TV TV #0 (tv-late) — silent for 90s")));
        QVERIFY(late.waitClosed());
        // The closing of the late TV has been seen by now, so one meant for this TV in the same
        // sweep would probably show too.
        QVERIFY(exact.isOpen());
    }

    void pingOnlySocketStaysPendingAndIsSwept()
    {
        ServerFixture f;
        WsTestClient pinger;
        QVERIFY(pinger.open(f.server.port()));
        // Moved before the ping, so if a ping renewed the socket's time, the sweep below would
        // find it fresh and keep it.
        f.nowMs += 61000;
        pinger.sendJson(Json { { "type", "ping" } });
        QVERIFY(pinger.waitForType(QStringLiteral("pong")) >= 0);
        // For a socket without a hello its age since connecting counts, not its last message, so
        // pings alone cannot hold a place.
        f.server.sweepStale();
        QVERIFY(pinger.waitClosed());
    }

    void badFramesAreDroppedWithoutHarmToOthers()
    {
        tarvex::test::LogCapture log;
        WsServerSettings settings = loopbackSettings();
        // Large enough for the four bad messages, which must fail for their content, and small
        // enough to be exceeded cheaply further down.
        settings.maxMessageBytes = 64 * 1024;
        ServerFixture f(settings);
        WsTestClient bad;
        WsTestClient good;
        QVERIFY(bad.open(f.server.port()) && good.open(f.server.port()));
        // Four kinds of bad message: a list, broken JSON, binary data and a hello whose tvId is a
        // number. Each is dropped with a log line and the connection stays.
        bad.sendText(QStringLiteral("[1,2,3]"));
        bad.sendText(QStringLiteral("{\"type\":"));
        bad.sendBinary(QByteArray(100, '\x01'));
        bad.sendText(QStringLiteral("{\"type\":\"hello\",\"tvId\":7}"));
        bad.sendJson(Json { { "type", "ping" } });
        // Messages of one connection are handled in order, so the pong proves that the four before
        // it are done with and that the socket survived them.
        QVERIFY(bad.waitForType(QStringLiteral("pong")) >= 0);
        QVERIFY(log.count(QStringLiteral("[WS Server] Parse error:")) >= 4);
        QCOMPARE(f.server.tvClientCount(), 0);
        // 70 KiB against a limit of 64 KiB: unlike a message with bad content, one over the size
        // limit ends the connection, with the close code for too much data.
        bad.sendText(QString(70 * 1024, QLatin1Char('x')));
        QVERIFY(bad.waitClosed());
        QCOMPARE(int(bad.closeCode()), int(QWebSocketProtocol::CloseCodeTooMuchData));
        good.sendJson(Json { { "type", "ping" } });
        QVERIFY(good.waitForType(QStringLiteral("pong")) >= 0);
        QVERIFY(good.isOpen());
    }

    // A hello holding one object of many distinct keys: the server refuses it before building it,
    // so it costs the other screens nothing, and one within the bound still registers its TV.
    void aMessageOfTooManyMembersIsRefusedBeforeItIsBuilt_data()
    {
        QTest::addColumn<int>("members");
        QTest::addColumn<bool>("registered");
        QTest::newRow("at the bound") << int(kInboundMessageMaxMembers) << true;
        QTest::newRow("one over") << int(kInboundMessageMaxMembers) + 1 << false;
        // About 900 KB, within the message size: built, its tree took the UI thread for many seconds.
        QTest::newRow("eighty thousand") << 80000 << false;
    }
    void aMessageOfTooManyMembersIsRefusedBeforeItIsBuilt()
    {
        QFETCH(int, members);
        QFETCH(bool, registered);
        tarvex::test::LogCapture log;
        ServerFixture f;
        WsTestClient crowded;
        WsTestClient other;
        QVERIFY(crowded.open(f.server.port()) && other.open(f.server.port()));
        QString hello = QStringLiteral(R"({"type":"hello","tvId":"tv-wide","name":"Wide")");
        // The hello already has three members, type, tvId and name, so counting from 3 makes the
        // total exactly the number in the row.
        for (int i = 3; i < members; ++i) {
            hello += QStringLiteral(",\"k%1\":0").arg(i);
        }
        crowded.sendText(hello + QLatin1Char('}'));
        // The pong comes after the hello has been handled or refused, so the lookup below needs no
        // wait. It also shows that a refusal does not end the connection.
        crowded.sendJson(Json { { "type", "ping" } });
        QVERIFY(crowded.waitForType(QStringLiteral("pong")) >= 0);
        other.sendJson(Json { { "type", "ping" } });
        QVERIFY(other.waitForType(QStringLiteral("pong")) >= 0);
        // Checked both ways: a message at the bound must register its TV and log nothing, and one
        // over it must do the opposite.
        QCOMPARE(f.server.tvById(QStringLiteral("tv-wide")) != nullptr, registered);
        QCOMPARE(log.contains(QStringLiteral("[WS Server] Parse error: an object of more than %1 members")
                                  .arg(kInboundMessageMaxMembers)),
            !registered);
    }

    void opsUpdatesGoToOperationsTvsOnly()
    {
        ServerFixture f;
        TvTestClient ops(QStringLiteral("tv-ops"));
        TvTestClient board(QStringLiteral("tv-board"));
        TvTestClient rotation(QStringLiteral("tv-rotation"));
        TvTestClient otherRotation(QStringLiteral("tv-other-rotation"));
        QVERIFY(ops.open(f.server.port()) && board.open(f.server.port()));
        QVERIFY(rotation.open(f.server.port()) && otherRotation.open(f.server.port()));
        ops.hello(1, QStringLiteral("operations"));
        board.hello(2, QStringLiteral("leaderboard"));
        rotation.hello(3);
        otherRotation.hello(4);
        for (TvTestClient* tv : { &ops, &board, &rotation, &otherRotation }) {
            QVERIFY(tv->waitForType(QStringLiteral("role_assigned")) >= 0);
        }
        // Gives a TV a rotation of two views, of which only the second differs. Operations is
        // therefore never the first step, so the server has to look through the whole playlist and
        // not just at the view it starts with.
        const auto rotate = [](TvTestClient& tv, const char* view) {
            const Json steps = Json::array({ Json { { "view", "leaderboard" }, { "durationSeconds", 30 } },
                Json { { "view", view }, { "durationSeconds", 30 } } });
            tv.sendJson(Json { { "type", "request_role" }, { "role", "custom" },
                { "playlist", Json { { "name", "Hall" }, { "steps", steps } } } });
        };
        rotate(rotation, "operations");
        rotate(otherRotation, "top8");
        for (TvTestClient* tv : { &rotation, &otherRotation }) {
            // The hello already brought one role_assigned, so the wait has to pass over it to see
            // the answer to request_role. Broadcasting before that answer could miss the rotation.
            QVERIFY(tv->waitForType(QStringLiteral("role_assigned"), 5000, 1) >= 0);
        }
        const Json payload { { "summary", Json { { "esp32Connected", 3 } } }, { "alerts", Json::array() },
            { "recentEvents", Json::array() }, { "recurringIssues", Json::array() } };
        f.server.broadcastOpsUpdate(payload);
        QVERIFY(ops.waitForType(QStringLiteral("ops_update")) >= 0);
        const Json frame = ops.framesOfType(QStringLiteral("ops_update")).first();
        // The payload has no type of its own: the server puts it in front and keeps the order of
        // the other keys.
        QCOMPARE(tarvex::test::jsonKeys(frame),
            QStringList({ "type", "summary", "alerts", "recentEvents", "recurringIssues" }));
        QCOMPARE(frame["summary"]["esp32Connected"].get<int>(), 3);
        // A rotation through the monitor has it too.
        QVERIFY(rotation.waitForType(QStringLiteral("ops_update")) >= 0);
        // A ping answered after the push: the other TVs would have had the push first.
        for (TvTestClient* tv : { &board, &otherRotation }) {
            tv->ping();
            QVERIFY(tv->waitForType(QStringLiteral("pong")) >= 0);
            QCOMPARE(tv->countOfType(QStringLiteral("ops_update")), 0);
        }
    }

    void stopClosesClientsAndNeverStartedStopIsSilent()
    {
        {
            tarvex::test::LogCapture log;
            WsServer never(loopbackSettings());
            // Stopping a server that was never started has to be harmless and must not claim in
            // the log that something stopped.
            never.stopWsServer();
            QVERIFY(!log.contains(QStringLiteral("[WS Server] Stopped")));
        }
        ServerFixture f;
        TvTestClient tv(QStringLiteral("tv-1"));
        QVERIFY(tv.open(f.server.port()));
        tv.hello();
        QVERIFY(tv.waitForType(QStringLiteral("role_assigned")) >= 0);
        f.server.broadcastTimerUpdate(Json { { "elapsed", 5 }, { "duration", 60 }, { "isPaused", false }, { "phase", "MATCH" } });
        QVERIFY(tv.waitForType(QStringLiteral("timer_update")) >= 0);
        // As with the operations push, the type is put before the payload's own keys, whose order
        // is kept.
        QCOMPARE(tarvex::test::jsonKeys(tv.framesOfType(QStringLiteral("timer_update")).first()),
            QStringList({ "type", "elapsed", "duration", "isPaused", "phase" }));
        f.server.stopWsServer();
        // The TV sees its connection end without having done anything itself.
        QVERIFY(tv.waitClosed());
        QCOMPARE(f.server.tvClientCount(), 0);
        // Port 0 is how a server that is not listening reports itself, so the port chosen at the
        // start must not linger.
        QCOMPARE(f.server.port(), quint16(0));
    }
};

TARVEX_TEST_MAIN(tst_WsServer)
#include "tst_ws_server.moc"
