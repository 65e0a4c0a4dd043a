/*
 * Tests how a tablet wins back a lost target, at two levels. FakeLadder replaces the dials, waits
 * and questions of SoloReconnect with recorded answers, so the order of a whole recovery can be
 * compared as plain lists without time passing. The last two tests instead attach the recovery to
 * a display service and drop a connection between loopback sockets, once to be rescued by the
 * ladder and once by the background poll that follows it. Between these, quickTcpCheck is tried
 * against listening, closed and protected addresses.
 */
#include "lane_display/lane_link_recovery.h"
#include "lane_display/solo_reconnect.h"
#include "lane_display/tests/display_link_fixture.h"
#include "platform/network_environment.h"
#include "platform/preference_store.h"
#include "storage/database_helper.h"
#include "storage/storage_settings.h"
#include "target/connection/display_target.h"
#include "target/connection_preferences.h"
#include "target/network_scan.h"
#include "target/saved_device_repo.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::lane_display;
using namespace tarvex::lane_display::test;
using tarvex::target::NetworkMode;
using tarvex::target::SavedEndpoint;
using tarvex::test::LogCapture;
using tarvex::test::waitUntil;

namespace
{

// The address is recorded before the answer is asked for, so an answer that looks at the number of
// dials already counts the current one: a size of 2 means the second dial is being answered.
QCoro::Task<bool> answerDial(
    QStringList* dials, SavedEndpoint endpoint, std::function<bool(const SavedEndpoint&)> answer)
{
    dials->append(endpoint.address);
    co_return answer(endpoint);
}

// Notes the requested pause and returns without sleeping. The hook runs in between, which lets a
// test change the mode, the switch or the connection at the moment the ladder believes it is
// waiting.
QCoro::Task<> recordWait(QList<int>* waits, std::function<void()> during, int ms)
{
    waits->append(ms);
    if (during) {
        during();
    }
    co_return;
}

QCoro::Task<bool> answerSubnet(QString address)
{
    co_return address.startsWith(QLatin1String("127.0.0."))
        || address.startsWith(QLatin1String("192.168.109."));
}

// The roles have to return tasks even where the answer is at hand. Since this is a plain function
// taking its list by value, the coroutine owns the data and does not depend on the captures of the
// lambda that called it.
QCoro::Task<QList<SavedEndpoint>> givenSaved(QList<SavedEndpoint> saved)
{
    co_return saved;
}

QCoro::Task<bool> answerCheck(bool value)
{
    co_return value;
}

// A recovery over fake dials and waits: each wait returns at once, after its hook.
struct FakeLadder {
    // The roles read the fields through this each time they are asked, so a test can set a field
    // after construction, or during a wait, and the next question sees it. For the same reason the
    // object must stay where it was built.
    explicit FakeLadder(NetworkMode mode)
        : mode(mode)
    {
        SoloReconnectRoles roles;
        // The parameter hides the field of the same name, and this-> reaches the field, which a
        // test may change later on.
        roles.currentMode = [this] { return this->mode; };
        roles.dial
            = [this](SavedEndpoint endpoint) { return answerDial(&dials, std::move(endpoint), answer); };
        roles.quickTcpCheck = [](SavedEndpoint) { return answerCheck(false); };
        roles.isOnLocalSubnet = [](QString address) { return answerSubnet(std::move(address)); };
        roles.loadSavedTargets = [this] { return givenSaved(saved); };
        roles.isConnected = [this] { return connected; };
        roles.isConnecting = [] { return false; };
        roles.currentTarget = [this] { return current; };
        roles.isEnabled = [this] { return enabled; };
        roles.wait = [this](int ms) { return recordWait(&waits, duringWait, ms); };
        // The first number is the pause between steps that shows up in waits. The second, an hour,
        // keeps the background poll from firing while a test runs.
        recovery
            = std::make_unique<SoloReconnect>(std::move(roles), SoloReconnectTiming { 5000, 3600000, 2000 });
    }

    NetworkMode mode;
    bool connected = false;
    bool enabled = true;
    std::optional<SavedEndpoint> current;
    QList<SavedEndpoint> saved;
    // Refuses every dial unless a test replaces it, so by default the ladder runs through to its
    // end.
    std::function<bool(const SavedEndpoint&)> answer = [](const SavedEndpoint&) { return false; };
    std::function<void()> duringWait;
    QStringList dials;
    QList<int> waits;
    // Declared last and so destroyed first, while the fields its roles point to are still there.
    std::unique_ptr<SoloReconnect> recovery;
};

} // namespace

