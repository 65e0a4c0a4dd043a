#include "connection_storm.h"
#include "display_link_fixture.h"
#include "platform/descriptor_limit.h"
#include "range/display_link/connection_admission.h"
#include "range/display_link/display_link_listener.h"
#include "storm_process.h"
#include "tests/support/event_loop.h"
#include "tests/support/lane_tablet_client.h"
#include "tests/support/log_capture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QObject>
#include <QTcpSocket>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::test::LaneTabletClient;
using tarvex::test::waitUntil;

Q_DECLARE_METATYPE(ConnectionStorm::Mode)

namespace
{

// The storm's addresses: eight of the test's own loopback, none of them the tablets'.
QStringList stormAddresses()
{
    QStringList addresses;
    for (int host = 2; host <= 9; ++host) {
        addresses.append(QStringLiteral("127.0.0.%1").arg(host));
    }
    return addresses;
}

// Connections opened at once from the storm's addresses, as plain sockets whose handshakes the
// system completes on its own: nothing of this process's event loop runs while they are opened or
// waited for, as when a storm arrives while the controller is busy.
class SocketBurst
{
public:
    SocketBurst(quint16 port, int count)
    {
        const QStringList from = stormAddresses();
        for (int i = 0; i < count; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (fd < 0) {
                continue;
            }
            m_fds.push_back(fd);
            sockaddr_in local {};
            local.sin_family = AF_INET;
            inet_pton(AF_INET, qPrintable(from[i % from.size()]), &local.sin_addr);
            ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local);
            sockaddr_in server {};
            server.sin_family = AF_INET;
            server.sin_port = htons(port);
            server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            ::connect(fd, reinterpret_cast<const sockaddr*>(&server), sizeof server);
        }
    }
    ~SocketBurst()
    {
        for (const int fd : m_fds) {
            ::close(fd);
        }
    }
    SocketBurst(const SocketBurst&) = delete;
    SocketBurst& operator=(const SocketBurst&) = delete;

    int size() const { return static_cast<int>(m_fds.size()); }

    // How many are established within the wait, polled without the event loop. One whose opening
    // packet the system dropped stays unanswered until it is sent again, a second later at least.
    int established(int waitMs) const
    {
        QElapsedTimer clock;
        clock.start();
        int done = 0;
        while (true) {
            std::vector<pollfd> polled;
            for (const int fd : m_fds) {
                polled.push_back(pollfd { fd, POLLOUT, 0 });
            }
            ::poll(polled.data(), polled.size(), 50);
            done = 0;
            for (const pollfd& each : polled) {
                int error = -1;
                socklen_t length = sizeof error;
                if ((each.revents & POLLOUT) != 0
                    && ::getsockopt(each.fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) {
                    ++done;
                }
            }
            if (done == size() || clock.elapsed() >= waitMs) {
                return done;
            }
        }
    }

private:
    std::vector<int> m_fds;
};

int openDescriptors()
{
    return static_cast<int>(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::System).size());
}

// A real tablet of lane 1 coming in: the milliseconds from its first byte to its lane's snapshot,
// or -1 when the snapshot did not come within the wait.
qint64 probeTablet(quint16 port, const QString& tabletId, int waitMs)
{
    QElapsedTimer clock;
    clock.start();
    LaneTabletClient tablet(1, tabletId);
    if (!tablet.open(port, QStringLiteral("127.0.0.1"), waitMs)) {
        return -1;
    }
    tablet.hello(0);
    const int left = static_cast<int>(std::max<qint64>(1, waitMs - clock.elapsed()));
    if (tablet.waitForType(QStringLiteral("lane_snapshot"), left) < 0) {
        return -1;
    }
    return clock.elapsed();
}

} // namespace

