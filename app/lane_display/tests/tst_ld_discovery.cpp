/*
 * Runs controller discovery against a scripted UDP responder on loopback addresses and checks what
 * it reports, logs and sends. A test starts the responder first, builds settings from the port it
 * got, and attaches the spy or log capture for replies before start(), so nothing early is lost.
 * Replies arrive through the event loop, so tests wait on signals or on the responder's list of
 * received requests. Where silence is expected, they spin the loop briefly before checking that
 * nothing came.
 */
#include "lane_display/ld_discovery.h"
#include "platform/network_environment.h"
#include "tests/support/discovery_responder.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"

#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

#include "tests/support/test_runner.h"

using tarvex::NetworkEnvironment;
using tarvex::lane_display::LdDiscoveredController;
using tarvex::lane_display::LdDiscovery;
using tarvex::lane_display::LdDiscoverySettings;
using tarvex::test::DiscoveryResponder;
using tarvex::test::LogCapture;
using tarvex::test::waitUntil;

namespace
{

// Only the port and interval are set; other settings keep their defaults. Tests pass 60 or 120 ms
// to see several requests quickly, or an hour to see just the first.
LdDiscoverySettings discoveryTo(quint16 port, int intervalMs = 2000)
{
    LdDiscoverySettings settings;
    settings.port = port;
    settings.intervalMs = intervalMs;
    return settings;
}

// Each spy entry is the argument list of one emission, so argument 0 is the controller, and the
// result keeps the order of emission.
QList<LdDiscoveredController> foundIn(const QSignalSpy& spy)
{
    QList<LdDiscoveredController> found;
    for (const QList<QVariant>& call : spy) {
        found.append(call.at(0).value<LdDiscoveredController>());
    }
    return found;
}

} // namespace

