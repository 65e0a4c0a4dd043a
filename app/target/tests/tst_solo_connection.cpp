#include "solo_link.h"

#include "platform/network_environment.h"
#include "platform/preference_store.h"
#include "storage/database_helper.h"
#include "target/connection_preferences.h"
#include "target/course_25m.h"
#include "target/network_scan.h"
#include "target/saved_device_repo.h"
#include "target/solo_connection.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <list>
#include <memory>
#include "tests/support/test_runner.h"

using namespace tarvex::target;
using tarvex::Json;
using tarvex::PreferenceStore;
using tarvex::storage::DatabaseHelper;
using tarvex::storage::StorageSettings;
using tarvex::target::test::runTask;
using tarvex::target::test::SoloLink;
using tarvex::test::FakeTarget;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;
using tarvex::training::EventType;

namespace
{

// Shortened delays whose proportions matter. The recovery check at 250 ms has to fall after the 40
// ms reconnection wait and before the 300 ms one that the two rows of the closed-target test set,
// or both rows would take the same path.
SoloConnectionTiming scaledSoloTiming()
{
    SoloConnectionTiming timing;
    timing.recoveryRetryMs = 100;
    timing.recoveryCheckMs = 250;
    timing.connectByModeRetryMs = 200;
    timing.backgroundScanMs = 100;
    timing.discoveryWaitMs = 450;
    timing.discoverySettleMs = 75;
    timing.nameFallbackMs = 150;
    timing.connectionIssueMs = 400;
    timing.clockTickMs = 50;
    return timing;
}

// The result delay lies just after the scan limit, 425 ms against 400 ms. A test that changes one
// has to change the other with it, as the loopback test does when it lengthens the sweep.
NetworkScanTiming scaledScanTiming()
{
    NetworkScanTiming timing;
    timing.broadcastIntervalMs = 25;
    timing.scanLimitMs = 400;
    timing.resultDelayMs = 425;
    timing.publishDelayMs = 15;
    timing.probeConnectTimeoutMs = 150;
    timing.probeReplyTimeoutMs = 100;
    timing.rangeConnectTimeoutMs = 75;
    timing.rangeReplyWindowMs = 100;
    return timing;
}

// Binds to port 0 so that the system picks a free port, and gives it back when the server goes out
// of scope. A scan sent to that port meets no announcing target set up by the test.
quint16 unusedSoloPort()
{
    QTcpServer server;
    server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    return server.serverPort();
}

// The solo screen's connection flow over one fake target, with a scan, the
// saved devices and a stand-in for everything the screen shows.
struct Solo {
    // Declared first because helper takes its database path from link.home, and repo in turn is
    // built on helper; members are initialised in the order of their declaration.
    SoloLink link;
    DatabaseHelper helper { StorageSettings { link.home.filePath(QStringLiteral("tarvex.db")) } };
    SavedDeviceRepo repo { helper };
    std::unique_ptr<NetworkScan> scan;
    std::unique_ptr<SoloConnection> solo;
    QStringList log;
    // Runs parallel to log: entry i is the time in ms at which line i was logged. Both have to be
    // cleared together, or gaps would be computed from the wrong lines.
    QList<qint64> logTimes;
    QElapsedTimer clock;
    QStringList dialogNotices;
    std::optional<DiscoveredDevice> dialogChoice;
    QList<QList<DiscoveredDevice>> chooserLists;
    // Index of the device the chooser answers with. Left empty, or past the end of the list, it
    // acts as a chooser closed without a choice.
    std::optional<int> chooserPick;
    int connectionIssues = 0;
    int afterConnected = 0;
    bool shown = true;
    std::optional<EventType> event = EventType::airPistol10m;
    std::function<void()> onAfterConnected;

