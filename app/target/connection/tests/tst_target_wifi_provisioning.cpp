#include "fake_training_host.h"
#include "tests/support/memory_secret_store.h"

#include "platform/app_logger.h"
#include "target/connection/sta_setup_store.h"
#include "target/connection/target_wifi_provisioning.h"
#include "target/tests/task_runner.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>

#include "tests/support/test_runner.h"
#include <memory>

using namespace tarvex::target;
using tarvex::Json;
using tarvex::target::test::FakeTrainingHost;
using tarvex::target::test::runTask;
using tarvex::test::FakeTarget;
using tarvex::test::LogCapture;
using tarvex::test::MemorySecretStore;
using tarvex::test::waitUntil;

namespace
{

// A training screen linked to a fake target, with its secret store and dialogs.
struct Provisioning {
    tarvex::test::TestHome home;
    LogCapture capture;
    FakeTarget target;
    FakeTrainingHost host { home.filePath(QStringLiteral("preferences.ini")) };
    MemorySecretStore secrets;
    StaSetupStore store { host.preferences(), secrets };
    std::optional<TargetWifiSetupRequest> asked;
    std::optional<WifiCredentials> answer;
    std::optional<std::pair<QString, bool>> joining;

    explicit Provisioning(std::optional<Json> echo = FakeTarget::defaultEchoReply())
    {
        target.setEchoReply(echo);
        target.listen();
    }

    bool link()
    {
        host.setEndpoint(target.host(), target.port());
        runTask(host.connectToTarget());
        return host.connected && waitUntil([this] { return host.handler->deviceInfo() != nullptr; });
    }

    TargetWifiDialogs dialogs()
    {
        TargetWifiDialogs d;
        d.askCredentials
            = [this](TargetWifiSetupRequest request) -> QCoro::Task<std::optional<WifiCredentials>> {
            asked = request;
            co_return answer;
        };
        d.showJoining = [this](const QString& ssid, bool rebootCapable) {
            joining = std::pair { ssid, rebootCapable };
        };
        return d;
    }

    bool run() { return runTask(configureTargetWifi(&host, &store, dialogs())); }

    // Every file of the application home that holds the text.
    QStringList filesHolding(const QString& text)
    {
        tarvex::AppLogger::flush();
        host.preferences().sync();
        QStringList holding;
        QDirIterator it(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8())) {
                holding.append(file.fileName());
            }
        }
        return holding;
    }
};

const QString kPassword = QStringLiteral(" pa ss-7Qz ");

} // namespace

