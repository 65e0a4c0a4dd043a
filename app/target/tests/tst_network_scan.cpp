/*
 * Runs real scans over loopback sockets against fake targets and compares three things: the
 * devices found, the rows saved and the log lines written. A test adds its targets to a fixture
 * first, then builds the scanner, because the ports the targets took are handed to its
 * constructor. Scans are started as tasks while the event loop turns, so tests wait on conditions,
 * often a log line, before they check a result; this makes the log texts part of what is tested.
 * The tests further down call the parsing, labelling and key functions directly, without a scan.
 */
#include "task_runner.h"

#include "storage/database_helper.h"
#include "target/network_scan.h"
#include "target/saved_device_repo.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/loopback_hosts.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QTest>

#include <list>
#include <memory>
#include "tests/support/test_runner.h"

using namespace tarvex::target;
using tarvex::Json;
using tarvex::storage::DatabaseHelper;
using tarvex::storage::StorageSettings;
using tarvex::target::test::runTask;
using tarvex::target::test::startTask;
using tarvex::test::FakeTarget;
using tarvex::test::LogCapture;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;

namespace
{

// A twentieth of the real waits.
NetworkScanTiming scaledTiming()
{
    // The result delay stays above the scan limit, 425 against 400, so a scan completes before its
    // result is delivered. Tests that lengthen the limit raise the delay with it, for example 3000
    // and 3100. At 25 ms a broadcast fits 16 times into the limit.
    NetworkScanTiming timing;
    timing.broadcastIntervalMs = 25;
    timing.scanLimitMs = 400;
    timing.resultDelayMs = 425;
    timing.publishDelayMs = 15;
    timing.probeConnectTimeoutMs = 150;
    timing.probeReplyTimeoutMs = 100;
    timing.rangeConnectTimeoutMs = 75;
    timing.rangeReplyWindowMs = 100;
    timing.reachabilityTimeoutMs = 100;
    return timing;
}

// A port nothing listens on at the moment.
quint16 unusedPort()
{
    // Port 0 lets the system pick a free port. The server closes when it goes out of scope on
    // return, so the number is handed out with no listener of this test behind it.
    QTcpServer server;
    server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    return server.serverPort();
}

// A scan over a fresh database; fake targets join on one discovery port.
struct Scan {
    // Member order matters: the helper's file path comes from home, the repo uses the helper, and
    // the scan holds a pointer to the repo. Destruction runs in reverse, so the scan goes first
    // and the home directory last.
    tarvex::test::TestHome home;
    DatabaseHelper helper { StorageSettings { home.filePath(QStringLiteral("tarvex.db")) } };
    SavedDeviceRepo repo { helper };
    // Zero means not chosen yet. The first target that needs a port fills it in, or make() does if
    // no target has.
    quint16 discoveryPort = 0;
    quint16 probePort = 0;
    // A list, because addTarget() hands out references that tests keep while adding more targets.
    // Growing a vector could move the elements and leave those references dangling.
    std::list<FakeTarget> targets;
    // The addresses the scan may contact. make() has the other loopback hosts reported as
    // protected, so a test that runs its own server must insert the address here itself.
    QSet<QString> hosts;
    std::unique_ptr<NetworkScan> scan;

    // A target on host: TCP on the probe port when withTcp, UDP discovery always.
    FakeTarget& addTarget(const QString& host, bool withTcp = true)
    {
        FakeTarget& target = targets.emplace_back();
        hosts.insert(host);
        if (withTcp) {
            if (probePort == 0) {
                target.listen(0, host);
                probePort = target.port();
            } else {
                target.listen(probePort, host);
            }
        }
        // A failed bind only warns here and the test goes on; the warning explains a later wait
        // that runs out because the target did not hear the broadcast.
        if (!target.listenForDiscovery(discoveryPort, host)) {
            qWarning("discovery port not available");
        }
        discoveryPort = target.discoveryPort();
        return target;
    }

    // Call this after addTarget(), since the ports are fixed here. A second call builds a new
    // scanner on the same repo and destroys the old one, so references from the earlier call
    // dangle afterwards, while saved devices carry over as they would to a new run of the
    // application.
    NetworkScan& make(NetworkScanTiming timing = scaledTiming())
    {
        if (probePort == 0) {
            probePort = unusedPort();
        }
        if (discoveryPort == 0) {
            discoveryPort = unusedPort();
        }
        scan = std::make_unique<NetworkScan>(&repo, discoveryPort, probePort, timing);
        // The lambda reads hosts each time it is called, so an address inserted later counts too.
        // Protected addresses are logged as skipped and not connected to, which keeps the sweep
        // away from other loopback hosts.
        scan->setProtectedIpsProvider([this] { return tarvex::test::loopbackHostsOtherThan(hosts); });
        return *scan;
    }

    // An empty optional from runTask() turns into an empty list, so the return value alone cannot
    // tell a scan without a result from one that found nothing. Tests that use run() check the
    // device list, the log or the connection counts instead.
    QList<DiscoveredDevice> run() { return runTask(scan->startScan()).value_or(QList<DiscoveredDevice> {}); }