    // A port of 0 asks for the default: an unused port for discovery and the port of the link's
    // own fake target for probes. Tests that search for other fake targets pass both ports.
    explicit Solo(const QString& host = QStringLiteral("127.0.0.2"),
        const Json& echo = FakeTarget::defaultEchoReply(), quint16 discoveryPort = 0, quint16 probePort = 0,
        ConnectionTiming linkTiming = tarvex::target::test::fastTiming(),
        NetworkScanTiming scanTiming = scaledScanTiming())
        : link(host, echo, linkTiming)
    {
        clock.start();
        scan = std::make_unique<NetworkScan>(&repo, discoveryPort != 0 ? discoveryPort : unusedSoloPort(),
            probePort != 0 ? probePort : link.target.port(), scanTiming);
        SoloConnectionHooks hooks;
        hooks.isShown = [this] { return shown; };
        hooks.log = [this](const QString& line) {
            log.append(line);
            logTimes.append(clock.elapsed());
        };
        hooks.targetType = [] { return tarvex::training::TargetType::airPistol; };
        hooks.eventType = [this] { return event; };
        // The list comes by value because this is a coroutine: its frame then holds a list of its
        // own, where a reference might outlive the caller's.
        hooks.chooseTarget
            = [this](QList<DiscoveredDevice> devices) -> QCoro::Task<std::optional<DiscoveredDevice>> {
            chooserLists.append(devices);
            if (!chooserPick || *chooserPick >= devices.size()) {
                co_return std::nullopt;
            }
            co_return devices.at(*chooserPick);
        };
        // With dialogChoice empty the dialog returns at once without a device, as if the user had
        // closed it. The notice is kept so a test can check why the dialog was opened.
        hooks.openScanDialog = [this](QString notice) -> QCoro::Task<std::optional<DiscoveredDevice>> {
            dialogNotices.append(notice);
            co_return dialogChoice;
        };
        hooks.showConnectionIssue = [this] { ++connectionIssues; };
        hooks.afterConnected = [this] {
            ++afterConnected;
            if (onAfterConnected) {
                onAfterConnected();
            }
        };
        solo = std::make_unique<SoloConnection>(*link.handler, *scan, &repo, hooks, scaledSoloTiming());
        // The connection hears of a dropped link and of target messages through these two
        // forwards. Without them a closed target would start no recovery, and an answering one
        // would not be noticed.
        link.onDisconnected = [this] { solo->onLinkLost(); };
        link.onMessage = [this](const QString& text) { solo->noteTargetMessage(text); };
    }

    // Mode and address are set before dialling, since connectToTarget takes no arguments. The
    // result is the connection's own view once the task has ended, which a failed dial turns into
    // false.
    bool connectTo(NetworkMode mode)
    {
        solo->setSelectedMode(mode);
        solo->setTarget(link.target.host(), link.target.port());
        runTask(solo->connectToTarget());
        return solo->targetConnected();
    }

    // Gives the first occurrence, or -1 when the line was never logged, so use it for lines
    // already known to be there.
    int indexOf(const QString& line) const { return static_cast<int>(log.indexOf(line)); }
};

} // namespace

