/*
 * Checks that a starting controller sets up alert channels from the deployment's defaults, and
 * that a later start keeps what was stored. The alert service is handed to the controller as one
 * of its parts, and rebuilding the controller stands for a start of the program. The preferences
 * and the secret store are shared by both starts, which is how the second one finds the first
 * one's settings.
 */
#include "range/controller/tests/controller_fixture.h"
#include "range/ops/alert_notify.h"

#include <QTest>

#include "tests/support/event_loop.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/log_capture.h"
#include "tests/support/memory_secret_store.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;

class tst_ControllerAlerts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void configuresTheDefaultDestinationsAtStart()
    {
        tarvex::range::test::ControllerFixture f;
        tarvex::test::FakeHttpServer server;
        QVERIFY(server.listen());
        tarvex::test::MemorySecretStore secrets;
        AlertDeployment deployment;
        // The service addresses all point at the local fake server, so no request leaves the
        // machine.
        deployment.telegramApi = server.baseUrl();
        deployment.pushoverApi = server.baseUrl();
        deployment.defaultTelegramToken = QStringLiteral("77:start-token");
        deployment.defaultTelegramChatId = QStringLiteral("-5");
        deployment.defaultPushoverToken = QStringLiteral("app");
        deployment.defaultPushoverUser = QStringLiteral("user");
        deployment.defaultDiscordWebhook = server.baseUrl() + QStringLiteral("/hook");
        AlertNotify alerts(f.preferences, secrets, deployment);
        tarvex::test::LogCapture log;
        f.rebuild(tarvex::range::test::fastControllerTiming(),
            [&alerts](ControllerParts& parts) { parts.alerts = &alerts; });
        QVERIFY(tarvex::test::waitUntil([&] { return alerts.enabledChannelCount() == 3; }));
        // Discord is configured last, so its line means that the log holds all three and their
        // order can be compared.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return log.contains(QStringLiteral("[AlertNotify] Discord configured")); }));
        const QStringList lines = log.lines();
        const auto at = [&lines](const QString& channel) {
            return lines.indexOf(QStringLiteral("[AlertNotify] ") + channel + QStringLiteral(" configured"));
        };
        // indexOf gives -1 for a missing line, which would pass as "earlier" in the next
        // comparison; this check rules that out.
        QVERIFY(at(QStringLiteral("Telegram")) >= 0);
        QVERIFY(at(QStringLiteral("Telegram")) < at(QStringLiteral("Pushover")));
        QVERIFY(at(QStringLiteral("Pushover")) < at(QStringLiteral("Discord")));
        // No default was given for this channel, so it stays unset.
        QVERIFY(!alerts.ntfy().has_value());
        QCOMPARE(secrets.values.value(QString::fromLatin1(AlertNotify::kTelegramToken)),
            QStringLiteral("77:start-token"));

        // A later start finds them stored and configures nothing again.
        log.clear();
        // Only the webhook differs. If the defaults were applied again, the new address would
        // replace the stored one.
        AlertDeployment changed = deployment;
        changed.defaultDiscordWebhook = server.baseUrl() + QStringLiteral("/other");
        AlertNotify again(f.preferences, secrets, changed);
        f.rebuild(tarvex::range::test::fastControllerTiming(),
            [&again](ControllerParts& parts) { parts.alerts = &again; });
        QVERIFY(tarvex::test::waitUntil(
            [&] { return log.contains(QStringLiteral("[AlertNotify] Initialized: 3 channels")); }));
        // Leaves time for a late configuration to be logged before its absence is checked.
        tarvex::test::spinFor(50);
        QVERIFY(!log.contains(QStringLiteral("configured")));
        QCOMPARE(again.discord()->webhook, server.baseUrl() + QStringLiteral("/hook"));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ControllerAlerts)
#include "tst_controller_alerts.moc"