    QList<SavedDevice> saved() { return runTask(repo.getAll()).value_or(QList<SavedDevice> {}); }
    // The lookup yields an optional inside the optional of runTask(). Both levels are flattened,
    // so "no row" and "no result" look the same to the caller.
    std::optional<SavedDevice> savedAt(const QString& ip)
    {
        return runTask(repo.findByIp(ip)).value_or(std::nullopt);
    }
};

QByteArray lane3Announce(bool withPrefix = true)
{
    return FakeTarget::announce(QStringLiteral("Lane 3"), QStringLiteral("127.0.0.2"),
        QStringLiteral("0.0.0.0"), 10901, QStringLiteral("V2.5.1"), 1200, QStringLiteral("GREEN"),
        QStringLiteral("RED"), withPrefix);
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills a table, and the slot of
// the same name without the ending runs once per row. A failed QVERIFY or QCOMPARE returns from
// the slot at once, so the checks after it do not run.
class tst_NetworkScan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void broadcastsUntilTheLimitAndSavesAnnouncedTargets()
    {
        Scan s;
        FakeTarget& responder = s.addTarget(QStringLiteral("127.0.0.2"), false);
        responder.setAnnounce(lane3Announce());
        NetworkScanTiming timing = scaledTiming();
        // Puts 400 ms between the limit at 400 and the result at 800, instead of 25 ms. The check
        // that the result is still missing at completion needs that gap.
        timing.resultDelayMs = 800;
        NetworkScan& scan = s.make(timing);
        LogCapture log;

        auto result = startTask(scan.startScan());
        // Read when the scan says it completed, not when a poll next looks: a starved loop can run the
        // completion and the delayed result between two polls.
        std::optional<bool> resultAtCompletion;
        // Keeps the first completion only; a later status change must not overwrite what was seen
        // at that moment.
        connect(&scan, &NetworkScan::statusChanged, this, [&](ScanStatus status) {
            if (status == ScanStatus::completed && !resultAtCompletion) {
                resultAtCompletion = result->has_value();
            }
        });
        QVERIFY(waitUntil([&] { return scan.status() == ScanStatus::scanning; }));
        // A second start during a scan must finish within 100 ms, long before the first result at
        // 800 ms. It is turned away with a log line and does not wait for the running scan.
        const auto second = runTask(scan.startScan(), 100);
        QVERIFY(second.has_value());
        QCOMPARE(log.count(QStringLiteral("[NetworkScan] Scan already in progress")), 1);

        QVERIFY(waitUntil([&] { return resultAtCompletion.has_value(); }));
        // The start waits on past the scan limit.
        QVERIFY(!*resultAtCompletion);
        QVERIFY(waitUntil([&] { return result->has_value(); }));
        QCOMPARE(log.count(QStringLiteral("[NetworkScan] Starting network scan...")), 1);

        // Once at the start, then every interval until the limit: never more often than the interval
        // allows. A starved event loop runs fewer ticks, so the floor is only that it repeats at all.
        const QList<QByteArray> datagrams = responder.receivedDatagrams();
        // With a limit of 400 and an interval of 25 this is 1 + 16 = 17 datagrams.
        const int mostSent = 1 + timing.scanLimitMs / timing.broadcastIntervalMs;
        QVERIFY2(datagrams.size() >= 2 && datagrams.size() <= mostSent, QByteArray::number(datagrams.size()));
        for (const QByteArray& datagram : datagrams) {
            QCOMPARE(datagram, QByteArrayLiteral("TX_DISCOVER_V2"));
        }
        // Ties the log to the wire: one line for each datagram that arrived, so neither a lost
        // send nor an unlogged one passes.
        QCOMPARE(log.count(QStringLiteral("[NetworkScan] Sent TX_DISCOVER_V2 broadcast")), datagrams.size());

        // The first star reaches the optional, the second the list in it. The wait for has_value()
        // above makes the second one valid.
        const QList<DiscoveredDevice> devices = **result;
        QCOMPARE(devices.size(), 1);
        const DiscoveredDevice& device = devices.first();
        QCOMPARE(device.ip, QStringLiteral("127.0.0.2"));
        QCOMPARE(device.port, 10901);
        QCOMPARE(device.name, std::optional<QString>(QStringLiteral("Lane 3")));
        QCOMPARE(device.versionCode, std::optional<qint64>(251));
        QCOMPARE(device.staIp, std::optional<QString>(QStringLiteral("127.0.0.2")));
        // The ethernet link was announced as RED, so its address is left out. The model is empty
        // as well, because an announce carries none.
        QCOMPARE(device.ethIp, std::optional<QString>());
        QCOMPARE(device.model, std::optional<TargetModel>());
        // The 3 comes from the name, as the address ends in 2. The key is the bare address because
        // the port is 10901; other ports are appended to it.
        QCOMPARE(device.laneNumber(), 3);
        QCOMPARE(device.key(), QStringLiteral("127.0.0.2"));

        // Saving is waited for separately from the scan result. Reading the row before this line
        // is logged could find nothing.
        QVERIFY(waitUntil(
            [&] { return log.contains(QStringLiteral("[NetworkScan] Auto-saved device: Lane 3")); }));
        const std::optional<SavedDevice> saved = s.savedAt(QStringLiteral("127.0.0.2"));
        QVERIFY(saved.has_value());
        QCOMPARE(saved->name, QStringLiteral("Lane 3"));
        QCOMPARE(saved->firmwareVersion, std::optional<QString>(QStringLiteral("V2.5.1")));
        QCOMPARE(s.saved().size(), 1);
    }

    void addsATargetTypedByHand()
    {
        Scan s;
        NetworkScan& scan = s.make();
        LogCapture log;
        // The spy counts signals without the event loop turning, so the count of 1 right after the
        // call shows that the signal is emitted before addManualDevice() returns. No scan has to
        // be started for it.
        QSignalSpy changed(&scan, &NetworkScan::devicesChanged);

        scan.addManualDevice(QStringLiteral("127.0.0.9"), QStringLiteral("Target"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(scan.devices().size(), 1);
        const DiscoveredDevice device = scan.devices().last();
        QCOMPARE(device.ip, QStringLiteral("127.0.0.9"));
        QCOMPARE(device.port, 10901);
        QCOMPARE(device.name, std::optional<QString>(QStringLiteral("Target")));
        QVERIFY(scan.knownIps().contains(QStringLiteral("127.0.0.9")));
        QCOMPARE(log.count(QStringLiteral("[NetworkScan] Manually added device: Target @ 127.0.0.9")), 1);

        // The same address again changes nothing.
        scan.addManualDevice(QStringLiteral("127.0.0.9"), QStringLiteral("Other"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(scan.devices().size(), 1);
        QCOMPARE(log.count(QStringLiteral("[NetworkScan] Device 127.0.0.9 already in list")), 1);
    }

    void neverProbesProtectedAddresses()
    {
        Scan s;
        // Three targets are each protected in a different way: by the handshake lock, by an
        // address lock and by the provider. The fourth is left free as the control. All four
        // listen on TCP, so a forbidden probe would show up in a connection count.
        FakeTarget& handshake = s.addTarget(QStringLiteral("127.0.0.3"));
        FakeTarget& locked = s.addTarget(QStringLiteral("127.0.0.4"));
        FakeTarget& controller = s.addTarget(QStringLiteral("127.0.0.5"));
        FakeTarget& free = s.addTarget(QStringLiteral("127.0.0.6"));
        // Keeps the targets silent to the broadcast, so that the free one can only be found over
        // TCP.
        for (FakeTarget& target : s.targets) {
            target.setAnnounce(std::nullopt);
        }
        NetworkScan& scan = s.make();
        // Known addresses get their own probes; the others are reached by the sweep only.
        scan.addKnownIp(QStringLiteral("127.0.0.3"));
        scan.addKnownIp(QStringLiteral("127.0.0.6"));
        scan.lockHandshake(QStringLiteral("127.0.0.3"));
        scan.lockAddress(QStringLiteral("127.0.0.4"));
        // This replaces the provider that make() installed, so the other loopback hosts must be
        // listed again along with 127.0.0.5. Otherwise the sweep would try addresses that have no
        // target.
        scan.setProtectedIpsProvider([&s] {
            QSet<QString> locked = tarvex::test::loopbackHostsOtherThan(s.hosts);
            locked.insert(QStringLiteral("127.0.0.5"));
            return locked;
        });
        LogCapture log;

        s.run();
        // A connection to the free target proves that probing took place. Without it the zero
        // counts below would also hold for a scan that did nothing.
        QVERIFY(waitUntil([&] { return free.connectionCount() >= 1; }));
        // The sweep runs on past the scan; give it time to reach every address.
        QVERIFY(waitUntil([&] { return log.contains(QStringLiteral("(no range probe)")); }));
        spinFor(300);

        QCOMPARE(handshake.connectionCount(), 0);
        QCOMPARE(locked.connectionCount(), 0);
        QCOMPARE(controller.connectionCount(), 0);
        QVERIFY(log.contains(
            QStringLiteral("[NetworkScan] Skipping live target 127.0.0.3 (controller connected)")));
        QVERIFY(
            log.contains(QStringLiteral("[NetworkScan] Skipping protected ip 127.0.0.4 (no range probe)")));
        QVERIFY(
            log.contains(QStringLiteral("[NetworkScan] Skipping protected ip 127.0.0.5 (no range probe)")));
        QVERIFY(log.contains(QStringLiteral("[NetworkScan] TCP probe SUCCESS: TX-FAKE-01 @ 127.0.0.6")));
        // The access point lies outside loopback: asked for, never contacted.
        QVERIFY(log.contains(
            QStringLiteral("[NetworkScan] Probe failed for 192.168.109.109: not allowed on this network")));

        // A probe asked for directly obeys the address lock too. An unfinished task would also
        // give an empty value here, so the connection count is checked again after it.
        QCOMPARE(runTask(scan.probeDevice(QStringLiteral("127.0.0.4"), s.probePort)).value_or(std::nullopt),
            std::optional<DiscoveredDevice>());
        QCOMPARE(locked.connectionCount(), 0);
        scan.unlockHandshake();
        QVERIFY(!scan.isProtectedIp(QStringLiteral("127.0.0.3")));
        QVERIFY(scan.isProtectedIp(QStringLiteral("127.0.0.5")));
    }

    // The local network is one of the listed subnets on a range: swept once, so each of its hosts and
    // targets gets one probe a scan.
    void sweepsEachSubnetOnce()
    {
        Scan s;
        FakeTarget& swept = s.addTarget(QStringLiteral("127.0.0.7"));
        swept.setAnnounce(std::nullopt);
        NetworkScan& scan = s.make();
        LogCapture log;

        s.run();
        // The last host of the subnet marks the end of a sweep. It has no target and is therefore
        // protected, so each sweep logs this line once and the number of lines equals the number
        // of sweeps.
        const QString lastHost = QStringLiteral("[NetworkScan] Skipping protected ip 127.0.0.254 (no range probe)");
        QVERIFY(waitUntil([&] { return log.count(lastHost) >= 1; }));
        // Both sweeps are queued before either reaches its last host; a second one would end soon after.
        spinFor(500);

        QVERIFY(log.contains(QStringLiteral("[NetworkScan] Detected local network: 127.0.0.1 (subnet: 127.0.0)")));
        QCOMPARE(log.count(lastHost), 1);
        QCOMPARE(swept.connectionCount(), 1);
        QCOMPARE(log.count(QStringLiteral("[NetworkScan] TCP range scan found device at: 127.0.0.7")), 1);
        QCOMPARE(scan.devices().size(), 1);
    }

    // A favourite or default row keeps the name the user gave it; a plain row takes the announced
    // one.
    void foundTargetsNeverRenameTheUsersChoices_data()
    {
        QTest::addColumn<bool>("favorite");
        QTest::addColumn<bool>("isDefault");
        QTest::addColumn<QString>("expectedName");
        QTest::newRow("plain") << false << false << QStringLiteral("Lane 3");
        QTest::newRow("favourite") << true << false << QStringLiteral("My lane");
        QTest::newRow("default") << false << true << QStringLiteral("My lane");
    }

    void foundTargetsNeverRenameTheUsersChoices()
    {
        QFETCH(bool, favorite);
        QFETCH(bool, isDefault);
        QFETCH(QString, expectedName);
        Scan s;
        FakeTarget& responder = s.addTarget(QStringLiteral("127.0.0.2"), false);
        responder.setAnnounce(lane3Announce());
        // The row is inserted without a firmware version, so the V2.5.1 found later can only come
        // from the announce. It has the responder's address, so the scan must update it and not
        // add a second row.
        SavedDevice mine;
        mine.name = QStringLiteral("My lane");
        mine.ip = QStringLiteral("127.0.0.2");
        mine.createdAt = QDateTime::currentDateTime();
        mine.isFavorite = favorite;
        mine.isDefault = isDefault;
        QVERIFY(runTask(s.repo.insert(mine)).has_value());
        NetworkScan& scan = s.make();
        LogCapture log;

        s.run();
        QVERIFY(waitUntil([&] { return log.contains(QStringLiteral("[NetworkScan] Auto-saved device:")); }));
        const QList<SavedDevice> saved = s.saved();
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().ip, QStringLiteral("127.0.0.2"));
        QCOMPARE(saved.first().name, expectedName);
        QCOMPARE(saved.first().isFavorite, favorite);
        QCOMPARE(saved.first().isDefault, isDefault);
        // What the target says about itself is still taken.
        QCOMPARE(saved.first().firmwareVersion, std::optional<QString>(QStringLiteral("V2.5.1")));
        // The scanner's own list shows the announced name in all three cases. Only the saved row
        // keeps the user's choice.
        QCOMPARE(scan.devices().size(), 1);
        QCOMPARE(scan.devices().first().name, std::optional<QString>(QStringLiteral("Lane 3")));
    }

    void aTargetAnsweringBothWaysIsOneEntry()
    {
        Scan s;
        FakeTarget& target = s.addTarget(QStringLiteral("127.0.0.2"));
        // The announce gives the same name, address and TCP port as the target found by probing,
        // so both answers lead to the same key. With a different port they would count as two
        // devices.
        target.setAnnounce(FakeTarget::announce(QStringLiteral("TX-FAKE-01"), QStringLiteral("127.0.0.2"),
            QStringLiteral("0.0.0.0"), target.port(), QStringLiteral("V2.5.1"), 0, QStringLiteral("GREEN"),
            QStringLiteral("RED")));
        NetworkScan& scan = s.make();
        LogCapture log;

        QSignalSpy published(&scan, &NetworkScan::devicesChanged);
        s.run();
        QVERIFY(waitUntil([&] { return target.connectionCount() >= 1; }));
        // The probe gives a model, the announce none: each replaces the other.
        QVERIFY(waitUntil([&] {
            return log.contains(QStringLiteral("[NetworkScan] Device info UPDATED: TX-FAKE-01 @ 127.0.0.2"));
        }));
        // Looks at every list that was published, not just the last one, so a duplicate that
        // appeared for a moment and was merged later still fails.
        for (const QList<QVariant>& signal : std::as_const(published)) {
            QVERIFY(signal.first().value<QList<DiscoveredDevice>>().size() <= 1);
        }
        QCOMPARE(scan.devices().size(), 1);
        QCOMPARE(scan.devices().first().key(), hostPortLabel(QStringLiteral("127.0.0.2"), target.port()));
        QCOMPARE(log.count(QStringLiteral("[NetworkScan] NEW device found:")), 1);
    }

    // A target that announces a command port of its own is found there again by the next run of
    // the application, which knows it only from the saved devices and never sweeps that port.
    void aTargetOnItsOwnPortIsProbedThereByTheNextRun()
    {
        Scan s;
        // Added without TCP so that the shared probe port is not set to this target's port. It
        // then listens on a port of its own, and make() picks another one for the sweep.
        FakeTarget& target = s.addTarget(QStringLiteral("127.0.0.2"), false);
        QVERIFY(target.listen(0, QStringLiteral("127.0.0.2")));
        const quint16 own = target.port();
        target.setAnnounce(FakeTarget::announce(QStringLiteral("Lane 4"), QStringLiteral("127.0.0.2"),
            QStringLiteral("0.0.0.0"), own, QStringLiteral("V2.5.1"), 0, QStringLiteral("GREEN"),
            QStringLiteral("RED")));
        // Windows a loaded machine cannot outrun: each step below waits for what it needs.
        NetworkScanTiming timing = scaledTiming();
        timing.scanLimitMs = 1500;
        timing.resultDelayMs = 1600;
        timing.probeConnectTimeoutMs = 1500;
        timing.probeReplyTimeoutMs = 1000;
        NetworkScan& first = s.make(timing);
        QVERIFY(s.probePort != own);
        LogCapture log;
        auto firstRun = startTask(first.startScan());
        QVERIFY(waitUntil(
            [&] { return log.contains(QStringLiteral("[NetworkScan] Auto-saved device: Lane 4")); }));
        // Ends the scan now rather than at the 1500 ms limit. The result must still arrive before
        // make() is called again, because that call destroys this scanner.
        first.completeScan();
        QVERIFY(waitUntil([&] { return firstRun->has_value(); }, 5000));
        QCOMPARE(s.savedAt(QStringLiteral("127.0.0.2")).value_or(SavedDevice {}).port, int(own));

        // The next run of the application: the target only in the saved devices, and silent to the
        // broadcast.
        target.setAnnounce(std::nullopt);
        NetworkScan& next = s.make(timing);
        // Drops the first run's lines, so the waits below can only be met by the second scanner.
        log.clear();
        auto nextRun = startTask(next.startScan());
        QVERIFY(waitUntil(
            [&] {
                return log.contains(
                    QStringLiteral("[NetworkScan] TCP probe SUCCESS: TX-FAKE-01 @ 127.0.0.2"));
            },
            5000));
        QVERIFY(log.contains(
            QStringLiteral("[NetworkScan] TCP probing known device: 127.0.0.2:") + QString::number(own)));
        QVERIFY(waitUntil([&] { return next.devices().size() == 1; }));
        QCOMPARE(next.devices().first().key(), QStringLiteral("127.0.0.2:") + QString::number(own));
        QCOMPARE(next.devices().first().port, int(own));
        next.completeScan();
        QVERIFY(waitUntil([&] { return nextRun->has_value(); }, 5000));
    }

    void aSilentKnownTargetKeepsItsRecordAndAllFoundEndsEarly()
    {
        Scan s;
        FakeTarget& target = s.addTarget(QStringLiteral("127.0.0.2"));
        target.setAnnounce(std::nullopt);
        NetworkScanTiming timing = scaledTiming();
        // The long limit makes an early end visible: the second scan must complete within 2000 ms,
        // which the 3000 ms limit alone would not allow.
        timing.scanLimitMs = 3000;
        timing.resultDelayMs = 3100;
        NetworkScan& scan = s.make(timing);
        LogCapture log;

        // First scan: the sweep finds the target; the next scan knows it.
        auto first = startTask(scan.startScan());
        QVERIFY(waitUntil([&] { return scan.devices().size() == 1; }));
        scan.completeScan();
        QVERIFY(waitUntil([&] { return first->has_value(); }, 5000));

        // Known and answering: the scan ends as soon as it has them all.
        log.clear();
        auto second = startTask(scan.startScan());
        QVERIFY(waitUntil([&] { return scan.status() == ScanStatus::completed; }, 2000));
        QVERIFY(log.contains(QStringLiteral("[NetworkScan] All 1 known devices found — completing early")));
        QVERIFY(scan.isAnswering(scan.devices().first()));

        // Known and silent: still listed, with what it said before.
        target.goSilent();
        // The third scan starts only once the second has delivered its result, so the two do not
        // overlap.
        QVERIFY(waitUntil([&] { return second->has_value(); }, 5000));
        auto third = startTask(scan.startScan());
        QVERIFY(waitUntil(
            [&] { return log.contains(QStringLiteral("[NetworkScan] TCP probe FAILED: 127.0.0.2")); }));
        QVERIFY(waitUntil([&] { return scan.devices().size() == 1; }));
        QCOMPARE(scan.devices().first().name, std::optional<QString>(QStringLiteral("TX-FAKE-01")));
        // ...but not as a target that is there.
        QVERIFY(!scan.isAnswering(scan.devices().first()));
        // Stopping must still complete the waiting task; otherwise the wait for the third result
        // would run out.
        scan.stopScan();
        QVERIFY(log.contains(QStringLiteral("[NetworkScan] Stopping scan...")));
        QVERIFY(waitUntil([&] { return third->has_value(); }, 5000));
    }

    void readsAReplyWhateverReadsItCameIn_data()
    {
        QTest::addColumn<QList<QByteArray>>("writes");
        // The newline ends the reply, and the rows vary where it falls among the reads. In the
        // split row the first 20 bytes hold no complete line, so a reader that parsed each read by
        // itself would fail.
        const QByteArray reply = QByteArray::fromStdString(FakeTarget::defaultEchoReply().dump()) + '\n';
        // A starved reader gets a target's lines together, or a line in pieces.
        QTest::newRow("two replies in one read") << QList<QByteArray> { reply + reply };
        QTest::newRow("a reply in two reads") << QList<QByteArray> { reply.left(20), reply.mid(20) };
        QTest::newRow("a reply and half of the next") << QList<QByteArray> { reply + reply.left(20) };
    }

    // The sweep reads the target's lines as lines: a reply that shared its read with another line, or
    // came in pieces, still finds the target.
    void readsAReplyWhateverReadsItCameIn()
    {
        QFETCH(QList<QByteArray>, writes);
        Scan s;
        // A plain server is used here because the test decides how the bytes are cut up. The
        // address and the probe port must then be set by hand, as addTarget() does for a fake
        // target.
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress(QStringLiteral("127.0.0.2")), 0));
        s.hosts.insert(QStringLiteral("127.0.0.2"));
        s.probePort = server.serverPort();
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, writes] {
            while (QTcpSocket* peer = server.nextPendingConnection()) {
                QObject::connect(peer, &QTcpSocket::readyRead, peer, [peer, writes] {
                    peer->readAll();
                    for (qsizetype i = 0; i < writes.size(); ++i) {
                        // Chunks leave 30 ms apart, the first at 0 and the second at 30, inside
                        // the 100 ms reply window. The flush sends each one by itself. With the
                        // peer as context, a timer is dropped if the socket is destroyed first.
                        QTimer::singleShot(int(i) * 30, peer, [peer, chunk = writes.at(i)] {
                            peer->write(chunk);
                            peer->flush();
                        });
                    }
                });
            }
        });
        NetworkScan& scan = s.make();
        LogCapture log;
        auto found = startTask(scan.startScan());
        // On failure the last 1500 characters of the log are printed, since the device count alone
        // would not show where the reply was lost.
        QVERIFY2(waitUntil([&] { return scan.devices().size() == 1; }), qPrintable(log.lines().join(QLatin1Char('\n')).right(1500)));
        QCOMPARE(scan.devices().first().name, std::optional<QString>(QStringLiteral("TX-FAKE-01")));
        QVERIFY(!log.contains(QStringLiteral("not a JSON object")));
        scan.stopScan();
        QVERIFY(waitUntil([&] { return found->has_value(); }, 5000));
    }

