#include "range/display_link/outgoing_text.h"
#include "range/display_link/ws_server.h"
#include "tests/support/event_loop.h"
#include "tests/support/tv_test_client.h"

#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

#include <memory>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using tarvex::Json;
using tarvex::test::TvTestClient;
using tarvex::test::waitUntil;

namespace
{

// Text of `length` characters, non-ASCII among them, so that its UTF-8 is longer than it is and a
// frame boundary may fall inside a character.
QString textWithAccents(int length)
{
    static const QString pattern = QStringLiteral("Schütze Lane 7 – 10.9 ✓ ");
    QString text;
    text.reserve(length);
    while (text.size() < length) {
        text += pattern;
    }
    text.truncate(length);
    return text;
}

// A raw connection that has done the opening handshake with `server` and reads the bytes after it.
class RawWebSocketPeer
{
public:
    bool open(quint16 port)
    {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        if (!m_socket.waitForConnected(5000)) {
            return false;
        }
        m_socket.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                       "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        if (!waitUntil([&] { return take().contains("\r\n\r\n"); }) || !m_bytes.startsWith("HTTP/1.1 101")) {
            return false;
        }
        m_bytes.remove(0, m_bytes.indexOf("\r\n\r\n") + 4);
        return true;
    }

    QByteArray read(qsizetype count)
    {
        waitUntil([&] { return take().size() >= count; }, 10000);
        return std::exchange(m_bytes, {});
    }

private:
    const QByteArray& take()
    {
        m_bytes += m_socket.readAll();
        return m_bytes;
    }

    QTcpSocket m_socket;
    QByteArray m_bytes;
};

WsServerSettings ownLoopbackSettings()
{
    WsServerSettings settings;
    settings.bindAddress = QHostAddress::LocalHost;
    settings.port = 0;
    settings.discoveryPort = 0;
    return settings;
}

} // namespace

class tst_OutgoingText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The frames written once for every screen are, byte for byte, those Qt's own server socket
    // writes for the same text at the same outgoing frame size: every length form, a message over
    // several frames (a character split between two of them) and the empty message.
    void framesAreTheBytesAServerWebSocketWrites_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("frameSize");
        QTest::newRow("empty") << 0 << 512;
        QTest::newRow("7-bit length") << 100 << 512;
        QTest::newRow("16-bit length") << 300 << 4096;
        QTest::newRow("several frames") << 2500 << 1000;
        QTest::newRow("exactly two frames") << 1000 << 500;
        QTest::newRow("64-bit length") << 70000 << (1 << 20);
    }

    void framesAreTheBytesAServerWebSocketWrites()
    {
        QFETCH(int, length);
        QFETCH(int, frameSize);
        const QString text = length == 1000 ? QString(1000, QLatin1Char('a')) : textWithAccents(length);
        QWebSocketServer server(QStringLiteral("reference"), QWebSocketServer::NonSecureMode);
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        RawWebSocketPeer peer;
        QVERIFY(peer.open(server.serverPort()));
        QVERIFY(waitUntil([&] { return server.hasPendingConnections(); }));
        std::unique_ptr<QWebSocket> socket(server.nextPendingConnection());
        socket->setOutgoingFrameSize(static_cast<quint64>(frameSize));
        socket->sendTextMessage(text);
        socket->flush();
        const QByteArray expected = OutgoingText(text).frames(static_cast<quint64>(frameSize));
        const QByteArray written = peer.read(expected.size());
        QCOMPARE(written.size(), expected.size());
        QVERIFY(written == expected);
        QCOMPARE(OutgoingText(text).toString(), text);
    }

    // One encoding sent to several screens, between messages each socket encodes itself: every
    // screen reads each message whole, in the order it was sent, a message of several frames
    // included.
    void oneEncodingReachesEveryScreenInOrderAmongTheOthers()
    {
        WsServer server(ownLoopbackSettings());
        server.startWsServer();
        std::vector<std::unique_ptr<TvTestClient>> tvs;
        QList<QStringList> texts(3);
        for (int i = 0; i < 3; ++i) {
            auto tv = std::make_unique<TvTestClient>(QStringLiteral("tv-%1").arg(i));
            QVERIFY(tv->open(server.port()));
            tv->hello();
            QVERIFY(tv->waitForType(QStringLiteral("role_assigned")) >= 0);
            QObject::connect(&tv->socket(), &QWebSocket::textMessageReceived, &tv->socket(),
                [&texts, i](const QString& text) { texts[i].append(text); });
            tvs.push_back(std::move(tv));
        }
        QCOMPARE(server.tvClientCount(), 3);
        // Larger than a socket's outgoing frame, so it leaves as several.
        const QString large = QStringLiteral("{\"type\":\"large\",\"text\":\"%1\"}")
                                  .arg(textWithAccents(static_cast<int>(tvs.front()->socket().outgoingFrameSize()) + 4321));
        const OutgoingText shared(large);
        const QStringList sent { QStringLiteral("{\"type\":\"before\"}"), large, QStringLiteral("{\"type\":\"after\"}"),
            QStringLiteral("{\"type\":\"small\",\"name\":\"Müller\"}") };
        const OutgoingText small(sent[3]);
        for (const tarvex::range::TvClientPtr& tv : server.tvClients()) {
            WsServer::sendText(tv->socket, sent[0]);
            server.sendText(tv->socket, shared);
            WsServer::sendText(tv->socket, sent[2]);
            server.sendText(tv->socket, small);
        }
        for (int i = 0; i < 3; ++i) {
            QVERIFY(waitUntil([&] { return texts[i].size() >= sent.size(); }, 10000));
            QCOMPARE(texts[i], sent);
        }
    }

    // A socket closing, or one that never was a WebSocket's own connection, is written nothing and
    // nothing fails.
    void aClosedOrNullSocketIsWrittenNothing()
    {
        WsServer server(ownLoopbackSettings());
        server.startWsServer();
        server.sendText(nullptr, OutgoingText(QStringLiteral("{}")));
        TvTestClient tv(QStringLiteral("tv-closing"));
        QVERIFY(tv.open(server.port()));
        tv.hello();
        QVERIFY(tv.waitForType(QStringLiteral("role_assigned")) >= 0);
        QWebSocket* socket = server.tvClients().front()->socket;
        socket->close();
        server.sendText(socket, OutgoingText(QStringLiteral("{\"type\":\"late\"}")));
        QVERIFY(tv.waitClosed());
        QCOMPARE(tv.countOfType(QStringLiteral("late")), 0);
    }
};

TARVEX_TEST_MAIN(tst_OutgoingText)
#include "tst_outgoing_text.moc"
