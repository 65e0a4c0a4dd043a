/*
 * Tests the scan for controllers over loopback UDP, and its parser and registry on their own. In
 * the live tests a DiscoveryResponder on its own 127.0.0.x address answers the scanner's bursts,
 * and each accepted answer arrives as an onControllerFound signal. The parser tests hand over
 * datagrams directly. The registry takes the time as an argument, so its expiry is tested with
 * made-up times; the last test joins scanner and registry under a real clock.
 */
#include "tv/tv_discovery.h"

#include "platform/controller_discovery.h"
#include "platform/network_environment.h"
#include "tests/support/discovery_responder.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"
#include "tests/support/loopback_udp.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

#include "tests/support/test_runner.h"

using namespace tarvex::tv;
using tarvex::test::DiscoveryResponder;
using tarvex::test::waitUntil;

namespace
{

// The port carries a fraction so that a reader which rounds is caught: 11090.9 must be read as
// 11090, not 11091. The advertised address is free to differ from the address the answer is sent
// from.
QByteArray welcomeFrom(const char* advertised, const char* session = "s1")
{
    return QByteArray::fromStdString(tarvex::Json { { "TX_TV_WELCOME", true }, { "controllerName", "Hall A" },
        { "ip", advertised }, { "wsPort", 11090.9 }, { "sessionId", session },
        { "laneCount", 12 } }.dump());
}

// Fields other than the address and session keep their defaults, which lets welcomeDefaults
// compare a whole parsed controller against this one.
TvDiscoveredController controllerAt(const QString& ip, const QString& session = QStringLiteral("s1"))
{
    TvDiscoveredController controller;
    controller.ip = ip;
    controller.sessionId = session;
    return controller;
}

} // namespace