    // A peer that never ends its line is dropped past the limit, not kept in memory for the window.
    void anUnendedLineIsDroppedPastTheLimit()
    {
        Scan s;
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress(QStringLiteral("127.0.0.2")), 0));
        s.hosts.insert(QStringLiteral("127.0.0.2"));
        s.probePort = server.serverPort();
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&server] {
            while (QTcpSocket* peer = server.nextPendingConnection()) {
                QObject::connect(peer, &QTcpSocket::readyRead, peer, [peer] {
                    peer->readAll();
                    // Twice the limit of 10000 bytes and no newline, so the reader passes the
                    // limit without ever seeing a complete line.
                    peer->write(QByteArray(20000, 'x'));
                    peer->flush();
                });
            }
        });
        // A saved device is probed, and the probe reports what it cannot read.
        SavedDevice known;
        known.name = QStringLiteral("Noisy");
        known.ip = QStringLiteral("127.0.0.2");
        known.createdAt = QDateTime::currentDateTime();
        QVERIFY(runTask(s.repo.insert(known)).has_value());
        NetworkScan& scan = s.make();
        LogCapture log;
        auto found = startTask(scan.startScan());
        QVERIFY(waitUntil([&] { return found->has_value(); }, 10000));
        QVERIFY(log.contains(QStringLiteral("[NetworkScan] Error parsing probe response: a line longer than 10000 bytes")));
    }

    void readsAnnounces_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("announce");
        QTest::addColumn<std::optional<qint64>>("versionCode");
        QTest::addColumn<bool>("staOn");
        QTest::addColumn<bool>("ethOn");
        // The placeholders are the version, the station link and the ethernet link. The other
        // fields stay fixed, so the rows that use this template share one set of checks.
        const QString fields = QStringLiteral("Lane 3,10.0.0.3,10.0.0.4,10901,%1,1200,%2,%3");
        const std::optional<qint64> code251(251);
        QTest::newRow("prefixed") << QStringLiteral("TARVEX_ANNOUNCE:") + fields.arg("V2.5.1", "GREEN", "RED")
                                  << true << code251 << true << false;
        QTest::newRow("bare") << fields.arg("V2.5.1", "GREEN", "RED") << true << code251 << true << false;
        // The code is major times 100 plus minor times 10 plus patch: 2.10.3 gives 200 + 100 + 3 =
        // 303, and V2.5.1 gives 251. The leading V is optional, and a link given as "1" counts as
        // up.
        QTest::newRow("two-digit minor")
            << fields.arg("2.10.3", "RED", "1") << true << std::optional<qint64>(303) << false << true;
        // A version of two parts gives no code, yet the announce is still accepted. " amber"
        // counts as up despite the space and the lower case, while "2" counts as down.
        QTest::newRow("short version")
            << fields.arg("V2.5", " amber", "2") << true << std::optional<qint64>() << true << false;
        // Eight fields are needed, so seven are refused. The rows after it are refused for their
        // port: 0, 70000, which is above 65535, and a word. Their remaining columns are not read,
        // as the test returns early for them.
        QTest::newRow("seven fields") << QStringLiteral("Lane 3,a,b,10901,V2.5.1,1,GREEN") << false
                                      << std::optional<qint64>() << false << false;
        QTest::newRow("port 0") << QStringLiteral("Lane 3,a,b,0,V2.5.1,1,GREEN,RED") << false
                                << std::optional<qint64>() << false << false;
        QTest::newRow("port 70000") << QStringLiteral("Lane 3,a,b,70000,V2.5.1,1,GREEN,RED") << false
                                    << std::optional<qint64>() << false << false;
        QTest::newRow("port word") << QStringLiteral("Lane 3,a,b,port,V2.5.1,1,GREEN,RED") << false
                                   << std::optional<qint64>() << false << false;
    }

    void readsAnnounces()
    {
        QFETCH(QString, text);
        QFETCH(bool, announce);
        QFETCH(std::optional<qint64>, versionCode);
        QFETCH(bool, staOn);
        QFETCH(bool, ethOn);
        QCOMPARE(NetworkScan::isAnnounce(text), announce);
        if (!announce) {
            return;
        }
        const std::optional<DiscoveredDevice> device
            = NetworkScan::parseAnnounce(QStringLiteral("10.0.0.3"), text);
        QVERIFY(device.has_value());
        QCOMPARE(device->name, std::optional<QString>(QStringLiteral("Lane 3")));
        QCOMPARE(device->port, 10901);
        QCOMPARE(device->versionCode, versionCode);
        QCOMPARE(device->staIp.has_value(), staOn);
        QCOMPARE(device->ethIp.has_value(), ethOn);
        // Read as an int, so the count must have been stored as a number and not as text. The raw
        // data also keeps the station address when the link is down and staIp is empty, as in the
        // "two-digit minor" row.
        QCOMPARE(device->raw["TOTAL_SHOTS"].get<int>(), 1200);
        QCOMPARE(device->raw["STA_IP"].get<std::string>(), std::string("10.0.0.3"));
    }

    void filesAnnouncesOnOtherPortsUnderAddressAndPort()
    {
        const auto device = NetworkScan::parseAnnounce(
            QStringLiteral("10.0.0.7"), QStringLiteral("T,10.0.0.7,0.0.0.0,10950,V1.0.0,0,RED,RED"));
        QVERIFY(device.has_value());
        QCOMPARE(device->key(), QStringLiteral("10.0.0.7:10950"));
        QCOMPARE(device->mode, NetworkMode::range);
        // An empty name field gives a name that is present but empty, not a missing one. The
        // address fields are not checked for form: "a" and "b" pass.
        const auto lab = NetworkScan::parseAnnounce(
            QStringLiteral("10.109.109.112"), QStringLiteral(",a,b,10901,V1.0.0,0,RED,RED"));
        QCOMPARE(lab->name, std::optional<QString>(QString()));
        QCOMPARE(lab->mode, NetworkMode::lan);
    }

    void readsEchoReplies_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("staIp");
        QTest::addColumn<std::optional<TargetModel>>("model");
        // Only the number 1 counts as connected; true and "1" do not. A numeric MODEL of 2 gives
        // model2, the text "2" gives legacy, and a missing one leaves the model empty. A name or
        // an address that is not text makes the whole reply unreadable.
        QTest::newRow("connected station")
            << Json { { "NAME", "T" }, { "STA_IP", "10.0.0.9" }, { "STA_CONNECTED", 1 } } << true << true
            << std::optional<TargetModel>();
        QTest::newRow("flag true") << Json { { "STA_IP", "10.0.0.9" }, { "STA_CONNECTED", true },
            { "MODEL", 2 } } << true
                                   << false << std::optional<TargetModel>(TargetModel::model2);
        QTest::newRow("flag text") << Json { { "STA_IP", "10.0.0.9" }, { "STA_CONNECTED", "1" },
            { "MODEL", "2" } } << true
                                   << false << std::optional<TargetModel>(TargetModel::legacy);
        QTest::newRow("name not text")
            << Json { { "NAME", 5 } } << false << false << std::optional<TargetModel>();
        QTest::newRow("address not text")
            << Json { { "ETH_IP", true } } << false << false << std::optional<TargetModel>();
    }

    void readsEchoReplies()
    {
        QFETCH(Json, reply);
        QFETCH(bool, readable);
        QFETCH(bool, staIp);
        QFETCH(std::optional<TargetModel>, model);
        const auto device = DiscoveredDevice::fromEcho(QStringLiteral("10.0.0.9"), reply);
        QCOMPARE(device.has_value(), readable);
        if (device) {
            QCOMPARE(device->staIp.has_value(), staIp);
            QCOMPARE(device->model, model);
            // None of the replies names a port, so the default of 10901 is expected.
            QCOMPARE(device->port, 10901);
        }
    }

    void labelsAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("label");
        // The label is the last number minus 100, padded to three digits: 112 gives Lane012 and
        // 250 gives Lane150. On the 10.109.109 network 99 and 201 fall outside and come back
        // unchanged. The access point has a label of its own, and an IPv6 address is returned as
        // it is.
        QTest::newRow("lab lane") << QStringLiteral("10.109.109.112") << QStringLiteral("Lane012");
        QTest::newRow("lab 100") << QStringLiteral("10.109.109.100") << QStringLiteral("Lane000");
        QTest::newRow("lab below") << QStringLiteral("10.109.109.99") << QStringLiteral("10.109.109.99");
        QTest::newRow("lab above") << QStringLiteral("10.109.109.201") << QStringLiteral("10.109.109.201");
        QTest::newRow("range 250") << QStringLiteral("192.168.1.250") << QStringLiteral("Lane150");
        QTest::newRow("access point") << QStringLiteral("192.168.109.109") << QStringLiteral("Direct AP");
        QTest::newRow("ipv6") << QStringLiteral("fe80::1") << QStringLiteral("fe80::1");
    }

    void labelsAddresses()
    {
        QFETCH(QString, address);
        QFETCH(QString, label);
        QCOMPARE(laneLabelForIp(address), label);
    }

    void alternateAddressIsTheFirstOtherLinkThatIsUp_data()
    {
        QTest::addColumn<QString>("sta");
        QTest::addColumn<QString>("eth");
        QTest::addColumn<QString>("alternate");
        QTest::newRow("station first") << "192.168.1.7" << "10.109.109.7" << "192.168.1.7";
        QTest::newRow("station is the address") << "192.168.1.5" << "10.109.109.7" << "10.109.109.7";
        QTest::newRow("only ethernet up") << QString() << "10.109.109.7" << "10.109.109.7";
        QTest::newRow("none other") << "192.168.1.5" << QString() << QString();
    }

    void alternateAddressIsTheFirstOtherLinkThatIsUp()
    {
        QFETCH(QString, sta);
        QFETCH(QString, eth);
        QFETCH(QString, alternate);
        DiscoveredDevice device;
        device.ip = QStringLiteral("192.168.1.5");
        // Leaves the optional empty for a null string. Assigning it would give a link that is up
        // with an empty address, which is a different case.
        if (!sta.isNull()) {
            device.staIp = sta;
        }
        if (!eth.isNull()) {
            device.ethIp = eth;
        }
        QCOMPARE(targetAltLabel(device).value_or(QString()), alternate);
    }

    void keysAndMasks()
    {
        QCOMPARE(hostPortLabel(QStringLiteral("10.0.0.7"), 10901), QStringLiteral("10.0.0.7"));
        QCOMPARE(hostPortLabel(QStringLiteral("10.0.0.7"), 10950), QStringLiteral("10.0.0.7:10950"));
        QCOMPARE(maskIpAddresses(QStringLiteral("at 192.168.1.20 now")), QStringLiteral("at *.*.*.* now"));
        QCOMPARE(maskIpAddresses(QStringLiteral("no address")), QStringLiteral("no address"));
        DiscoveredDevice unnamed;
        unnamed.ip = QStringLiteral("192.168.1.103");
        QCOMPARE(unnamed.laneNumber(), 3);
        QCOMPARE(unnamed.toString(), QStringLiteral("DiscoveredDevice(Lane003 @ 192.168.1.103:10901)"));
        DiscoveredDevice named = unnamed;
        named.name = QStringLiteral("Target");
        named.ip = QStringLiteral("10.0.0.7");
        QCOMPARE(named.laneNumber(), 7);
        named.ip = QStringLiteral("fe::a");
        QCOMPARE(named.laneNumber(), 999);
    }

    void localSubnetsComeFromTheConfinedNetwork()
    {
        tarvex::test::TestHome home;
        // The scan gets no repo, because no scan is started and the calls below work without saved
        // devices.
        NetworkScan scan(nullptr, unusedPort(), unusedPort(), scaledTiming());
        // This query comes before the cache is read, which must hold addresses once the query is
        // answered. The loop below would pass on an empty cache, hence the separate check that it
        // is not empty.
        QCOMPARE(runTask(scan.isLocalSubnet(QStringLiteral("0.0.0.0"))), std::optional<bool>(false));
        QVERIFY(!scan.localIpCache().isEmpty());
        for (const QString& address : scan.localIpCache()) {
            QVERIFY2(address.startsWith(QLatin1String("127.")), qPrintable(address));
        }
        QCOMPARE(runTask(scan.isLocalSubnet(QStringLiteral("127.0.0.9"))), std::optional<bool>(true));
        QCOMPARE(runTask(scan.isLocalSubnet(QStringLiteral("192.168.109.109"))), std::optional<bool>(false));
        // Outside loopback nothing is even tried.
        QCOMPARE(
            runTask(scan.canConnect(QStringLiteral("192.168.109.109"), 10901)), std::optional<bool>(false));
    }
};

// Sockets and timers need an event loop but no GUI. The class with Q_OBJECT is defined in a .cpp,
// so its generated .moc must be included after the class; without it the meta-object code would be
// missing at link time.
TARVEX_TEST_GUILESS_MAIN(tst_NetworkScan)
#include "tst_network_scan.moc"
