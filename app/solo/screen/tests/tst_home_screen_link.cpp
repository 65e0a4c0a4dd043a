/*
 * Drives a HomeScreenController against the loopback target of SoloFixture and checks how it
 * connects, how it recovers a lost link and how it refuses addresses outside loopback. The mode is
 * stored as a preference, the waits are shortened, and initHomeScreen then starts the work, which
 * goes on in the event loop. The tests therefore wait on the controller's state or on its
 * targetLog, whose lines act as the trace of the steps taken. The fixture is declared ahead of the
 * screen in each test, so it outlives the screen that uses its services.
 */
#include "solo/screen/tests/solo_test_fixture.h"

#include "platform/network_environment.h"
#include "target/network_scan.h"
#include "target/solo_connection.h"
#include "tests/support/event_loop.h"

#include <QHostAddress>
#include <QSignalSpy>
#include <QTest>
#include "tests/support/test_runner.h"

namespace tarvex::solo::test
{

using training::MatchMode;

namespace
{

target::SoloConnectionTiming shortTiming()
{
    // Retries and checks of 40 ms let many rounds fit into the waits of 3000 and 5000 ms used
    // below. nameFallbackMs and connectionIssueMs are kept as long as the longest of those waits,
    // far apart from the short retries.
    target::SoloConnectionTiming timing;
    timing.recoveryRetryMs = 40;
    timing.recoveryCheckMs = 40;
    timing.connectByModeRetryMs = 100;
    timing.backgroundScanMs = 40;
    timing.discoveryWaitMs = 100;
    timing.discoverySettleMs = 10;
    timing.nameFallbackMs = 5000;
    timing.connectionIssueMs = 5000;
    timing.clockTickMs = 1000;
    return timing;
}

bool logHas(const HomeScreenController& screen, const QString& text)
{
    // The filter matches a case-sensitive substring, so callers can pass just the fixed start of a
    // message and leave out the address or count that follows.
    return !screen.state.targetLog.filter(text).isEmpty();
}

bool isLoopback(const std::optional<QString>& host)
{
    // No host at all passes, since nothing was dialled. Text that does not parse as an IP address
    // gives a null QHostAddress and fails, so a host name such as "localhost" would not count as
    // loopback here.
    return !host || QHostAddress(*host).isLoopback();
}

} // namespace

// Qt Test runs the private slots as tests and feeds each one from the slot of the same name ending
// in _data, where there is one. makeScreen sits outside the slots section, so it is a plain helper
// and is not run by itself.
class tst_home_screen_link : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<HomeScreenController> makeScreen(SoloFixture& f, target::NetworkMode mode)
    {
        // The mode has to be stored before initHomeScreen runs, because the screen takes its
        // networkMode from this preference.
        f.preferences->setString(QStringLiteral("connection_mode"), training::valueName(mode));
        HomeScreenServices services = f.services();
        services.soloConnectionTiming = shortTiming();
        // The ladder redials the address the link just lost; the real spacing would outlast the wait.
        services.connectionTiming.attemptSpacingMs = 40;
        auto screen = std::make_unique<HomeScreenController>(
            SoloFixture::preset(MatchMode::practice), std::nullopt, services);
        // Only direct mode connects by itself. In range mode the screen stays idle after start-up,
        // so a test has to call connectToTarget or startRecovery to get things moving.
        screen->state.autoConnect = mode == target::NetworkMode::direct;
        screen->initHomeScreen();
        return screen;
    }

private Q_SLOTS:
    void connectsThroughTheConnectionFlow()
    {
        SoloFixture f;
        auto screen = makeScreen(f, target::NetworkMode::direct);

        QVERIFY(tarvex::test::waitUntil([&] { return screen->state.isConnected; }));
        target::SoloConnection* link = screen->soloConnection();
        QVERIFY(link);
        QVERIFY(link->targetConnected());
        QCOMPARE(link->activeTargetHost(), std::optional<QString>(f.target->host()));
        QCOMPARE(link->activeTargetPort(), std::optional<quint16>(f.target->port()));
        // A second dial that reached the target, for instance from a retry running beside the
        // first attempt, would raise this count to 2.
        QCOMPARE(f.target->connectionCount(), 1);
        QVERIFY(logHas(*screen, QStringLiteral("Connecting to target at ")));
        QVERIFY(logHas(*screen, QStringLiteral("Successfully connected to target system")));
        // The loopback target stands in for the access point; the access point is never dialled.
        QCOMPARE(screen->connection()->lastHost(), std::optional<QString>(f.target->host()));
    }