class tst_TvDiscovery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answersAreListedUnderTheirSource()
    {
        // The capture must exist before the scan starts, or the "Started scanning" line counted
        // below would be missed.
        tarvex::test::LogCapture log;
        DiscoveryResponder responder;
        QVERIFY(responder.listen(0, QStringLiteral("127.0.0.3")));
        responder.setReply(welcomeFrom("127.0.0.2"));
        TvDiscovery discovery(TvDiscoverySettings { responder.port(), 50 });
        QSignalSpy found(&discovery, &TvDiscovery::onControllerFound);
        discovery.startTvDiscovery();
        // Starting twice must act as starting once: one socket, one log line and, checked further
        // down, one timer.
        discovery.startTvDiscovery();
        QCOMPARE(discovery.findChildren<QUdpSocket*>().size(), 1);
        // Two answers need two bursts, so the gap check below has at least one pair to compare.
        QVERIFY(tarvex::test::waitForSignals(found, 2));
        const auto controller = found.first().first().value<TvDiscoveredController>();
        QCOMPARE(controller.ip, QStringLiteral("127.0.0.3"));
        QCOMPARE(controller.controllerName, QStringLiteral("Hall A"));
        QCOMPARE(controller.wsPort, 11090);
        QCOMPARE(controller.laneCount, 12);
        QVERIFY(log.contains(QStringLiteral(
            "[TV Discovery] Advertised IP 127.0.0.2 differs from response source 127.0.0.3 — using source")));
        QVERIFY(log.contains(QStringLiteral("[TV Discovery] Found Controller: Hall A at 127.0.0.3")));
        QCOMPARE(log.count(QStringLiteral("[TV Discovery] Started scanning for Controllers")), 1);
        // One burst per period: the second start added no timer.
        const qsizetype bursts = responder.received().size();
        QVERIFY(bursts >= 2);
        const QList<DiscoveryResponder::Received> got = responder.received();
        QCOMPARE(got.first().data, TvDiscovery::discoverDatagram());
        QCOMPARE(TvDiscovery::discoverDatagram(),
            QByteArray(R"({"TX_TV_DISCOVER":true,"name":"TV Display","version":"1.0.1"})"));
        for (qsizetype i = 1; i < got.size(); ++i) {
            // The period is 50 ms and 10 ms are allowed for timer jitter. A second timer started
            // right after the first would put datagrams almost on top of each other and fail here.
            QVERIFY(got.at(i).atMs - got.at(i - 1).atMs >= 40);
        }
        discovery.stopTvDiscovery();
        QVERIFY(!discovery.scanning());
        QVERIFY(log.contains(QStringLiteral("[TV Discovery] Stopped")));
    }

    void underLoopbackNothingLeaves127()
    {
        // The remaining checks mean something only while the process is held to loopback, so that
        // is established first.
        QVERIFY(tarvex::NetworkEnvironment::isLoopbackOnly());
        QCOMPARE(TvDiscovery::wantedDestinations().size(), 5);
        const QList<QHostAddress> targets = TvDiscovery().sendTargets();
        // An empty list would let the loop below pass without checking anything.
        QVERIFY(!targets.isEmpty());
        for (const QHostAddress& target : targets) {
            QVERIFY2(tarvex::test::isLoopbackHost(target.toString()), qPrintable(target.toString()));
        }
    }

    void badDatagramsReportNothing_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<bool>("parseError");
        QTest::newRow("not JSON") << QByteArray("TX_TV_WELCOME") << true;
        QTest::newRow("a list") << QByteArray(R"([{"TX_TV_WELCOME":true}])") << true;
        // The byte c3 opens a two-byte UTF-8 sequence and 28 cannot continue it, so the text is
        // invalid although its JSON structure is complete.
        QTest::newRow("bad UTF-8") << QByteArray("{\"TX_TV_WELCOME\":\"\xc3\x28\"}") << true;
        QTest::newRow("wrong-typed name") << QByteArray(R"({"TX_TV_WELCOME":1,"controllerName":5})") << true;
        // Well-formed JSON that lacks the welcome key is not an error: it is dropped without a log
        // line.
        QTest::newRow("another TV's discovery") << TvDiscovery::discoverDatagram() << false;
    }

    void badDatagramsReportNothing()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(bool, parseError);
        tarvex::test::LogCapture log;
        TvDiscovery discovery;
        QSignalSpy found(&discovery, &TvDiscovery::onControllerFound);
        discovery.parseTvWelcome(datagram, QHostAddress(QStringLiteral("127.0.0.4")));
        QCOMPARE(found.size(), 0);
        // Compared in both directions: a parse error must be logged, and a datagram that is merely
        // not a welcome must not log one.
        QCOMPARE(log.contains(QStringLiteral("[TV Discovery] Parse error: ")), parseError);
    }

    // A welcome's keys are read up to the bound; one of more, which any host could send, is refused
    // before it is built.
    void aWelcomeIsReadUpToItsMembersBound_data()
    {
        QTest::addColumn<int>("members");
        QTest::addColumn<bool>("read");
        QTest::newRow("at the bound") << int(tarvex::kControllerWelcomeMaxMembers) << true;
        QTest::newRow("one over") << int(tarvex::kControllerWelcomeMaxMembers) + 1 << false;
        // About 50 KB, within one datagram.
        QTest::newRow("five thousand keys") << 5000 << false;
    }
    void aWelcomeIsReadUpToItsMembersBound()
    {
        QFETCH(int, members);
        QFETCH(bool, read);
        // The text already holds two members, so the loop starts at 2 to make the total equal to
        // members. For 5 it adds k2, k3 and k4.
        QByteArray datagram = R"({"TX_TV_WELCOME":true,"controllerName":"Hall A")";
        for (int i = 2; i < members; ++i) {
            datagram += ",\"k" + QByteArray::number(i) + "\":0";
        }
        datagram += '}';
        bool refused = false;
        try {
            const auto controller = parseTvWelcomeDatagram(datagram, QStringLiteral("127.0.0.9"));
            QVERIFY(controller);
            QCOMPARE(controller->controllerName, QStringLiteral("Hall A"));
        } catch (const std::exception& e) {
            refused = true;
            // The message is compared so that a refusal for some other reason, such as malformed
            // text, does not pass as the bound at work.
            QCOMPARE(QString::fromUtf8(e.what()),
                QStringLiteral("an object of more than %1 members")
                    .arg(tarvex::kControllerWelcomeMaxMembers));
        }
        QCOMPARE(refused, !read);
    }

    void welcomeDefaults()
    {
        // The key's presence alone makes a welcome, even with a null value. The address then comes
        // from the source argument and the rest from defaults.
        const auto controller
            = parseTvWelcomeDatagram(R"({"TX_TV_WELCOME":null})", QStringLiteral("127.0.0.9"));
        QVERIFY(controller);
        QCOMPARE(*controller, controllerAt(QStringLiteral("127.0.0.9"), QString()));
        QCOMPARE(controller->controllerName, QStringLiteral("Range Controller"));
        QCOMPARE(controller->wsPort, 11090);
    }

    // upsert returns true for an address not in the list or one with a new session id; a repeat
    // returns false and only renews the time it was last heard. prune returns true when it removed
    // something.
    void registryKeepsOneEntryPerAddress()
    {
        DiscoveredControllerRegistry registry(8000);
        QVERIFY(registry.upsert(controllerAt(QStringLiteral("127.0.0.2")), 0));
        QVERIFY(registry.upsert(controllerAt(QStringLiteral("127.0.0.3")), 100));
        QVERIFY(!registry.upsert(controllerAt(QStringLiteral("127.0.0.2")), 5000));
        // A restarted controller at the same address counts as new.
        QVERIFY(registry.upsert(controllerAt(QStringLiteral("127.0.0.2"), QStringLiteral("s2")), 6000));
        QCOMPARE(registry.controllers().size(), 2);
        // The new session replaces the entry in its old place, so the address stays first.
        QCOMPARE(registry.controllers().first().sessionId, QStringLiteral("s2"));
        // Exactly 8 s is still heard; one millisecond more is not.
        QVERIFY(!registry.prune(8100));
        QVERIFY(registry.prune(8101));
        QCOMPARE(registry.controllers().size(), 1);
        QCOMPARE(registry.controllers().first().ip, QStringLiteral("127.0.0.2"));
        // Back after expiring: at the end.
        QVERIFY(registry.upsert(controllerAt(QStringLiteral("127.0.0.3")), 9000));
        QCOMPARE(registry.controllers().last().ip, QStringLiteral("127.0.0.3"));
        registry.clear();
        QVERIFY(registry.controllers().isEmpty());
    }

    void aSilentControllerLeavesTheListInTime()
    {
        DiscoveryResponder responder;
        QVERIFY(responder.listen(0, QStringLiteral("127.0.0.6")));
        responder.setReply(welcomeFrom("127.0.0.6"));
        // Scaled by 1/40: bursts every 50 ms, expiry 200 ms, a prune every 75 ms.
        TvDiscovery discovery(TvDiscoverySettings { responder.port(), 50 });
        DiscoveredControllerRegistry registry(200);
        QElapsedTimer clock;
        clock.start();
        qint64 lastHeard = -1;
        qint64 leftAt = -1;
        connect(
            &discovery, &TvDiscovery::onControllerFound, this, [&](const TvDiscoveredController& controller) {
                lastHeard = clock.elapsed();
                registry.upsert(controller, lastHeard);
            });
        QTimer prune;
        connect(&prune, &QTimer::timeout, this, [&] {
            // Only the first removal is timed; later ticks must not move leftAt.
            if (registry.prune(clock.elapsed()) && leftAt < 0) {
                leftAt = clock.elapsed();
            }
        });
        prune.start(75);
        discovery.startTvDiscovery();
        QVERIFY(waitUntil([&] { return registry.controllers().size() == 1; }));
        // Silence begins only after the controller has been listed, since otherwise there would be
        // nothing to expire. An answer still on its way updates lastHeard too, so the silence is
        // measured from the last one that arrived.
        responder.setReply(std::nullopt);
        QVERIFY(waitUntil([&] { return leftAt >= 0; }, 2000));
        const qint64 silentFor = leftAt - lastHeard;
        // Expiry needs more than 200 ms, the next prune tick can come up to 75 ms later, and 60 ms
        // are left for a slow machine: at most 335 ms in all.
        QVERIFY2(silentFor > 200 && silentFor <= 200 + 75 + 60, qPrintable(QString::number(silentFor)));
        discovery.stopTvDiscovery();
    }
};

TARVEX_TEST_MAIN(tst_TvDiscovery)
#include "tst_tv_discovery.moc"
