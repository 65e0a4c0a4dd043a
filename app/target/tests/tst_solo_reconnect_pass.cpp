/*
 * Runs single background scan ticks against a fake service and checks which addresses get probed,
 * which endpoint gets connected and how often the pass is cancelled. Each test fills in a Service,
 * turns it into a set of callbacks with roles(), and hands those to
 * soloReconnectBackgroundScanTick through runTask. The callbacks read and write the same Service,
 * so after the tick its lists and counters show what the scan did, in order. No network is
 * touched: an address is local or answers just because a test put it in a list.
 */
#include "task_runner.h"

#include "target/solo_reconnect_pass.h"

#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex::target;
using tarvex::target::test::runTask;

namespace
{

// The lane display's service with everything recorded.
struct Service {
    bool connected = false;
    NetworkMode mode = NetworkMode::range;
    // True by default, yet it has no effect in range mode, because the recoverySuppressed callback
    // also requires direct mode.
    bool suppressed = true;
    bool busy = false;
    bool recovering = false;
    std::optional<SavedEndpoint> active;
    QList<SavedEndpoint> saved;
    QStringList local;
    QStringList answering;
    QStringList probed;
    QList<SavedEndpoint> connects;
    QStringList log;
    int cancels = 0;

    // The callbacks capture this, not copies of the fields. The Service must therefore stay alive
    // and in place for as long as the roles are in use, and changes made to its fields after this
    // call are still seen.
    SoloReconnectRoles roles()
    {
        SoloReconnectRoles roles;
        roles.isConnected = [this] { return connected; };
        roles.currentMode = [this] { return mode; };
        roles.linkWanted = [] { return true; };
        roles.isConnecting = [] { return false; };
        roles.recoverySuppressed = [this] { return suppressed && mode == NetworkMode::direct; };
        roles.clearRecoverySuppressed = [this] { suppressed = false; };
        roles.recoveryRunning = [this] { return recovering; };
        roles.passBusy = [this] { return busy; };
        roles.setPassBusy = [this](bool value) { busy = value; };
        roles.activeTarget = [this] { return active; };
        roles.savedCandidates = [this]() -> QCoro::Task<QList<SavedEndpoint>> { co_return saved; };
        roles.isLocalSubnet
            = [this](QString address) -> QCoro::Task<bool> { co_return local.contains(address); };
        // Records the address before deciding, so failed probes show up in probed too. The int
        // argument is ignored and the answer comes at once.
        roles.probe = [this](QString address, int) -> QCoro::Task<bool> {
            probed.append(address);
            co_return answering.contains(address);
        };
        roles.connect = [this](SavedEndpoint endpoint) -> QCoro::Task<> {
            connects.append(endpoint);
            // Flips the state that isConnected reports, so the scan sees a connection as soon as
            // this task has run.
            connected = true;
            co_return;
        };
        // Lowers busy as well as counting, so a pass that set the flag finds it released after a
        // cancel.
        roles.cancel = [this] {
            ++cancels;
            busy = false;
        };
        roles.log = [this](const QString& line) { log.append(line); };
        return roles;
    }
};

} // namespace

class tst_SoloReconnectPass : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void triesLocalCandidatesInOrderOnce()
    {
        Service s;
        s.active = SavedEndpoint { QStringLiteral("10.0.0.5"), 10901, QStringLiteral("Lane 5") };
        s.saved = { SavedEndpoint { QStringLiteral("10.0.0.5"), 10950, QStringLiteral("Again") },
            SavedEndpoint { QStringLiteral("172.16.0.9"), 10901, QStringLiteral("Far") },
            SavedEndpoint { QStringLiteral("10.0.0.6"), 10901, QStringLiteral("Lane 6") } };
        s.local = { QStringLiteral("10.0.0.5"), QStringLiteral("10.0.0.6") };
        s.answering = { QStringLiteral("10.0.0.6") };
        QVERIFY(runTask(soloReconnectBackgroundScanTick(s.roles())));
        QCOMPARE(s.probed, (QStringList { QStringLiteral("10.0.0.5"), QStringLiteral("10.0.0.6") }));
        QCOMPARE(s.connects.size(), 1);
        QCOMPARE(s.connects.first().name, QStringLiteral("Lane 6"));
        QCOMPARE(s.log,
            QStringList { QStringLiteral("Background scan: found target at 10.0.0.6, connecting...") });
        QCOMPARE(s.cancels, 1);
        QVERIFY(!s.busy);
    }

    void theAccessPointComesFirst()
    {
        Service s;
        s.active = SavedEndpoint { QStringLiteral("192.168.109.7"), 10901, {} };
        s.local = { QStringLiteral("192.168.109.109"), QStringLiteral("192.168.109.7") };
        s.answering = s.local;
        QVERIFY(runTask(soloReconnectBackgroundScanTick(s.roles())));
        QCOMPARE(s.connects.first().address, QStringLiteral("192.168.109.109"));
        QCOMPARE(s.connects.first().name, QStringLiteral("Direct AP"));
    }

    // A tablet whose settings move the access point probes that address, never the factory one.
    void theOwnersAccessPointReplacesTheFactoryOne()
    {
        Service s;
        // The factory address is also local and answering, so a scan that still tried it would
        // leave it in probed and fail the test.
        s.local = { QStringLiteral("192.168.109.109"), QStringLiteral("127.0.0.43") };
        s.answering = s.local;
        SoloReconnectRoles roles = s.roles();
        roles.accessPoint
            = SavedEndpoint { QStringLiteral("127.0.0.43"), 10901, QStringLiteral("Direct AP") };
        QVERIFY(runTask(soloReconnectBackgroundScanTick(std::move(roles))));
        QCOMPARE(s.probed, QStringList { QStringLiteral("127.0.0.43") });
        QCOMPARE(s.connects.size(), 1);
        QCOMPARE(s.connects.first().address, QStringLiteral("127.0.0.43"));
        QCOMPARE(s.connects.first().port, 10901);
    }

    void stopsOrSkipsWhenItMayNotRun()
    {
        Service direct;
        // Direct mode must cancel the pass, whereas a running recovery, below, must skip the tick
        // with no cancel.
        direct.mode = NetworkMode::direct;
        QVERIFY(runTask(soloReconnectBackgroundScanTick(direct.roles())));
        QCOMPARE(direct.cancels, 1);

        Service recovering;
        recovering.recovering = true;
        // Gives the scan a target it could reach, so an empty probed list shows that the tick held
        // back rather than found no candidate.
        recovering.local = { QStringLiteral("192.168.109.109") };
        recovering.answering = recovering.local;
        QVERIFY(runTask(soloReconnectBackgroundScanTick(recovering.roles())));
        QVERIFY(recovering.probed.isEmpty());
        QCOMPARE(recovering.cancels, 0);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_SoloReconnectPass)
#include "tst_solo_reconnect_pass.moc"