class tst_SoloReconnect : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rangeLadderRunsInItsOrder()
    {
        FakeLadder f(NetworkMode::range);
        f.current = SavedEndpoint { QStringLiteral("127.0.0.11"), 10901, QStringLiteral("LANE11") };
        f.saved = { SavedEndpoint { QStringLiteral("127.0.0.11"), 10901, QStringLiteral("LANE11") },
            SavedEndpoint { QStringLiteral("127.0.0.12"), 10901, QStringLiteral("LANE12") },
            SavedEndpoint { QStringLiteral("10.0.0.5"), 10901, QStringLiteral("Elsewhere") },
            SavedEndpoint { QStringLiteral("127.0.0.13"), 10901, QStringLiteral("LANE13") } };
        LogCapture log;
        f.recovery->startRecovery();
        QVERIFY(waitUntil([&] { return !f.recovery->running(); }, 2000));
        QCOMPARE(f.dials,
            QStringList(
                { "192.168.109.109", "127.0.0.11", "127.0.0.11", "127.0.0.11", "127.0.0.12", "127.0.0.13" }));
        QCOMPARE(f.waits, QList<int>({ 5000, 5000, 5000, 5000, 5000 }));
        // The ladder itself has ended, but as nothing answered it leaves the background scan
        // behind. The two states are separate: running() is false while the scan is active.
        QVERIFY(f.recovery->backgroundScanActive());
        QVERIFY(
            log.contains(QStringLiteral("[SoloReconnect] Recovery: Trying active target (attempt 3/3)...")));
        QVERIFY(log.contains(QStringLiteral("[SoloReconnect] Recovery: LANE13 failed")));
        QVERIFY(log.contains(QStringLiteral("[SoloReconnect] Recovery: Opening network scan...")));
    }

    void rangeLadderSkipsTheAccessPointWhenItIsTheTarget()
    {
        FakeLadder f(NetworkMode::lan);
        f.current = SavedEndpoint { QStringLiteral("192.168.109.109"), 10901, QStringLiteral("Direct AP") };
        // Fails the first dial and accepts the second, so the success falls within the attempts on
        // the active target and the remaining steps must not follow.
        f.answer = [&f](const SavedEndpoint&) { return f.dials.size() == 2; };
        LogCapture log;
        f.recovery->startRecovery();
        QVERIFY(waitUntil([&] { return !f.recovery->running(); }, 2000));
        QCOMPARE(f.dials, QStringList({ "192.168.109.109", "192.168.109.109" }));
        // With the access point as the active target, a separate step for it would dial the same
        // address once more, so that step must not appear in the log.
        QVERIFY(!log.contains(QStringLiteral("Trying direct AP")));
        QVERIFY(log.contains(QStringLiteral("[SoloReconnect] Recovery: connected")));
        QVERIFY(!f.recovery->backgroundScanActive());
    }

    void directModeRetriesTheAccessPointOnly_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("dialled");
        QTest::newRow("a target elsewhere") << "127.0.0.11"
                                            << "192.168.109.109";
        QTest::newRow("a target on the access point's network") << "192.168.109.20"
                                                                << "192.168.109.20";
    }
    void directModeRetriesTheAccessPointOnly()
    {
        QFETCH(QString, current);
        QFETCH(QString, dialled);
        FakeLadder f(NetworkMode::direct);
        f.current = SavedEndpoint { current, 10901, QStringLiteral("LANE11") };
        f.saved = { SavedEndpoint { QStringLiteral("127.0.0.12"), 10901, QStringLiteral("LANE12") } };
        // Success comes on the fourth dial, one more than the three attempts the range ladder
        // gives its active target, which shows that direct mode goes on retrying.
        f.answer = [&f](const SavedEndpoint&) { return f.dials.size() == 4; };
        f.recovery->startRecovery();
        QVERIFY(waitUntil([&] { return !f.recovery->running(); }, 2000));
        // Four dials to one address also prove that the saved LANE12 was not tried, although its
        // address counts as local.
        QCOMPARE(f.dials, QStringList(4, dialled));
        QVERIFY(!f.recovery->backgroundScanActive());
    }

    void staleRunsEndWithoutDialling_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("auto-reconnect switched off") << "off";
        QTest::newRow("a user's disconnect") << "disconnect";
        QTest::newRow("another connection mode") << "mode";
        QTest::newRow("connected meanwhile") << "connected";
    }
    void staleRunsEndWithoutDialling()
    {
        QFETCH(QString, change);
        FakeLadder f(NetworkMode::range);
        f.current = SavedEndpoint { QStringLiteral("127.0.0.11"), 10901, QStringLiteral("LANE11") };
        // Applies the change during the ladder's first wait. The disconnect case calls back into
        // the recovery from inside its own wait, so the recovery has to cope with being stopped
        // there.
        f.duringWait = [&f, change] {
            if (change == QLatin1String("off")) {
                f.enabled = false;
            } else if (change == QLatin1String("disconnect")) {
                f.recovery->onUserDisconnect();
            } else if (change == QLatin1String("mode")) {
                f.mode = NetworkMode::lan;
            } else {
                f.connected = true;
            }
        };
        f.recovery->startRecovery();
        QVERIFY(waitUntil([&] { return !f.recovery->running(); }, 2000));
        QVERIFY(f.dials.isEmpty());
        // One wait and no dial: the run looks at its conditions again after the pause and ends
        // there, rather than dialling first and noticing later.
        QCOMPARE(f.waits.size(), 1);
        QVERIFY(!f.recovery->backgroundScanActive());
    }

    void doesNotStartWhileHeldBack()
    {
        FakeLadder f(NetworkMode::range);
        // A disconnect by the user puts recovery on hold, so that the tablet does not go straight
        // back to a target the user has just left.
        f.recovery->onUserDisconnect();
        f.recovery->startRecovery();
        QVERIFY(!f.recovery->running());
        QVERIFY(f.waits.isEmpty());
        // The next connect attempt lifts the hold.
        f.recovery->onConnectAttempt();
        // The hold is lifted by now, so the switch alone must be enough to keep the recovery from
        // starting.
        f.enabled = false;
        f.recovery->startRecovery();
        QVERIFY(f.waits.isEmpty());
        f.enabled = true;
        f.recovery->startRecovery();
        // Checked without waiting for the event loop: startRecovery() gets as far as its first
        // wait before it returns.
        QVERIFY(!f.waits.isEmpty());
    }

    void quickCheckNeverTouchesAProtectedAddress()
    {
        QTcpServer held;
        // Port 0 lets the system pick a free port, which is read back through serverPort(). The
        // server really listens, so a check that touched it would leave a pending connection
        // behind.
        QVERIFY(held.listen(QHostAddress(QStringLiteral("127.0.0.21")), 0));
        QTcpServer open;
        QVERIFY(open.listen(QHostAddress(QStringLiteral("127.0.0.22")), 0));
        tarvex::target::NetworkScan scan(nullptr, 0, 0);
        // Marks the address as being in the middle of a handshake, which is what makes the check
        // below refuse to connect to it.
        scan.lockHandshake(QStringLiteral("127.0.0.21"));
        LogCapture log;
        const auto protectedCheck = tarvex::storage::test::run(
            quickTcpCheck(&scan, QStringLiteral("127.0.0.21"), held.serverPort()));
        QVERIFY(protectedCheck->done);
        // The fallback is the opposite of the expected value, so a task that ended without a
        // result fails the test instead of passing by accident.
        QVERIFY(!protectedCheck->value.value_or(true));
        QVERIFY(log.contains(QStringLiteral("[DisplayConnection] quickTcpCheck skipped for protected ip "
                                            "127.0.0.21 (connected or mid-handshake)")));
        // Gives a stray connection time to arrive. Without this pause the next check could pass
        // simply because it looked too early.
        tarvex::test::spinFor(50);
        QVERIFY(!held.hasPendingConnections());

        const auto reachable = tarvex::storage::test::run(
            quickTcpCheck(&scan, QStringLiteral("127.0.0.22"), open.serverPort()));
        QVERIFY(reachable->value.value_or(false));
        // Read before close(), since a server that no longer listens reports port 0.
        const quint16 closedPort = open.serverPort();
        open.close();
        const auto closed
            = tarvex::storage::test::run(quickTcpCheck(&scan, QStringLiteral("127.0.0.22"), closedPort));
        QVERIFY(!closed->value.value_or(true));
        // Only loopback is dialled on these machines.
        const auto outside
            = tarvex::storage::test::run(quickTcpCheck(&scan, QStringLiteral("10.1.2.3"), 10901));
        QVERIFY(!outside->value.value_or(true));
    }

    void recoversOntoTheSavedTargetOverLoopback()
    {
        tarvex::test::TestHome home;
        tarvex::storage::DatabaseHelper helper(
            tarvex::storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) });
        tarvex::target::SavedDeviceRepo saved(helper);
        tarvex::PreferenceStore preferences(home.filePath(QStringLiteral("prefs.ini")));
        tarvex::target::connection_preferences::setConnectionModeGlobal(preferences, NetworkMode::range);
        tarvex::target::setAutoReconnectEnabled(true);

        tarvex::test::FakeTarget fallback;
        QVERIFY(fallback.listen(0, QStringLiteral("127.0.0.12")));
        tarvex::target::SavedDevice device;
        device.id = QStringLiteral("d-12");
        device.name = QStringLiteral("LANE12");
        device.ip = QStringLiteral("127.0.0.12");
        device.port = fallback.port();
        // As the default device, it is tried once the active target has failed three times, which
        // the log line checked below confirms.
        device.isDefault = true;
        device.createdAt = QDateTime::currentDateTime();
        QVERIFY(tarvex::storage::test::run(saved.insert(device))->done);

        DisplayLink link;
        QVERIFY(link.target.listen(0, QStringLiteral("127.0.0.11")));
        tarvex::target::NetworkScan scan(&saved, 0, 0);
        // Pauses of 20 ms keep the ladder short, while a poll interval of an hour means that the
        // rescue must come from the ladder itself.
        const std::unique_ptr<SoloReconnect> recovery
            = attachSoloReconnect(*link.service, &scan, &saved, SoloReconnectTiming { 20, 3600000, 500 });
        const auto dialled = tarvex::storage::test::run(
            link.service->connectDisplay(link.target.host(), link.target.port()));
        QVERIFY(dialled->value.value_or(false));

        // The active target goes for good.
        LogCapture log;
        // Refusing comes before closing. The other way round, a quick redial could be accepted in
        // between and the ladder would have nothing to do.
        link.target.refuseConnections();
        link.target.closeClient();
        QVERIFY(waitUntil(
            [&] {
                const auto& target = link.service->connection().target();
                return link.service->connection().isUp() && target
                    && target->host == QStringLiteral("127.0.0.12");
            },
            5000));
        QVERIFY(waitUntil([&] { return fallback.hasClient(); }, 2000));
        // The capture began after the first connection was made, so these three attempts all
        // belong to the recovery.
        QCOMPARE(log.count(QStringLiteral("Recovery: Trying active target")), 3);
        QVERIFY(log.contains(QStringLiteral("[SoloReconnect] Recovery: Trying default LANE12...")));
        QVERIFY(!recovery->running());
        QVERIFY(!recovery->backgroundScanActive());
        // Shuts the service down while the scan, the recovery and the device store are still
        // alive. The link is declared before the first two and would otherwise outlast them.
        link.service->dispose();
    }

    // The tablet's settings put its target's access point on loopback: once the ladder has given
    // up, the 5 s poll finds the target there, and nothing ever names the factory address.
    void thePollReachesTheAccessPointOfTheSettings()
    {
        QVERIFY2(tarvex::NetworkEnvironment::isLoopbackOnly(), "run with TARVEX_NETWORK=loopback");
        tarvex::test::TestHome home;
        tarvex::storage::DatabaseHelper helper(
            tarvex::storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) });
        tarvex::target::SavedDeviceRepo saved(helper);
        tarvex::PreferenceStore preferences(home.filePath(QStringLiteral("prefs.ini")));
        tarvex::target::connection_preferences::setConnectionModeGlobal(preferences, NetworkMode::lan);
        tarvex::target::setAutoReconnectEnabled(true);

        // The access point's port is the target's fixed command port; the address is this test's own.
        const QString accessPoint = QStringLiteral("127.0.0.43");
        tarvex::test::FakeTarget pointTarget;
        QVERIFY(pointTarget.listen(tarvex::target::kDirectApPort, accessPoint));
        // The access point must turn the ladder's own dial away, or the recovery would succeed
        // there and the poll would not get its turn.
        pointTarget.refuseConnections();

        DisplayLink link;
        QVERIFY(link.target.listen(0, QStringLiteral("127.0.0.44")));
        tarvex::target::NetworkScan scan(&saved, 0, 0);
        // The poll runs every 50 ms here, and the last argument puts the access point at this
        // test's address in place of the factory one.
        const std::unique_ptr<SoloReconnect> recovery = attachSoloReconnect(
            *link.service, &scan, &saved, SoloReconnectTiming { 20, 50, 500 }, accessPoint);
        const auto dialled = tarvex::storage::test::run(
            link.service->connectDisplay(link.target.host(), link.target.port()));
        QVERIFY(dialled->value.value_or(false));

        LogCapture log;
        link.target.refuseConnections();
        link.target.closeClient();
        QVERIFY(waitUntil([&] { return recovery->backgroundScanActive(); }, 5000));
        QVERIFY(log.contains(QStringLiteral("[SoloReconnect] Recovery: Trying direct AP (127.0.0.43)...")));
        // The ladder has tried the address, as the log shows, but no connection came about, so
        // whatever connects later is the poll's work.
        QCOMPARE(pointTarget.connectionCount(), 0);

        // Opened only after the scan has become active, which rules out the ladder as the one that
        // finds the target.
        pointTarget.refuseConnections(false);
        QVERIFY(waitUntil(
            [&] {
                const auto& target = link.service->connection().target();
                return link.service->connection().isUp() && target && target->host == accessPoint;
            },
            5000));
        QVERIFY(log.contains(
            QStringLiteral("[SoloReconnect] Background scan: found target at 127.0.0.43, connecting...")));
        // Once the poll has connected, it has to stop, or it would go on probing a target that is
        // already in use.
        QVERIFY(!recovery->backgroundScanActive());
        QVERIFY(!log.contains(QStringLiteral("192.168.109.109")));
        link.service->dispose();
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_SoloReconnect)
#include "tst_solo_reconnect.moc"