class tst_TargetWifiProvisioning : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aStationTargetGetsTheFourCommandsAndIsLetGo()
    {
        Provisioning p;
        QVERIFY(p.link());
        p.answer = WifiCredentials { QStringLiteral("  My \"Home\" Net  "), kPassword };
        p.target.clearReceived();

        QVERIFY(p.run());

        QVERIFY(waitUntil([&] { return p.target.receivedLines().size() >= 4; }));
        QCOMPARE(p.target.receivedLines(),
            QStringList({ QStringLiteral("{\"STA_SSID\":\"My \\\"Home\\\" Net\"}"),
                QStringLiteral(R"({"STA_PWD":" pa ss-7Qz "})"), QStringLiteral(R"({"STA_SAVE":1})"),
                QStringLiteral(R"({"STA_REBOOT":1})") }));
        QVERIFY(p.host.log.lines().contains(
            QStringLiteral("WiFi sent to ESP32 target — rebooting to join \"My \"Home\" Net\".")));
        QCOMPARE(p.host.mode(), NetworkMode::range);
        QCOMPARE(p.host.preferences().getString(QStringLiteral("connection_mode")), QStringLiteral("range"));
        QVERIFY(!p.host.connected);
        QVERIFY(!p.host.handler->isConnected());
        QVERIFY(p.joining.has_value());
        QCOMPARE(p.joining->first, QStringLiteral("My \"Home\" Net"));
        QVERIFY(p.joining->second);
        QVERIFY(p.asked && p.asked->rebootCapable);
    }

    void thePasswordReachesNoLogAndNoFile()
    {
        Provisioning p;
        QVERIFY(p.link());
        p.answer = WifiCredentials { QStringLiteral("Club"), kPassword };
        QVERIFY(p.run());
        QVERIFY(
            waitUntil([&] { return p.target.countReceived(QStringLiteral(R"({"STA_REBOOT":1})")) == 1; }));
        tarvex::AppLogger::log(QStringLiteral("flush marker"));

        QCOMPARE(p.secrets.values.value(QStringLiteral("sta_setup_pwd")), kPassword);
        QCOMPARE(p.host.preferences().getString(QStringLiteral("sta_setup_ssid")), QStringLiteral("Club"));
        QVERIFY(!p.host.preferences().contains(QStringLiteral("sta_setup_pwd")));
        QCOMPARE(p.filesHolding(QStringLiteral("pa ss-7Qz")), QStringList());
        for (const QString& line : p.host.log.lines()) {
            QVERIFY2(!line.contains(QStringLiteral("pa ss-7Qz")), qPrintable(line));
        }
        QVERIFY(!p.capture.contains(QStringLiteral("pa ss-7Qz")));
        // The link's traffic lines show the mask instead.
        QVERIFY(p.host.log.lines().contains(QStringLiteral(R"(>> SENT: {"STA_PWD":"********"})")));
    }

    void anOlderTargetGetsTheTwoWifiCommands()
    {
        Json echo = FakeTarget::defaultEchoReply();
        echo.erase("MODEL");
        Provisioning p(echo);
        QVERIFY(p.link());
        p.answer = WifiCredentials { QStringLiteral("Club"), QString() };
        p.target.clearReceived();

        QVERIFY(p.run());

        QVERIFY(waitUntil([&] { return p.target.receivedLines().size() >= 2; }));
        QCOMPARE(p.target.receivedLines(),
            QStringList({ QStringLiteral(R"({"WIFI_SSID":"Club"})"), QStringLiteral(R"({"WIFI_PWD":""})") }));
        QVERIFY(p.host.log.lines().contains(
            QStringLiteral("WiFi saved to Arduino target — power-cycle it to join \"Club\".")));
        QVERIFY(p.joining && !p.joining->second);
    }

    void anEmptyNameSendsAndStoresNothing()
    {
        Provisioning p;
        QVERIFY(p.link());
        p.answer = WifiCredentials { QStringLiteral("   "), kPassword };
        p.target.clearReceived();

        QVERIFY(p.run());

        QVERIFY(p.host.log.lines().contains(QStringLiteral("WiFi setup cancelled — SSID was empty.")));
        QVERIFY(p.secrets.values.isEmpty());
        QVERIFY(!p.host.preferences().contains(QStringLiteral("sta_setup_ssid")));
        QVERIFY(p.host.connected);
        QVERIFY(!p.joining);
        tarvex::test::spinFor(100);
        QCOMPARE(p.target.receivedLines(), QStringList());
    }

    void notConnectedOnlyTellsTheUser()
    {
        Provisioning p;
        QVERIFY(p.run());
        QVERIFY(
            p.host.log.lines().contains(QStringLiteral("Connect to the target first, then set up WiFi.")));
        QVERIFY(!p.asked);
    }

    void cancellingChangesNothing()
    {
        Provisioning p;
        QVERIFY(p.link());
        p.answer.reset();
        QVERIFY(p.run());
        QVERIFY(p.host.connected);
        QCOMPARE(p.host.mode(), NetworkMode::direct);
        QVERIFY(p.secrets.values.isEmpty());
    }

    void theDialogOpensWithTheLastValuesAndTheTargetsNetwork()
    {
        Json echo = FakeTarget::defaultEchoReply();
        echo["STA_SSID"] = "Range 2";
        echo["STA_CONNECTED"] = false;
        Provisioning p(echo);
        p.host.preferences().setString(QStringLiteral("sta_setup_ssid"), QStringLiteral("Club"));
        p.secrets.values.insert(QStringLiteral("sta_setup_pwd"), QStringLiteral("kept"));
        QVERIFY(p.link());

        QVERIFY(p.run());

        QVERIFY(p.asked.has_value());
        QCOMPARE(p.asked->ssid, QStringLiteral("Club"));
        QCOMPARE(p.asked->password, QStringLiteral("kept"));
        QCOMPARE(p.asked->targetState.ssid, std::optional<QString>(QStringLiteral("Range 2")));
        QCOMPARE(p.asked->targetState.status, TargetWifiStatus::savedNotConnected);
    }

    void aPasswordLeftInThePreferencesIsMovedOut_data()
    {
        QTest::addColumn<bool>("secretServiceRuns");
        QTest::newRow("moved to the secret store") << true;
        QTest::newRow("no secret service: dropped") << false;
    }

    void aPasswordLeftInThePreferencesIsMovedOut()
    {
        QFETCH(bool, secretServiceRuns);
        Provisioning p;
        p.secrets.available = secretServiceRuns;
        p.host.preferences().setString(QStringLiteral("sta_setup_pwd"), QStringLiteral("old-plain"));
        p.host.preferences().sync();

        const std::optional<QString> first = runTask(p.store.loadStaSetupPassword());
        QCOMPARE(first, std::optional<QString>(QStringLiteral("old-plain")));
        QVERIFY(!p.host.preferences().contains(QStringLiteral("sta_setup_pwd")));
        QCOMPARE(p.filesHolding(QStringLiteral("old-plain")), QStringList());

        const std::optional<QString> second = runTask(p.store.loadStaSetupPassword());
        QCOMPARE(second, std::optional<QString>(secretServiceRuns ? QStringLiteral("old-plain") : QString()));
    }

    void withoutASecretServiceThePasswordIsTypedAgain()
    {
        Provisioning p;
        p.secrets.available = false;
        QVERIFY(p.link());
        p.answer = WifiCredentials { QStringLiteral("Club"), kPassword };
        QVERIFY(p.run());
        QVERIFY(
            waitUntil([&] { return p.target.countReceived(QStringLiteral(R"({"STA_REBOOT":1})")) == 1; }));

        QCOMPARE(p.filesHolding(QStringLiteral("pa ss-7Qz")), QStringList());
        QCOMPARE(runTask(p.store.loadStaSetupPassword()), std::optional<QString>(QString()));
        QCOMPARE(p.store.loadStaSetupSsid(), QStringLiteral("Club"));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_TargetWifiProvisioning)
#include "tst_target_wifi_provisioning.moc"
