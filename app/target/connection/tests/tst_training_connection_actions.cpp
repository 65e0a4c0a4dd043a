#include "fake_training_host.h"

#include "target/connection/training_connection_actions.h"
#include "target/tests/task_runner.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/test_home.h"

#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex::target;
using tarvex::target::test::FakeTrainingHost;
using tarvex::target::test::runTask;
using tarvex::test::FakeTarget;
using tarvex::test::waitUntil;

namespace
{

struct Screen {
    tarvex::test::TestHome home;
    FakeTarget target;
    FakeTrainingHost host { home.filePath(QStringLiteral("preferences.ini")) };

    Screen() { target.listen(); }

    bool link()
    {
        host.setEndpoint(target.host(), target.port());
        runTask(host.connectToTarget());
        return host.connected;
    }
};

} // namespace

class tst_TrainingConnectionActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void directModeMovesToTheAccessPointUnlessAlreadyOnItsNetwork_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("newHost");
        QTest::addColumn<int>("newPort");
        QTest::newRow("LAN target") << "10.109.109.105" << 10950 << "192.168.109.109" << 10901;
        QTest::newRow("on the access point's network")
            << "192.168.109.120" << 10950 << "192.168.109.120" << 10950;
    }

    void directModeMovesToTheAccessPointUnlessAlreadyOnItsNetwork()
    {
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, newHost);
        QFETCH(int, newPort);
        Screen s;
        s.host.setMode(NetworkMode::lan);
        s.host.setEndpoint(host, port);

        QVERIFY(runTask(setConnectionMode(&s.host, NetworkMode::direct)));

        QCOMPARE(s.host.host(), newHost);
        QCOMPARE(s.host.port(), newPort);
        QCOMPARE(s.host.mode(), NetworkMode::direct);
        QCOMPARE(s.host.preferences().getString(QStringLiteral("connection_mode")), QStringLiteral("direct"));
        QVERIFY(
            s.host.log.lines().contains(QStringLiteral("Connection mode: DIRECT — Direct WiFi Connection")));
        QCOMPARE(s.host.connectByModeCalls, 1);
        QCOMPARE(s.host.refusedConnects, 0);
    }

    void theSameModeChangesNothing()
    {
        Screen s;
        QVERIFY(s.link());
        QVERIFY(runTask(setConnectionMode(&s.host, NetworkMode::direct)));
        QVERIFY(s.host.connected);
        QVERIFY(s.host.handler->isConnected());
        QCOMPARE(s.host.connectByModeCalls, 0);
        QVERIFY(!s.host.preferences().contains(QStringLiteral("connection_mode")));
        for (const QString& line : s.host.log.lines()) {
            QVERIFY(!line.startsWith(QStringLiteral("Connection mode:")));
        }
    }

    void aNewModeDropsTheLinkThenConnectsByMode()
    {
        Screen s;
        QVERIFY(s.link());

        QVERIFY(runTask(setConnectionMode(&s.host, NetworkMode::lan)));

        QVERIFY(!s.host.connected);
        QVERIFY(!s.host.handler->isConnected());
        QVERIFY(s.host.handler->userDisconnected());
        QVERIFY(!s.host.stayDisconnected);
        QCOMPARE(s.host.backgroundScanCancels, 1);
        QCOMPARE(s.host.recoveryCancels, 1);
        QCOMPARE(s.host.connectByModeCalls, 1);
        QCOMPARE(s.host.preferences().getString(QStringLiteral("connection_mode")), QStringLiteral("lan"));
        QVERIFY(s.host.log.lines().contains(QStringLiteral("Connection mode: LAN — Ethernet/LAN")));
    }

    void withoutAutomaticConnectionAModeChangeOnlyDisconnects()
    {
        Screen s;
        QVERIFY(s.link());
        s.host.automatic = false;
        QVERIFY(runTask(setConnectionMode(&s.host, NetworkMode::range)));
        QVERIFY(!s.host.connected);
        QCOMPARE(s.host.connectByModeCalls, 0);
    }

    void typedSettingsAreStoredLoggedAndReconnected()
    {
        Screen s;
        QVERIFY(s.link());

        QVERIFY(runTask(updateConnectionSettings(&s.host, QStringLiteral("127.0.0.9"), 10950)));

        QCOMPARE(s.host.host(), QStringLiteral("127.0.0.9"));
        QCOMPARE(s.host.port(), 10950);
        QCOMPARE(s.host.preferences().getString(QStringLiteral("connection_ip_address")),
            QStringLiteral("127.0.0.9"));
        QCOMPARE(s.host.preferences().getInt(QStringLiteral("connection_port")), 10950);
        // The visible log shows addresses masked.
        QVERIFY(s.host.log.lines().contains(QStringLiteral("Connection settings updated to *.*.*.*:10950")));
        QVERIFY(!s.host.connected);
        QCOMPARE(s.host.connectByModeCalls, 1);
    }

    void aChosenEndpointBecomesTheTargetAndIsConnected()
    {
        Screen s;
        QVERIFY(runTask(selectTargetEndpoint(&s.host, s.target.host(), s.target.port())));
        QVERIFY(s.host.connected);
        QCOMPARE(s.host.activeHost, s.target.host());
        QCOMPARE(s.host.activePort, int(s.target.port()));
        QVERIFY(!s.host.stayDisconnected);
        QCOMPARE(s.target.connectionCount(), 1);
    }

    void choosingAnotherTargetWhileConnectedOnlyDisconnects()
    {
        Screen s;
        QVERIFY(s.link());
        FakeTarget other;
        other.listen(0, QStringLiteral("127.0.0.2"));
        QVERIFY(runTask(selectTargetEndpoint(&s.host, other.host(), other.port())));
        QVERIFY(!s.host.connected);
        QCOMPARE(other.connectionCount(), 0);
        QCOMPARE(s.host.host(), other.host());
    }

    void theDirectAccessPointIsNeverReachedFromTests()
    {
        Screen s;
        QVERIFY(runTask(connectDirectAp(&s.host)));
        QCOMPARE(s.host.host(), QStringLiteral("192.168.109.109"));
        QCOMPARE(s.host.port(), 10901);
        QCOMPARE(s.host.activeHost, QStringLiteral("192.168.109.109"));
        QCOMPARE(s.host.refusedConnects, 1);
        QVERIFY(!s.host.connected);
    }

    void aTypedCommandGoesOutAsTypedAndIsLoggedMasked()
    {
        Screen s;
        QVERIFY(s.link());
        s.target.clearReceived();
        const QString command = QStringLiteral(R"({"STA_SSID":"Club","STA_PWD":"club pass","STA_REBOOT":1})");

        sendRawTargetCommand(&s.host, command);
        sendRawTargetCommand(&s.host, QStringLiteral("not json"));

        QVERIFY(waitUntil([&] { return s.target.receivedLines().size() >= 2; }));
        QCOMPARE(s.target.receivedLines(), QStringList({ command, QStringLiteral("not json") }));
        QVERIFY(s.host.log.lines().contains(
            QStringLiteral(R"(Sent: {"STA_SSID":"Club","STA_PWD":"********","STA_REBOOT":1})")));
        QVERIFY(s.host.log.lines().contains(QStringLiteral(">> SENT RAW: not json")));
        for (const QString& line : s.host.log.lines()) {
            QVERIFY2(!line.contains(QStringLiteral("club pass")), qPrintable(line));
        }
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_TrainingConnectionActions)
#include "tst_training_connection_actions.moc"