class tst_LdDiscovery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QSignalSpy stores arguments as QVariant, so the type has to be registered before the first
    // spy is built.
    void initTestCase() { qRegisterMetaType<LdDiscoveredController>(); }

    // Both rows are answered from 127.0.0.5. In the first, the port 12090 comes from the reply but
    // the host from the datagram's source, not from the advertised 10.9.9.9. The second sends only
    // an ip and shows the fallbacks: a stock name, port 11090 and 0 lanes. An empty "differs"
    // means that no mismatch may be logged.
    void aReplyIsListedAtItsSourceAddress_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("laneCount");
        QTest::addColumn<QString>("differs");
        QTest::newRow("another ip advertised") << QByteArray(
            R"({"TX_LD_WELCOME":true,"ip":"10.9.9.9","controllerName":"Hall B","wsPort":12090,"sessionId":"S","hostName":"h","activity":"Match","laneCount":12})")
                                               << QStringLiteral("Hall B")
                                               << QStringLiteral("ws://127.0.0.5:12090") << 12
                                               << QStringLiteral(
                                                      "[LD Discovery] Advertised IP 10.9.9.9 differs from "
                                                      "response source 127.0.0.5 — using source");
        QTest::newRow("its own ip, defaults")
            << QByteArray(R"({"TX_LD_WELCOME":true,"ip":"127.0.0.5"})") << QStringLiteral("Range Controller")
            << QStringLiteral("ws://127.0.0.5:11090") << 0 << QString();
    }
    void aReplyIsListedAtItsSourceAddress()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(int, laneCount);
        QFETCH(QString, differs);
        DiscoveryResponder responder;
        // The fixed source address is what the expected addresses are built on. The port is known
        // only after listening, so the settings below must be made after this call.
        QVERIFY(responder.listen(0, QStringLiteral("127.0.0.5")));
        responder.setReply(reply);
        LdDiscovery discovery(discoveryTo(responder.port()));
        QSignalSpy found(&discovery, &LdDiscovery::controllerFound);
        LogCapture log;
        discovery.start();
        QVERIFY(discovery.scanning());
        QVERIFY(tarvex::test::waitForSignals(found));
        const LdDiscoveredController controller = foundIn(found).first();
        QCOMPARE(controller.controllerName, name);
        QCOMPARE(controller.ip, QStringLiteral("127.0.0.5"));
        QCOMPARE(controller.address(), address);
        QCOMPARE(controller.laneCount, laneCount);
        QVERIFY(log.contains(QStringLiteral("[LD Discovery] Started scanning for Controllers")));
        QVERIFY(log.contains(QStringLiteral("[LD Discovery] Found Controller: %1 at 127.0.0.5").arg(name)));
        // The warning must appear exactly once for a mismatch and not at all when the advertised
        // address equals the source.
        QCOMPARE(log.count(QStringLiteral("differs from response source")), differs.isEmpty() ? 0 : 1);
        if (!differs.isEmpty()) {
            QVERIFY(log.contains(differs));
        }
        // The count is read right after close() without running the event loop, so finished must
        // be emitted before close() returns.
        QSignalSpy finished(&discovery, &LdDiscovery::finished);
        discovery.close();
        QCOMPARE(finished.size(), 1);
        QVERIFY(log.contains(QStringLiteral("[LD Discovery] Stopped")));
    }

    void onlyAWaitingDatagramIsRead()
    {
        DiscoveryResponder responder;
        QVERIFY(responder.listen(0, QStringLiteral("127.0.0.5")));
        responder.setReply(std::nullopt);
        // With an interval of one hour, only the request sent by start() can fall within the test,
        // which the counts of 1 below depend on.
        LdDiscovery discovery(discoveryTo(responder.port(), 3600000));
        QSignalSpy found(&discovery, &LdDiscovery::controllerFound);
        discovery.start();
        // The socket is reached as a QObject child, so this test relies on the discovery object
        // being an ancestor of its socket.
        auto* socket = discovery.findChild<QUdpSocket*>();
        QVERIFY(socket);
        QVERIFY(!socket->hasPendingDatagrams());
        // A read event without a datagram, and the socket's write and closed events.
        Q_EMIT socket->readyRead();
        Q_EMIT socket->bytesWritten(12);
        Q_EMIT socket->disconnected();
        tarvex::test::spinFor(50);
        QCOMPARE(found.size(), 0);
        QVERIFY(discovery.scanning());
        // A tick without a socket sends nothing.
        QVERIFY(waitUntil([&] { return responder.received().size() == 1; }));
        // The first request has already been waited for, so a direct sendDiscover() after stop(),
        // in place of a late timer tick, would show up as a second one.
        discovery.stop();
        discovery.sendDiscover();
        tarvex::test::spinFor(50);
        QCOMPARE(responder.received().size(), 1);
    }

    void underLoopbackEveryRequestGoesToTheLoopbackBroadcastOnly()
    {
        QVERIFY(NetworkEnvironment::isLoopbackOnly());
        const LdDiscoverySettings real;
        QCOMPARE(real.port, quint16(11091));
        QCOMPARE(real.intervalMs, 2000);
        QStringList wanted;
        for (const QHostAddress& address : real.wantedDestinations()) {
            wanted.append(address.toString());
        }
        QCOMPARE(wanted,
            QStringList({ "255.255.255.255", "192.168.109.255", "192.168.1.255", "192.168.0.255",
                "10.109.109.255" }));

        DiscoveryResponder responder;
        QVERIFY(responder.listen());
        LdDiscovery discovery(discoveryTo(responder.port(), 120));
        discovery.start();
        // The first request goes out at start, so four need about three intervals, or 360 ms; the
        // 5000 ms limit leaves room for a slow machine.
        QVERIFY(waitUntil([&] { return responder.received().size() >= 4; }, 5000));
        discovery.stop();
        const auto received = responder.received();
        for (qsizetype i = 0; i < received.size(); ++i) {
            QCOMPARE(received.at(i).data, LdDiscovery::discoverDatagram());
            QCOMPARE(received.at(i).destination.toString(), QStringLiteral("127.255.255.255"));
            if (i > 0) {
                // The bound is 20 ms under the 120 ms interval to allow for timer jitter. It also
                // proves one datagram per round: a second send in the same round would arrive with
                // a gap near 0.
                QVERIFY2(received.at(i).atMs - received.at(i - 1).atMs >= 100,
                    qPrintable(QString::number(received.at(i).atMs - received.at(i - 1).atMs)));
            }
        }
        QCOMPARE(QString::fromUtf8(LdDiscovery::discoverDatagram()),
            QStringLiteral(R"({"TX_LD_DISCOVER":true,"name":"Lane Display","version":"1.0.1"})"));
    }

    // The first three rows must log a parse error, including a well-formed welcome whose wsPort is
    // a string. The last row is valid JSON without the welcome key and must be dropped without
    // one.
    void aDatagramThatIsNotAWelcome_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<bool>("parseError");
        QTest::newRow("not JSON") << QByteArray("hello controller") << true;
        QTest::newRow("not UTF-8") << QByteArray("{\"TX_LD_WELCOME\":\"\xff\xfe\"}") << true;
        QTest::newRow("a port of the wrong type")
            << QByteArray(R"({"TX_LD_WELCOME":true,"wsPort":"x"})") << true;
        QTest::newRow("no welcome key: ignored") << QByteArray(R"({"TX_TV_WELCOME":true})") << false;
    }
    void aDatagramThatIsNotAWelcome()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(bool, parseError);
        DiscoveryResponder responder;
        QVERIFY(responder.listen(0, QStringLiteral("127.0.0.6")));
        responder.setReply(datagram);
        LdDiscovery discovery(discoveryTo(responder.port(), 60));
        QSignalSpy found(&discovery, &LdDiscovery::controllerFound);
        LogCapture log;
        discovery.start();
        // Waiting for a third request also shows that a bad datagram does not end the scan. The
        // short spin afterwards gives the latest reply time to be read.
        QVERIFY(waitUntil([&] { return responder.received().size() >= 3; }));
        tarvex::test::spinFor(40);
        QVERIFY(found.isEmpty());
        // Only the presence of the error is compared, since the number of replies handled depends
        // on timing.
        QCOMPARE(log.count(QStringLiteral("[LD Discovery] Parse error: ")) > 0, parseError);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after it.
TARVEX_TEST_GUILESS_MAIN(tst_LdDiscovery)
#include "tst_ld_discovery.moc"