    // Each row lists log fragments in the order they must appear. The last one also sets the
    // moment at which the test lets the target accept connections again, so it has to be a step
    // that is reached while the target is still refusing.
    void lostLinkRunsTheRecoveryLadder_data()
    {
        QTest::addColumn<target::NetworkMode>("mode");
        QTest::addColumn<QStringList>("steps");

        QTest::newRow("direct") << target::NetworkMode::direct
                                << QStringList { QStringLiteral("Starting connection recovery..."),
                                       QStringLiteral("Recovery: retrying direct AP (") };
        QTest::newRow("range") << target::NetworkMode::range
                               << QStringList { QStringLiteral("Starting connection recovery..."),
                                      QStringLiteral("Recovery: Skipping AP (different subnet)"),
                                      QStringLiteral("Recovery: Trying active target (attempt 1/3)...") };
    }

    void lostLinkRunsTheRecoveryLadder()
    {
        QFETCH(target::NetworkMode, mode);
        QFETCH(QStringList, steps);

        SoloFixture f;
        auto screen = makeScreen(f, mode);
        if (mode != target::NetworkMode::direct) {
            // Range and LAN search the network first; here the stored target is dialled at once.
            screen->connectToTarget();
        }
        QVERIFY(tarvex::test::waitUntil([&] { return screen->state.isConnected; }));

        // Away for a while: a target back at once is taken up by the link's own reconnection,
        // and the ladder has nothing to do.
        f.target->refuseConnections();
        // Refusal is already switched on when the client is dropped. In the other order a quick
        // redial could get in between the two calls and the ladder would not start.
        f.target->closeClient();
        QVERIFY(tarvex::test::waitUntil([&] { return logHas(*screen, steps.constLast()); }, 5000));
        f.target->refuseConnections(false);
        qsizetype at = -1;
        // The log keeps growing while the ladder runs. This copy, taken once the last expected
        // step is in, gives the search a fixed list.
        const QStringList lines = screen->state.targetLog;
        for (const QString& step : steps) {
            qsizetype found = -1;
            for (qsizetype i = at + 1; i < lines.size(); ++i) {
                if (lines.at(i).contains(step)) {
                    found = i;
                    break;
                }
            }
            QVERIFY2(found > at, qPrintable(QStringLiteral("missing or out of order: ") + step));
            at = found;
        }
        // The ladder brings the target back.
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                // Both conditions are needed: the link can be up again while the ladder has not
                // yet returned to idle.
                return screen->state.isConnected
                    && screen->soloConnection()->recoveryStep() == target::RecoveryStep::idle;
            },
            5000));
        // One connection from the start and at least one from the recovery. The count is a lower
        // bound because several retries may get through.
        QVERIFY(f.target->connectionCount() >= 2);
        QVERIFY(isLoopback(screen->connection()->lastHost()));
    }

    void messagesNamingTheTargetCountAsItsAnswer()
    {
        SoloFixture f;
        auto screen = makeScreen(f, target::NetworkMode::direct);
        QVERIFY(tarvex::test::waitUntil([&] { return screen->state.isConnected; }));
        // The answer is awaited separately from the connection, with its own 3 seconds, so a
        // failure shows which of the two did not come.
        QVERIFY(tarvex::test::waitUntil([&] { return screen->soloConnection()->targetAnswered(); }, 3000));
    }

    void neverDialsOutsideLoopback_data()
    {
        QTest::addColumn<QString>("storedHost");
        QTest::addColumn<target::NetworkMode>("mode");

        // The empty host stands for no stored address: the test removes the preference instead of
        // storing an empty text.
        QTest::newRow("direct, default address") << QString() << target::NetworkMode::direct;
        QTest::newRow("direct, private address") << QStringLiteral("10.1.2.3") << target::NetworkMode::direct;
        QTest::newRow("range, access point network")
            << QStringLiteral("192.168.109.23") << target::NetworkMode::range;
        QTest::newRow("lan, private address") << QStringLiteral("10.1.2.3") << target::NetworkMode::lan;
    }

    void neverDialsOutsideLoopback()
    {
        QFETCH(QString, storedHost);
        QFETCH(target::NetworkMode, mode);

        // This guard comes before any screen exists. If it fails, the test returns here and
        // nothing is dialled.
        QVERIFY(NetworkEnvironment::isLoopbackOnly());
        SoloFixture f;
        if (storedHost.isEmpty()) {
            f.preferences->remove(QStringLiteral("connection_ip_address"));
        } else {
            f.preferences->setString(QStringLiteral("connection_ip_address"), storedHost);
        }
        f.preferences->setString(QStringLiteral("connection_mode"), training::valueName(mode));
        HomeScreenServices services = f.services();
        services.soloConnectionTiming = shortTiming();
        // The ladder redials the address the link just lost; the real spacing would outlast the wait.
        services.connectionTiming.attemptSpacingMs = 40;
        // The screen is built by hand because makeScreen would set autoConnect from the mode. Here
        // it keeps the value it starts with.
        auto screen = std::make_unique<HomeScreenController>(
            SoloFixture::preset(MatchMode::practice), std::nullopt, services);
        screen->initHomeScreen();
        QCOMPARE(screen->state.networkMode, mode);

        // Start-up, the connect action, the return to the foreground and, off the direct mode, the
        // whole recovery ladder down to its scan dialog with a non-loopback active target.
        QVERIFY(
            tarvex::test::waitUntil([&] { return logHas(*screen, QStringLiteral("Not connecting to ")); }));
        screen->connectToTarget();
        screen->handleApplicationResumed();
        target::SoloConnection* link = screen->soloConnection();
        if (mode == target::NetworkMode::direct) {
            // Proving that nothing happens takes time: 300 ms covers seven of the 40 ms recovery
            // intervals, enough for a wrongly started recovery to show up in the log.
            tarvex::test::spinFor(300);
            // A refused address is no failed connect: no recovery retries it.
            QVERIFY(!logHas(*screen, QStringLiteral("Starting connection recovery...")));
            QVERIFY(!screen->connection()->lastHost().has_value());
        } else {
            link->setActiveTarget(QStringLiteral("192.168.1.50"), quint16(10901));
            link->startRecovery();
            // The polling line is awaited first, and the three checks after it do not wait. The
            // skipped steps and the opening of the scan must therefore be logged by the time
            // polling begins.
            QVERIFY(tarvex::test::waitUntil(
                [&] { return logHas(*screen, QStringLiteral("Background scan: polling every 5s...")); },
                3000));
            QVERIFY(logHas(*screen, QStringLiteral("Recovery: Skipping AP (different subnet)")));
            QVERIFY(logHas(*screen, QStringLiteral("Recovery: Skipping active target (different subnet)")));
            QVERIFY(logHas(*screen, QStringLiteral("Recovery: Opening network scan...")));
            tarvex::test::spinFor(200);
        }

        QVERIFY(isLoopback(screen->connection()->lastHost()));
        QVERIFY(!screen->state.isConnected);
        for (const QString& line : std::as_const(screen->state.targetLog)) {
            QVERIFY2(!line.contains(QStringLiteral("Connecting to target at 1")), qPrintable(line));
        }
        screen->disposeHomeScreen();
    }

    void recoveryScanDialogAnswerConnects()
    {
        SoloFixture f;
        auto screen = makeScreen(f, target::NetworkMode::range);
        QSignalSpy asked(screen.get(), &HomeScreenController::recoveryScanDialogRequested);
        QObject::connect(screen.get(), &HomeScreenController::recoveryScanDialogRequested, screen.get(),
            [&](const QString&) {
                target::DiscoveredDevice device;
                device.ip = f.target->host();
                device.port = f.target->port();
                // The answer is posted to the event loop, so the signal handler returns before the
                // controller receives it. The device is captured by value because the local
                // variable is gone by then.
                QTimer::singleShot(0, screen.get(), [&, device] { screen->answerRecoveryScan(device); });
            });
        // No active target, no saved devices and nothing else on the network: the ladder ends
        // in the scan dialog, and its choice is connected.
        screen->soloConnection()->startRecovery();

        QVERIFY(tarvex::test::waitUntil([&] { return screen->state.isConnected; }, 5000));
        // Exactly one request: once answered, the ladder must not open the dialog a second time.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().first().toString(),
            QStringLiteral("Could not reach saved target. Scanning for devices..."));
        QCOMPARE(screen->soloConnection()->activeTargetHost(), std::optional<QString>(f.target->host()));
    }
};

} // namespace tarvex::solo::test

// The class with Q_OBJECT is defined in a .cpp file, so the moc output is included below, after
// the full class definition.
TARVEX_TEST_GUILESS_MAIN(tarvex::solo::test::tst_home_screen_link)
#include "tst_home_screen_link.moc"