class tst_SoloConnection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theLadderTriesTheActiveTargetThriceThenScans()
    {
        Solo s;
        // A default saved at the active target's own address is not tried again.
        SavedDevice saved;
        saved.name = QStringLiteral("Lane 2");
        saved.ip = QStringLiteral("127.0.0.2");
        saved.port = s.link.target.port();
        saved.createdAt = QDateTime::currentDateTime();
        saved.isDefault = true;
        QVERIFY(runTask(s.repo.insert(saved)).has_value());
        QVERIFY(s.connectTo(NetworkMode::range));
        QCOMPARE(s.solo->activeTargetHost(), std::optional<QString>(QStringLiteral("127.0.0.2")));
        QVERIFY(s.solo->clockTickerRunning());
        // The first connection has logged lines too; dropping them lets the recovery log be
        // compared from index 0. The times go with them so that the indexes still match.
        s.log.clear();
        s.logTimes.clear();

        // Refusing comes before closing: otherwise a reconnection could succeed at once and the
        // recovery would never run through its steps.
        s.link.target.refuseConnections();
        s.link.target.closeClient();
        QVERIFY(waitUntil([&] { return !s.dialogNotices.isEmpty(); }, 10000));

        // The whole ladder in order: the access point is skipped, the active target gets three
        // tries, the saved default adds nothing because it has the same address, and the scan
        // dialog comes last. Just this prefix is compared, since the background scan logs further
        // lines after it.
        const QStringList expected { QStringLiteral("Starting connection recovery..."),
            QStringLiteral("Recovery: Skipping AP (different subnet)"),
            QStringLiteral("Recovery: Trying active target (attempt 1/3)..."),
            QStringLiteral("Recovery attempt 1 failed"),
            QStringLiteral("Recovery: Trying active target (attempt 2/3)..."),
            QStringLiteral("Recovery attempt 2 failed"),
            QStringLiteral("Recovery: Trying active target (attempt 3/3)..."),
            QStringLiteral("Recovery attempt 3 failed"),
            QStringLiteral("Recovery: No reachable default targets"),
            QStringLiteral("Recovery: Opening network scan...") };
        QCOMPARE(s.log.mid(0, expected.size()), expected);
        QCOMPARE(s.dialogNotices,
            QStringList { QStringLiteral("Could not reach saved target. Scanning for devices...") });
        QCOMPARE(s.solo->recoveryStep(), RecoveryStep::idle);
        QVERIFY(!s.solo->scanDialogOpen());
        // The attempts wait for the recovery timer between them.
        for (int attempt = 1; attempt < 3; ++attempt) {
            // Time from the failure of one attempt to the start of the next. The bound is 80 of
            // the 100 ms, because a timer may fire a little early.
            const qint64 gap
                = s.logTimes.at(s.indexOf(
                      QStringLiteral("Recovery: Trying active target (attempt %1/3)...").arg(attempt + 1)))
                - s.logTimes.at(s.indexOf(QStringLiteral("Recovery attempt %1 failed").arg(attempt)));
            QVERIFY2(gap >= scaledSoloTiming().recoveryRetryMs * 8 / 10, QByteArray::number(gap));
        }
        QVERIFY(!s.log.contains(QStringLiteral("Recovery: Trying default Lane 2...")));

        // The dialog closed without a choice: the background scan finds the target when it is back.
        QVERIFY(s.log.contains(QStringLiteral("Background scan: polling every 5s...")));
        // The test makes no further call to the connection. The ladder is idle and the dialog
        // closed, so the target accepting connections again must be enough for the background scan
        // to bring the link back.
        s.link.target.refuseConnections(false);
        QVERIFY(waitUntil([&] { return s.solo->targetConnected(); }, 5000));
        QVERIFY(s.log.contains(QStringLiteral("Background scan: found target at 127.0.0.2, connecting...")));
        QVERIFY(!s.solo->backgroundScanRunning());
    }

    void theLadderStopsWhenTheTargetIsBack()
    {
        Solo s;
        QVERIFY(s.connectTo(NetworkMode::range));
        s.link.target.refuseConnections();
        s.link.target.closeClient();
        // Waits for the first failure so that the target returns in the middle of the ladder, with
        // two attempts still to come.
        QVERIFY(waitUntil([&] { return s.log.contains(QStringLiteral("Recovery attempt 1 failed")); }, 5000));
        s.link.target.refuseConnections(false);
        QVERIFY(waitUntil([&] { return s.solo->targetConnected(); }, 5000));
        QCOMPARE(s.solo->recoveryStep(), RecoveryStep::idle);
        QCOMPARE(s.log.last(), QStringLiteral("Successfully connected to target system"));
        // Three retry intervals of 100 ms: a recovery timer left running after the link came back
        // would have had time to log a second failure.
        spinFor(300);
        QVERIFY(!s.log.contains(QStringLiteral("Recovery attempt 2 failed")));
        QVERIFY(s.dialogNotices.isEmpty());
        // Once for the first connection and once for the restored one.
        QCOMPARE(s.afterConnected, 2);
    }

    void aLinkBackAfterAClosedTargetLosesNoShot_data()
    {
        QTest::addColumn<int>("awayMs");
        QTest::addColumn<int>("reconnectWaitMs");
        // Back at once: the handler's own reconnection restores the link before the recovery
        // check, which must leave it alone.
        QTest::newRow("handler reconnects") << 0 << 40;
        // Away past the check: the ladder connects first, between two of the handler's attempts,
        // and the handler's next attempt must leave that link alone.
        QTest::newRow("ladder reconnects") << 400 << 300;
    }

    void aLinkBackAfterAClosedTargetLosesNoShot()
    {
        QFETCH(int, awayMs);
        QFETCH(int, reconnectWaitMs);
        ConnectionTiming linkTiming = tarvex::target::test::fastTiming();
        linkTiming.reconnectWaitMs = reconnectWaitMs;
        Solo s(QStringLiteral("127.0.0.2"), FakeTarget::defaultEchoReply(), 0, 0, linkTiming);
        QVERIFY(s.connectTo(NetworkMode::range));
        FakeTarget& target = s.link.target;

        // What the target sent while a client was there, by the shot's x coordinate.
        QList<double> sent;
        int next = 0;
        // Numbers every shot but records it only when a client was there to get it, so a shot
        // fired into the gap is not counted as lost. Steps of 0.25 are exact in binary and survive
        // rounding to hundredths, so sent and received values can be compared for equality.
        const auto sendShot = [&] {
            ++next;
            if (target.hasClient()) {
                const double x = next * 0.25;
                target.sendShot(x, 1.0);
                sent.append(x);
            }
        };
        for (int shot = 0; shot < 10; ++shot) {
            sendShot();
        }
        QVERIFY(waitUntil([&] { return s.link.recorder.shots.size() == 10; }));

        if (awayMs > 0) {
            target.refuseConnections();
        }
        target.closeClient();
        // The loss has to be noticed before the test goes on, or the wait for a client below could
        // be met by the old connection.
        QVERIFY(waitUntil([&] { return s.link.recorder.disconnects == 1; }));
        if (awayMs > 0) {
            spinFor(awayMs);
            target.refuseConnections(false);
        }
        QVERIFY(waitUntil([&] { return target.hasClient(); }, 5000));
        // The screen counts a restored link as soon as it is up, before the recovery check is due.
        QVERIFY(waitUntil([&] { return s.solo->targetConnected(); }, scaledSoloTiming().recoveryCheckMs));

        // Shots all through the time the recovery check and the handler's own attempts could
        // still cut the link.
        QElapsedTimer shooting;
        shooting.start();
        // The 1200 ms span more than four recovery checks of 250 ms and four of the longer
        // reconnection waits. At 20 ms or more a round this gives at most about 60 shots on top of
        // the first ten; the bound of 40 below makes sure that enough were sent to mean something.
        while (shooting.elapsed() < 1200) {
            sendShot();
            spinFor(20);
        }
        QVERIFY(waitUntil([&] { return s.link.recorder.shots.size() >= sent.size(); }));
        spinFor(100);

        QList<double> received;
        for (const tarvex::training::Shot& shot : std::as_const(s.link.recorder.shots)) {
            received.append(shot.x);
        }
        // Equal lists prove more than equal counts: across the break no shot is lost, doubled or
        // out of order.
        QCOMPARE(received, sent);
        QVERIFY(sent.size() > 40);
        // The first connection and a single restored one. A third would mean that the handler and
        // the ladder had both dialled and one had replaced the other's link.
        QCOMPARE(target.connectionCount(), 2);
        QVERIFY(s.solo->targetConnected());
        QCOMPARE(s.solo->recoveryStep(), RecoveryStep::idle);
        QCOMPARE(s.link.recorder.disconnects, 1);
        QCOMPARE(s.link.recorder.count(QStringLiteral("Disconnected from target system")), 0);
        // The hardware settings go out again on the restored link.
        QCOMPARE(s.afterConnected, 2);
        // When the handler was quicker, the recovery must not even have begun. In the other row
        // the ladder is the one that reconnects, so its lines are allowed.
        if (awayMs == 0) {
            QVERIFY(!s.log.contains(QStringLiteral("Starting connection recovery...")));
        }
    }

    void loopbackRefusesTheDefaultAddressButStillScans_data()
    {
        QTest::addColumn<NetworkMode>("mode");
        QTest::newRow("range") << NetworkMode::range;
        QTest::newRow("lan") << NetworkMode::lan;
        QTest::newRow("direct") << NetworkMode::direct;
    }

    void loopbackRefusesTheDefaultAddressButStillScans()
    {
        QFETCH(NetworkMode, mode);
        // The expected refusals depend on the process being confined to loopback; elsewhere the
        // default address would really be dialled.
        QVERIFY(tarvex::NetworkEnvironment::isLoopbackOnly());
        // A second target on a loopback address of its own, with ports picked by the system. The
        // scan is pointed at these ports, while the link's own target refuses connections, so a
        // successful connection can be traced to this one.
        FakeTarget found;
        QVERIFY(found.listen(0, QStringLiteral("127.0.0.3")));
        QVERIFY(found.listenForDiscovery(0, QStringLiteral("127.0.0.3")));
        // This scan must sweep 127.0.0.x to the found target before its limit. A shortened limit
        // (400 ms, then 2 s) was outlasted by that sweep on a machine whose every core was busy, so
        // the scan keeps the product's own limit: how fast the sweep runs is not what this checks.
        NetworkScanTiming sweepTiming = scaledScanTiming();
        sweepTiming.scanLimitMs = NetworkScanTiming {}.scanLimitMs;
        sweepTiming.resultDelayMs = NetworkScanTiming {}.resultDelayMs;
        Solo s(QStringLiteral("127.0.0.2"), FakeTarget::defaultEchoReply(), found.discoveryPort(), found.port(),
            tarvex::target::test::fastTiming(), sweepTiming);
        s.link.target.refuseConnections();
        PreferenceStore preferences;
        // The mode goes in through the stored preference, so loading is exercised as well. No host
        // is stored, which is why the default address is the one that gets dialled and refused.
        preferences.setString(QStringLiteral("connection_mode"), tarvex::training::valueName(mode));
        s.solo->loadConnectionSettings(preferences);
        QCOMPARE(s.solo->targetHost(), QStringLiteral("192.168.109.109"));
        // Attached before the dial because the refusal is cleared again once a target connects.
        // The signals keep both events: the first carries the refusal, the last an empty text.
        QSignalSpy refusals(s.solo.get(), &SoloConnection::dialRefusalChanged);

        // The scan's whole limit and its result delay, then the dial.
        runTask(s.solo->connectByMode(), 30000);

        const QString refusal = QStringLiteral("Not connecting to 192.168.109.109: loopback-only network");
        QVERIFY(s.log.contains(refusal));
        QVERIFY(!refusals.isEmpty());
        QCOMPARE(refusals.first().first().toString(), refusal);
        // Direct mode does not scan, so here the refusal is the end: no host has reached the
        // handler, and the refusal stays on show instead of being cleared.
        if (mode == NetworkMode::direct) {
            QVERIFY(!s.log.contains(QStringLiteral("Scanning for DIRECT targets...")));
            QVERIFY(!s.link.handler->lastHost().has_value());
            QVERIFY(!s.solo->targetConnected());
            QCOMPARE(s.solo->dialRefusal(), refusal);
            return;
        }
        // The scan line has to follow the refusal immediately. A refused default address must not
        // end the search in the modes that scan.
        QCOMPARE(s.log.at(s.indexOf(refusal) + 1),
            QStringLiteral("Scanning for ") + networkModeLabel(mode) + QStringLiteral(" targets..."));
        QVERIFY(s.solo->targetConnected());
        QCOMPARE(s.solo->activeTargetHost(), std::optional<QString>(QStringLiteral("127.0.0.3")));
        QCOMPARE(found.connectionCount() >= 1, true);
        QVERIFY(found.hasClient());
        // Connected: the status bar has nothing left to refuse.
        QCOMPARE(s.solo->dialRefusal(), QString());
        QCOMPARE(refusals.last().first().toString(), QString());
    }

    void directModeConnectsToTheAccessPointOnly_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("connectLine");
        // An address outside the access point's network is replaced by the default access point
        // address. The other row is on that network and is dialled as set, with its own port
        // 10905.
        QTest::newRow("elsewhere") << QStringLiteral("10.0.0.5") << 10901
                                   << QStringLiteral(
                                          "Direct (AP) mode — connecting to 192.168.109.109:10901 (no scan)");
        QTest::newRow("access point network")
            << QStringLiteral("192.168.109.23") << 10905
            << QStringLiteral("Direct (AP) mode — connecting to 192.168.109.23:10905 (no scan)");
    }

    void directModeConnectsToTheAccessPointOnly()
    {
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, connectLine);
        Solo s;
        s.solo->setSelectedMode(NetworkMode::direct);
        s.solo->setTarget(host, static_cast<quint16>(port));
        QSignalSpy refusals(s.solo.get(), &SoloConnection::dialRefusalChanged);
        runTask(s.solo->connectByMode());
        QCOMPARE(s.log.first(), connectLine);
        // Confined to loopback the address is refused before any packet; a refusal is no failed
        // connect, so no recovery retries it.
        const QString dialled = connectLine.section(QLatin1Char(' '), 6, 6).section(QLatin1Char(':'), 0, 0);
        const QString refusal = QStringLiteral("Not connecting to %1: loopback-only network").arg(dialled);
        QCOMPARE(s.log.at(1), refusal);
        QCOMPARE(s.solo->dialRefusal(), refusal);
        QCOMPARE(refusals.size(), 1);
        // Three retry intervals, long enough for a recovery to have started had the refusal been
        // taken for a failed connect.
        spinFor(scaledSoloTiming().recoveryRetryMs * 3);
        QVERIFY(!s.log.contains(QStringLiteral("Starting connection recovery...")));
        QVERIFY(!s.link.handler->lastHost().has_value());
        QCOMPARE(s.scan->status(), ScanStatus::idle);
    }

    void aSuppressedRecoveryDoesNotStart()
    {
        Solo s;
        s.link.target.refuseConnections();
        // Set before dialling, because the failed connect is what would start a recovery. The
        // failure itself is still logged, so suppression hides nothing from the user.
        s.solo->setRecoverySuppressed(true);
        s.solo->setSelectedMode(NetworkMode::range);
        s.solo->setTarget(s.link.target.host(), s.link.target.port());
        runTask(s.solo->connectToTarget());
        QVERIFY(s.log.last().startsWith(QStringLiteral("Connection failed: ")));
        spinFor(200);
        QVERIFY(!s.log.contains(QStringLiteral("Starting connection recovery...")));
        // After the failed connect no address may remain marked as being in a handshake with the
        // scan.
        QCOMPARE(s.scan->handshakeIp(), std::optional<QString>());
    }

    // An empty pick closes the chooser, and an empty connectedTo means that no connection is
    // expected. One saved default is connected without asking, while two defaults or none bring up
    // the chooser.
    void searchesTheNetworkInRangeMode_data()
    {
        QTest::addColumn<QStringList>("defaults");
        QTest::addColumn<std::optional<int>>("pick");
        QTest::addColumn<QString>("connectedTo");
        QTest::addColumn<bool>("chooser");
        QTest::newRow("one default") << QStringList { QStringLiteral("127.0.0.4") } << std::optional<int>()
                                     << QStringLiteral("127.0.0.4") << false;
        QTest::newRow("both defaults")
            << QStringList { QStringLiteral("127.0.0.3"), QStringLiteral("127.0.0.4") }
            << std::optional<int>(1) << QStringLiteral("127.0.0.4") << true;
        QTest::newRow("no default") << QStringList {} << std::optional<int>(0) << QStringLiteral("127.0.0.3")
                                    << true;
        QTest::newRow("closed chooser") << QStringList {} << std::optional<int>() << QString() << true;
    }

    void searchesTheNetworkInRangeMode()
    {
        QFETCH(QStringList, defaults);
        QFETCH(std::optional<int>, pick);
        QFETCH(QString, connectedTo);
        QFETCH(bool, chooser);
        // Two announcing targets; the link's own fake stays unused.
        std::list<FakeTarget> targets;
        // With port 0 the first target gets ports from the system; the second then binds the same
        // numbers on its own address. The scan takes a single discovery port and a single probe
        // port, so both targets have to share them.
        quint16 discoveryPort = 0;
        quint16 tcpPort = 0;
        for (const QString& host : { QStringLiteral("127.0.0.4"), QStringLiteral("127.0.0.3") }) {
            // A std::list never moves its elements, so the reference and the listening target stay
            // valid while the next one is added. Bravo is created before Alpha, so the chooser
            // showing Alpha first cannot come from the order of creation.
            FakeTarget& target = targets.emplace_back();
            QVERIFY(target.listen(tcpPort, host));
            tcpPort = target.port();
            Json echo = FakeTarget::defaultEchoReply();
            echo["NAME"] = host == QStringLiteral("127.0.0.3") ? "Alpha" : "Bravo";
            target.setEchoReply(echo);
            QVERIFY(target.listenForDiscovery(discoveryPort, host));
            discoveryPort = target.discoveryPort();
            target.setAnnounce(FakeTarget::announce(QString::fromStdString(echo["NAME"].get<std::string>()),
                host, QStringLiteral("0.0.0.0"), tcpPort, QStringLiteral("V2.5.1"), 0,
                QStringLiteral("GREEN"), QStringLiteral("RED")));
        }
        Solo s(QStringLiteral("127.0.0.2"), FakeTarget::defaultEchoReply(), discoveryPort, tcpPort);
        s.link.target.refuseConnections();
        for (const QString& address : defaults) {
            SavedDevice device;
            device.name = address;
            device.ip = address;
            device.port = tcpPort;
            device.createdAt = QDateTime::currentDateTime();
            device.isDefault = true;
            QVERIFY(runTask(s.repo.insert(device)).has_value());
        }
        PreferenceStore preferences;
        s.solo->setPreferenceStore(&preferences);
        // The search starts in LAN although the targets turn up under RANGE, so a connection
        // includes a change of mode, which the end of the test checks both in the connection and
        // in the preference store.
        s.solo->setSelectedMode(NetworkMode::lan);
        s.chooserPick = pick;

        runTask(s.solo->connectByMode(), 15000);
        // Confined to loopback the stored default address is refused; the search goes on.
        QCOMPARE(s.log.first(), QStringLiteral("Not connecting to 192.168.109.109: loopback-only network"));
        QCOMPARE(s.log.at(1), QStringLiteral("Scanning for LAN targets..."));
        // A scan that has found every stored device ends early, so with one stored default the other
        // target is counted only when it answers first.
        QVERIFY(s.log.contains(QStringLiteral("No LAN targets — found 2 on RANGE. Switching mode..."))
            || (defaults.size() == 1
                && s.log.contains(QStringLiteral("No LAN targets — found 1 on RANGE. Switching mode..."))));
        QCOMPARE(s.chooserLists.size(), chooser ? 1 : 0);
        if (chooser) {
            QVERIFY(s.log.contains(QStringLiteral("2 targets found — select one")));
            QCOMPARE(s.chooserLists.first().first().displayName(), QStringLiteral("Alpha"));
            QCOMPARE(s.chooserLists.first().last().displayName(), QStringLiteral("Bravo"));
        } else {
            QVERIFY(s.log.contains(QStringLiteral("Auto-connecting to saved default: Bravo")));
        }
        if (connectedTo.isEmpty()) {
            QVERIFY(!s.solo->targetConnected());
            // Closing the chooser leaves the mode as it was: the log has already announced the
            // switch to RANGE, but it takes effect only with a chosen target.
            QCOMPARE(s.solo->selectedMode(), NetworkMode::lan);
            return;
        }
        QVERIFY(s.solo->targetConnected());
        QCOMPARE(s.solo->activeTargetHost(), std::optional<QString>(connectedTo));
        QCOMPARE(s.solo->selectedMode(), NetworkMode::range);
        QVERIFY(s.log.contains(QStringLiteral("Connection mode: RANGE")));
        // The new mode has to reach the store given to setPreferenceStore, not just the running
        // object.
        QCOMPARE(preferences.getString(QStringLiteral("connection_mode")), QStringLiteral("range"));
        QVERIFY(!s.scan->handshakeIp().has_value());
    }

    void aSecondSearchReturnsAtOnceAndNothingFoundRetries()
    {
        Solo s;
        s.link.target.refuseConnections();
        s.solo->setSelectedMode(NetworkMode::range);
        // Held by a shared pointer because the callback may still run after this function has
        // returned, when a plain local would be gone.
        auto firstDone = std::make_shared<bool>(false);
        QCoro::connect(s.solo->connectByMode(), s.solo.get(), [firstDone] { *firstDone = true; });
        // The second call gets 50 ms while the scan may take 400 ms, so it can finish only by
        // giving up at once. The first search still being open and a single scanning line show
        // that it neither waited nor started another scan.
        QVERIFY(runTask(s.solo->connectByMode(), 50));
        QVERIFY(!*firstDone);
        QCOMPARE(s.log.count(QStringLiteral("Scanning for RANGE targets...")), 1);
        QVERIFY(waitUntil([&] { return *firstDone; }, 5000));
        // The text names 10 s, but the scaled timer waits 200 ms, so the second round fits into
        // the limit below.
        QVERIFY(s.log.contains(QStringLiteral("No RANGE targets found. Retrying in 10s...")));
        // The retry scans again and searches again.
        QVERIFY(waitUntil(
            [&] { return s.log.count(QStringLiteral("No RANGE targets found. Retrying in 10s...")) >= 2; },
            5000));
        // From here on isShown answers false, for a retry that may still be pending.
        s.shown = false;
    }

    void afterConnectingAsksForTheNameAndWatchesTheAnswer_data()
    {
        QTest::addColumn<bool>("named");
        QTest::newRow("named") << true;
        QTest::newRow("silent about its name") << false;
    }

    void afterConnectingAsksForTheNameAndWatchesTheAnswer()
    {
        QFETCH(bool, named);
        Json echo = FakeTarget::defaultEchoReply();
        // Removing the name from the echo gives a target that accepts the connection but does not
        // say what it is called.
        if (!named) {
            echo.erase("NAME");
        }
        Solo s(QStringLiteral("127.0.0.2"), echo);
        QVERIFY(s.connectTo(NetworkMode::range));
        QVERIFY(s.log.contains(QStringLiteral("Successfully connected to target system")));
        QCOMPARE(s.afterConnected, 1);
        // Runs 200 ms past the 400 ms at which a connection issue is due, so both the notice and
        // its absence are settled. The name request, due at 150 ms, has had its time by then as
        // well.
        spinFor(scaledSoloTiming().connectionIssueMs + 200);
        QCOMPARE(s.connectionIssues, named ? 0 : 1);
        QCOMPARE(s.solo->targetAnswered(), named);
        // The silent target is asked once, not repeatedly, and a name given in the echo makes the
        // request needless.
        QCOMPARE(s.link.target.countReceived(QStringLiteral("{\"GET_NAME\":0}")), named ? 0 : 1);
        QCOMPARE(s.log.contains(QStringLiteral("Requesting target name using fallback method")), !named);
    }

    void theCourseCommandFollowsTheConnection()
    {
        // The course event is a 25 m one, so the fake target answers as model 2 instead of with
        // the default echo.
        Solo s(QStringLiteral("127.0.0.2"), SoloLink::model2Echo());
        s.event = EventType::sportsPistol25m;
        Course25mHooks hooks;
        hooks.sendCommand = [&s](const QString& line) { s.link.handler->sendCommand(line); };
        hooks.isConnected = [&s] { return s.solo->targetConnected(); };
        hooks.eventType = [] { return std::optional(EventType::sportsPistol25m); };
        Course25m course(hooks, 100);
        course.state().course25mActive = true;
        course.state().matchMode25m = tarvex::training::MatchMode25m::match60;
        // The event command hangs on the hook that the connection calls once the link is up. Sent
        // any earlier, it would find isConnected false.
        s.onAfterConnected = [&course] { course.send25mEventCommand(); };

        QVERIFY(s.connectTo(NetworkMode::range));
        QVERIFY(waitUntil([&] { return !s.link.received(QStringLiteral("{\"EVENT\"")).isEmpty(); }));
        // The first command has arrived; 250 ms more give a second one time to show up, since
        // exactly one is allowed.
        spinFor(250);
        QCOMPARE(s.link.received(QStringLiteral("{\"EVENT\"")),
            QStringList { QStringLiteral(R"({"EVENT":"SPORTS_25M","MODE":"MATCH60"})") });
    }

    void readsTheConnectionPreferences_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<NetworkMode>("mode");
        QTest::newRow("lan") << QStringLiteral("lan") << NetworkMode::lan;
        QTest::newRow("range") << QStringLiteral("range") << NetworkMode::range;
        // Two older spellings stay readable: sta gives range and ap gives direct. Unknown and
        // missing values also give direct, the mode that connects without a scan.
        QTest::newRow("older sta") << QStringLiteral("sta") << NetworkMode::range;
        QTest::newRow("older ap") << QStringLiteral("ap") << NetworkMode::direct;
        QTest::newRow("other") << QStringLiteral("wifi") << NetworkMode::direct;
        QTest::newRow("absent") << QString() << NetworkMode::direct;
    }

    void readsTheConnectionPreferences()
    {
        QFETCH(QString, stored);
        QFETCH(NetworkMode, mode);
        Solo s;
        PreferenceStore preferences;
        // The absent row leaves the key unwritten, because a stored empty string would be a
        // different case.
        if (!stored.isEmpty()) {
            preferences.setString(QStringLiteral("connection_mode"), stored);
        }
        s.solo->loadConnectionSettings(preferences);
        QCOMPARE(s.solo->selectedMode(), mode);
        // At most the mode was stored, so host, port and brightness have to come out at their
        // defaults.
        QCOMPARE(s.solo->targetHost(), QStringLiteral("192.168.109.109"));
        QCOMPARE(s.solo->targetPort(), quint16(10901));
        QCOMPARE(s.solo->ledBrightness(), 75);
        QCOMPARE(connection_preferences::loadConnectionModeGlobal(preferences), mode);
        // This getter takes no store and has to agree with the mode just loaded, so it comes after
        // the load; before it, a mode from an earlier row could still be in place.
        QCOMPARE(connection_preferences::connectionModeGlobal(), mode);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_SoloConnection)
#include "tst_solo_connection.moc"