class TestDisplayLinkStorm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // As the application does at its start; the storm client inherits it.
        tarvex::raiseDescriptorLimit();
    }

    void limitsComeFromTheDescriptorLimit_data()
    {
        QTest::addColumn<long>("descriptors");
        QTest::addColumn<int>("kept");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("perAddress");
        QTest::newRow("no limit known") << -1L << 914 << 1024 << 512;
        QTest::newRow("a hard limit of 1,024") << 1024L << 914 << 110 << 55;
        QTest::newRow("below what is kept") << 512L << 914 << 16 << 8;
        QTest::newRow("the usual hard limit") << 524288L << 914 << 1024 << 512;
        QTest::newRow("just above the default") << 2000L << 914 << 1024 << 512;
        QTest::newRow("between") << 1500L << 914 << 586 << 293;
    }
    void limitsComeFromTheDescriptorLimit()
    {
        QFETCH(long, descriptors);
        QFETCH(int, kept);
        QFETCH(int, total);
        QFETCH(int, perAddress);
        const AdmissionLimits limits = admissionLimitsFor(descriptors, kept);
        QCOMPARE(limits.total, total);
        QCOMPARE(limits.perAddress, perAddress);
        QVERIFY(descriptors < 0 || limits.total <= std::max(16L, descriptors - kept));
    }

    // The busiest address gives way with its oldest connection; counts follow every release.
    void theBusiestAddressGivesWayWithItsOldest()
    {
        ConnectionAdmission admission(AdmissionLimits { 5, 4 });
        QObject a1, a2, a3, b1, c1, c2;
        admission.add(&a1, QStringLiteral("a"), ConnectionAdmission::Phase::head, 1);
        admission.add(&a2, QStringLiteral("a"), ConnectionAdmission::Phase::page, 2);
        admission.add(&b1, QStringLiteral("b"), ConnectionAdmission::Phase::head, 3);
        admission.add(&a3, QStringLiteral("a"), ConnectionAdmission::Phase::hello, 4);
        admission.add(&c1, QStringLiteral("c"), ConnectionAdmission::Phase::head, 5);
        QCOMPARE(admission.count(), 5);
        QCOMPARE(admission.countOf(QStringLiteral("a")), 3);
        ConnectionAdmission::Verdict verdict = admission.judge(QStringLiteral("c"));
        QVERIFY(verdict.admitted);
        QCOMPARE(verdict.givesWay, &a1);
        // The busiest itself is refused at the total.
        QVERIFY(!admission.judge(QStringLiteral("a")).admitted);
        admission.release(&a1);
        admission.add(&c2, QStringLiteral("c"), ConnectionAdmission::Phase::head, 6);
        // a and c hold two each, b one: b takes the oldest of one of them.
        verdict = admission.judge(QStringLiteral("b"));
        QVERIFY(verdict.admitted);
        QVERIFY(verdict.givesWay == &a2 || verdict.givesWay == &c1);
        // c would hold three: no one holds more, refused.
        QVERIFY(!admission.judge(QStringLiteral("c")).admitted);
        admission.rekey(&a3, &a1);
        QVERIFY(admission.contains(&a1) && !admission.contains(&a3));
        QVERIFY(admission.idleSince(ConnectionAdmission::Phase::hello, 4) == std::vector<QObject*> { &a1 });
        admission.touch(&b1, 10);
        const std::vector<QObject*> idle { &c1, &c2 };
        QVERIFY(admission.idleSince(ConnectionAdmission::Phase::head, 9) == idle);
        for (QObject* each : admission.all()) {
            admission.release(each);
        }
        QCOMPARE(admission.count(), 0);
        QCOMPARE(admission.judge(QStringLiteral("a")).own, 0);
        // The per-address cap holds below the total.
        ConnectionAdmission tight(AdmissionLimits { 10, 1 });
        tight.add(&a1, QStringLiteral("a"), ConnectionAdmission::Phase::head, 1);
        QVERIFY(!tight.judge(QStringLiteral("a")).admitted);
        QVERIFY(tight.judge(QStringLiteral("b")).admitted);
    }

    // Eight addresses each hold their connections open and reopen every one that closes; a real
    // tablet every 2 s gets its lane's snapshot within 2 s, during the storm and right after it. The
    // storm runs in a process of its own: in this one, it took twice the controller's own time on
    // the one thread both shared, and a starved process missed the 2 s for the client's sake.
    void tabletsAreServedThroughAStorm_data()
    {
        QTest::addColumn<ConnectionStorm::Mode>("mode");
        QTest::newRow("idle") << ConnectionStorm::Mode::idle;
        QTest::newRow("partial head") << ConnectionStorm::Mode::partialHead;
        QTest::newRow("silent WebSocket") << ConnectionStorm::Mode::silentWebSocket;
        QTest::newRow("keep-alive head") << ConnectionStorm::Mode::keepAliveHead;
        QTest::newRow("lane hellos") << ConnectionStorm::Mode::laneHellos;
        QTest::newRow("TV hellos") << ConnectionStorm::Mode::tvHellos;
    }
    void tabletsAreServedThroughAStorm()
    {
        QFETCH(ConnectionStorm::Mode, mode);
        tarvex::test::LogCapture log;
        WsServerSettings settings = displayLinkSettings();
        // Below the storm's connections, so that it is refused and given way to all along.
        settings.maxPendingConnections = 96;
        settings.maxPendingPerAddress = 48;
        DisplayLinkFixture f(fastControllerTiming(), settings);
        QVERIFY(f.startLanes(1));
        const int before = openDescriptors();
        StormProcess storm(f.port(), stormAddresses(), 24, mode);
        QVERIFY(storm.start());
        QElapsedTimer clock;
        clock.start();
        int most = 0;
        const auto watch = [&] {
            const WsServer& server = f.link->server();
            most = std::max(most, server.unregisteredCount());
            return server.unregisteredCount() <= 96 && f.link->registry()->count() <= 150
                && server.tvClientCount() <= server.settings().maxTvs;
        };
        int probe = 0;
        for (const qint64 at : { 500, 2500 }) {
            QVERIFY(waitUntil([&] { return !watch() || clock.elapsed() >= at; }, 5000));
            QVERIFY2(watch(),
                qPrintable(QStringLiteral("%1 unregistered").arg(f.link->server().unregisteredCount())));
            const qint64 took = probeTablet(f.port(), QStringLiteral("probe-%1").arg(++probe), 2000);
            QVERIFY2(
                took >= 0, qPrintable(QStringLiteral("probe %1 not served during the storm").arg(probe)));
        }
        QVERIFY(waitUntil([&] { return !watch() || clock.elapsed() >= 3000; }, 5000));
        QVERIFY(watch());
        const int opened = storm.opened();
        storm.stop();
        const qint64 after = probeTablet(f.port(), QStringLiteral("probe-after"), 2000);
        QVERIFY2(after >= 0, "the probe right after the storm was not served");
        // Nothing of the storm is held once it has gone.
        QVERIFY2(waitUntil([&] { return f.link->server().unregisteredCount() == 0; }, 5000),
            qPrintable(QString::number(f.link->server().unregisteredCount())));
        QVERIFY(waitUntil([&] { return f.link->server().tvClientCount() == 0; }, 5000));
        QVERIFY(waitUntil([&] { return openDescriptors() <= before + 8; }, 5000));
        qInfo("%d connections opened, at most %d held without registering", opened, most);
    }

    // One turn of the event loop takes at most a turn's worth of the queue, whatever waits in it; a
    // refused peer is closed on its descriptor (no socket is made of it) and an admitted one is a
    // socket no one but the taker owns.
    void theListenerTakesATurnsWorthAndRefusesOnTheDescriptor()
    {
        QList<QTcpSocket*> taken;
        DisplayLinkListener listener(
            4, [](const QString& address) { return address != QLatin1String("127.0.0.2"); },
            [&](QTcpSocket* socket, const QString&) { taken.append(socket); });
        QVERIFY(listener.listenOn(QHostAddress::LocalHost, 0, 128));
        constexpr int kBurst = 40;
        SocketBurst burst(listener.serverPort(), kBurst);
        QCOMPARE(burst.established(5000), kBurst);
        QCoreApplication::processEvents();
        QCOMPARE(listener.mostInOneTurn(), 4);
        QCOMPARE(listener.refusedCount() + listener.wrappedCount(), qint64(4));
        QVERIFY(waitUntil([&] { return listener.refusedCount() + listener.wrappedCount() == kBurst; }));
        QCOMPARE(listener.mostInOneTurn(), 4);
        // One in eight of the burst comes from the refused address.
        QCOMPARE(listener.refusedCount(), qint64(kBurst / 8));
        QCOMPARE(taken.size(), kBurst - kBurst / 8);
        for (QTcpSocket* socket : std::as_const(taken)) {
            QVERIFY(socket->parent() == nullptr);
            QCOMPARE(socket->state(), QAbstractSocket::ConnectedState);
            QVERIFY(socket->peerAddress() != QHostAddress(QStringLiteral("127.0.0.2")));
        }
        QCOMPARE(listener.findChildren<QTcpSocket*>().size(), 0);
        qDeleteAll(taken);
        listener.closeListener();
        QVERIFY(!listener.isListening());
    }

    // Three storm processes from the eight addresses, every way of misbehaving at once: the accept
    // loop takes a turn's worth at a time, so the tablets it let in are read between its turns, and
    // a refused or evicted connection leaves no socket behind.
    void tabletsAreServedThroughAStormOfSeveralProcesses_data()
    {
        QTest::addColumn<QList<int>>("modes");
        const auto mode = [](ConnectionStorm::Mode each) { return static_cast<int>(each); };
        QTest::newRow("idle, partial head, silent WebSocket")
            << QList<int> { mode(ConnectionStorm::Mode::idle), mode(ConnectionStorm::Mode::partialHead),
                   mode(ConnectionStorm::Mode::silentWebSocket) };
        QTest::newRow("keep-alive head, lane hellos, TV hellos")
            << QList<int> { mode(ConnectionStorm::Mode::keepAliveHead),
                   mode(ConnectionStorm::Mode::laneHellos), mode(ConnectionStorm::Mode::tvHellos) };
        QTest::newRow("three idle storms") << QList<int> { mode(ConnectionStorm::Mode::idle),
            mode(ConnectionStorm::Mode::idle), mode(ConnectionStorm::Mode::idle) };
    }
    void tabletsAreServedThroughAStormOfSeveralProcesses()
    {
        QFETCH(QList<int>, modes);
        tarvex::test::LogCapture log;
        WsServerSettings settings = displayLinkSettings();
        settings.maxPendingConnections = 96;
        settings.maxPendingPerAddress = 48;
        DisplayLinkFixture f(fastControllerTiming(), settings);
        QVERIFY(f.startLanes(1));
        const QStringList addresses = stormAddresses();
        std::vector<std::unique_ptr<StormProcess>> storms;
        for (int i = 0; i < modes.size(); ++i) {
            // Each process from its own share of the addresses, the last from the rest.
            const QStringList from = addresses.mid(i * 3, 3 + (i == modes.size() - 1 ? 3 : 0));
            storms.push_back(std::make_unique<StormProcess>(
                f.port(), from, 24, static_cast<ConnectionStorm::Mode>(modes.at(i))));
        }
        for (const std::unique_ptr<StormProcess>& storm : storms) {
            QVERIFY(storm->start());
        }
        const DisplayLinkListener* listener = f.link->server().listener();
        QVERIFY(listener != nullptr);
        QElapsedTimer clock;
        clock.start();
        int probe = 0;
        for (const qint64 at : { 500, 1500, 2500 }) {
            QVERIFY(waitUntil([&] { return clock.elapsed() >= at; }, 5000));
            QVERIFY2(f.link->server().unregisteredCount() <= 96,
                qPrintable(QStringLiteral("%1 unregistered").arg(f.link->server().unregisteredCount())));
            const qint64 took = probeTablet(f.port(), QStringLiteral("several-%1").arg(++probe), 2000);
            QVERIFY2(
                took >= 0, qPrintable(QStringLiteral("probe %1 not served during the storm").arg(probe)));
        }
        int opened = 0;
        for (const std::unique_ptr<StormProcess>& storm : storms) {
            opened += storm->opened();
        }
        QVERIFY(listener->mostInOneTurn() <= settings.acceptsPerTurn);
        // Far more came than were held: those past the caps were refused at the door.
        QVERIFY2(listener->refusedCount() > 0
                || modes.contains(static_cast<int>(ConnectionStorm::Mode::laneHellos)),
            qPrintable(QStringLiteral("%1 opened, none refused").arg(opened)));
        // No connection of the storm is the server's child: each is freed when it ends, not with the server.
        QCOMPARE(f.link->server().findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly).size(), 0);
        for (const std::unique_ptr<StormProcess>& storm : storms) {
            storm->stop();
        }
        QVERIFY2(probeTablet(f.port(), QStringLiteral("several-after"), 2000) >= 0,
            "the probe right after the storm was not served");
        QVERIFY(waitUntil([&] { return f.link->server().unregisteredCount() == 0; }, 5000));
        qInfo(
            "%d connections opened by %d processes: %lld refused at the door, %lld made sockets, at most %d "
            "taken in one turn",
            opened, int(storms.size()), static_cast<long long>(listener->refusedCount()),
            static_cast<long long>(listener->wrappedCount()), listener->mostInOneTurn());
    }

    // A device inventing tablets takes every free place, but a tablet of another address still gets
    // one; tablets of distinct addresses are refused at 150 as before.
    void aFullRegistryMakesRoomForAnotherAddress()
    {
        WsServerSettings settings = displayLinkSettings();
        settings.maxLaneDisplays = 4;
        DisplayLinkFixture f(fastControllerTiming(), settings);
        QVERIFY(f.startLanes(1));
        StormProcess storm(f.port(), { QStringLiteral("127.0.0.2") }, 6, ConnectionStorm::Mode::laneHellos);
        QVERIFY(storm.start());
        QVERIFY(waitUntil([&] { return f.link->registry()->count() == 4 && storm.opened() > 12; }, 5000));
        QVERIFY(probeTablet(f.port(), QStringLiteral("real"), 2000) >= 0);
        storm.stop();
    }

    void tvsAreBoundedPerAddress()
    {
        tarvex::test::LogCapture log;
        WsServerSettings settings = displayLinkSettings();
        settings.maxTvsPerAddress = 3;
        settings.maxTvs = 5;
        DisplayLinkFixture f(fastControllerTiming(), settings);
        StormProcess first(f.port(), { QStringLiteral("127.0.0.2") }, 6, ConnectionStorm::Mode::tvHellos);
        QVERIFY(first.start());
        QVERIFY(
            waitUntil([&] { return f.link->server().tvClientCount() == 3 && first.opened() > 12; }, 5000));
        QVERIFY(
            log.count(QStringLiteral("3 TVs from 127.0.0.2 already, the most one address may register")) > 0);
        StormProcess second(f.port(), { QStringLiteral("127.0.0.3") }, 6, ConnectionStorm::Mode::tvHellos);
        QVERIFY(second.start());
        QVERIFY(
            waitUntil([&] { return f.link->server().tvClientCount() == 5 && second.opened() > 12; }, 5000));
        QVERIFY(log.count(QStringLiteral("5 TVs registered already, the most the controller serves")) > 0);
        tarvex::test::spinFor(200);
        QCOMPARE(f.link->server().tvClientCount(), 5);
    }

    // A burst that comes while the controller's event loop is busy waits in the system's queue: none
    // of it is dropped at the door, where a tablet among it would be sent back for a second or more.
    void aBurstWaitsInTheQueueWhileTheControllerIsBusy()
    {
        DisplayLinkFixture f(fastControllerTiming(), displayLinkSettings());
        QVERIFY(f.startLanes(1));
        // Six times Qt's default queue, and within what the controller holds without a hello.
        constexpr int kBurst = 300;
        SocketBurst burst(f.port(), kBurst);
        QCOMPARE(burst.size(), kBurst);
        QCOMPARE(burst.established(5000), kBurst);
        // Taken and held as they are, and a tablet behind them is served.
        QVERIFY(waitUntil([&] { return f.link->server().unregisteredCount() == kBurst; }, 5000));
        const qint64 took = probeTablet(f.port(), QStringLiteral("behind-the-burst"), 2000);
        QVERIFY2(took >= 0, "the tablet behind the burst was not served");
    }

    // A controller started under a hard limit of 1,024 descriptors, as a system may give it: the caps
    // come from that limit, the storm is refused within it and the tablets are still served. The
    // storm's ends are its client's; what is counted is the controller's process, the probes' ends
    // and the burst's included. Last of the functions: a lowered hard limit cannot be raised again.
    void tabletsAreServedUnderAHardLimitOf1024_data() { tabletsAreServedThroughAStorm_data(); }
    void tabletsAreServedUnderAHardLimitOf1024()
    {
        QFETCH(ConnectionStorm::Mode, mode);
        constexpr rlim_t kLimit = 1024;
        rlimit limit {};
        QCOMPARE(getrlimit(RLIMIT_NOFILE, &limit), 0);
        if (limit.rlim_max > kLimit) {
            limit.rlim_cur = kLimit;
            limit.rlim_max = kLimit;
            QCOMPARE(setrlimit(RLIMIT_NOFILE, &limit), 0);
        }
        QVERIFY(tarvex::descriptorLimit() <= long(kLimit));
        DisplayLinkFixture f(fastControllerTiming(), displayLinkSettings());
        QVERIFY(f.startLanes(1));
        const int total = tarvex::range::admissionLimitsFor(tarvex::descriptorLimit(),
            displayLinkSettings().descriptorsKept + displayLinkSettings().maxLaneDisplays
                + displayLinkSettings().maxTvs)
                              .total;
        // More than the caps let in, from each of the eight addresses.
        StormProcess storm(f.port(), stormAddresses(), 40, mode);
        QVERIFY(storm.start());
        QElapsedTimer clock;
        clock.start();
        int most = 0;
        int mostDescriptors = 0;
        const auto watch = [&] {
            most = std::max(most, f.link->server().unregisteredCount());
            mostDescriptors = std::max(mostDescriptors, openDescriptors());
            return f.link->server().unregisteredCount() <= total && openDescriptors() < int(kLimit);
        };
        int probe = 0;
        for (const qint64 at : { 500, 2500 }) {
            QVERIFY(waitUntil([&] { return !watch() || clock.elapsed() >= at; }, 5000));
            QVERIFY2(watch(),
                qPrintable(QStringLiteral("%1 unregistered, %2 descriptors")
                               .arg(f.link->server().unregisteredCount())
                               .arg(openDescriptors())));
            const qint64 took = probeTablet(f.port(), QStringLiteral("limited-%1").arg(++probe), 2000);
            QVERIFY2(
                took >= 0, qPrintable(QStringLiteral("probe %1 not served during the storm").arg(probe)));
        }
        storm.stop();
        QVERIFY2(probeTablet(f.port(), QStringLiteral("limited-after"), 2000) >= 0,
            "the probe right after the storm was not served");
        QVERIFY(waitUntil([&] { return f.link->server().unregisteredCount() == 0; }, 5000));
        qInfo("%d connections opened under a limit of %d: at most %d held without registering (cap %d), "
              "%d descriptors open",
            storm.opened(), int(kLimit), most, total, mostDescriptors);
    }
};

TARVEX_TEST_MAIN(TestDisplayLinkStorm)
#include "tst_display_link_storm.moc"
