/*
 * Drives AlertNotify against a local fake HTTP server and checks what reaches it, what is held
 * back and what is logged or stored. Most tests build an AlertRig, configure one or more channels,
 * call notifyOperators and then wait for requests at the server or for sendFinished. Time for the
 * rate limits comes from the rig's nowMs, so tests step over the 30 s lane and 10 s system windows
 * without sleeping. Sends finish asynchronously, so a test that expects silence spins the event
 * loop for a while before it counts. Settings tests work on the preference and secret stores
 * directly, and the last test feeds the alerts from an OpsLog.
 */
#include "range/ops/alert_notify.h"

#include "platform/app_logger.h"
#include "platform/json.h"
#include "platform/preference_store.h"
#include "range/ops/ops_log.h"
#include "storage/tests/task_runner.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/log_capture.h"
#include "tests/support/memory_secret_store.h"
#include "tests/support/test_home.h"

#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using tarvex::PreferenceStore;
using tarvex::storage::test::run;
using tarvex::test::FakeHttpServer;
using tarvex::test::MemorySecretStore;

namespace
{

// The leak test searches log lines and files for part of this token, so a changed value must be
// changed in those checks as well.
constexpr const char* kBotToken = "4242:SECRET-BOT-TOKEN";
constexpr const char* kWebhookPath = "/api/webhooks/77/hook-secret";

// One alert set-up against one fake server, with a hand-turned clock.
struct AlertRig {
    // Declared before preferences, whose file path is taken from it during construction.
    tarvex::test::TestHome home;
    FakeHttpServer server;
    PreferenceStore preferences { home.filePath(QStringLiteral("prefs.ini")) };
    MemorySecretStore secrets;
    // The clock AlertNotify reads through the lambda below. It stands still until a test moves it,
    // so two alerts in a row happen at the same instant however slowly the test runs.
    qint64 nowMs = 1000000;
    // Declared last and so destroyed first, while the stores, the server and the clock it works
    // with still exist.
    std::unique_ptr<AlertNotify> alerts;

    explicit AlertRig(AlertNotify::Timing timing = {})
    {
        QVERIFY(server.listen());
        AlertDeployment deployment;
        deployment.telegramApi = server.baseUrl();
        // The trailing slash is deliberate: the request test expects the path to start with a
        // single slash whether or not the configured base ends in one.
        deployment.pushoverApi = server.baseUrl() + QStringLiteral("/");
        // The clock lambda captures this, so a rig must stay where it was built and not be copied
        // or moved.
        alerts = std::make_unique<AlertNotify>(
            preferences, secrets, deployment, nullptr, [this] { return nowMs; }, timing);
    }

    // Sets up all four channels through the public configure calls, with every address on the fake
    // server, so that one alert yields four requests.
    void configureAll()
    {
        run(alerts->configureTelegram(QString::fromLatin1(kBotToken), QStringLiteral("-100200")));
        run(alerts->configureDiscord(server.baseUrl() + QString::fromLatin1(kWebhookPath)));
        run(alerts->configurePushover(QStringLiteral("app-token"), QStringLiteral("user-key")));
        run(alerts->configureNtfy(QStringLiteral("range-ops"), server.baseUrl()));
    }
};

} // namespace

class tst_AlertNotify : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Pins the wire format of each channel. One alert fans out to four requests, which are told
    // apart by their paths since they may arrive in any order.
    void sendsTheExactRequestOfEveryChannel()
    {
        AlertRig rig;
        rig.configureAll();
        QCOMPARE(rig.alerts->enabledChannelCount(), 4);

        // The ampersand is there for the form-encoded channels: unescaped, it would end the field
        // early and the message would arrive cut off after "lost".
        rig.alerts->notifyOperators(4, QStringLiteral("Target lost & not back"));
        QVERIFY(rig.server.waitForRequests(4));
        // Waiting for four requests would also pass with a fifth on its way; the extra spin gives
        // a duplicate time to show up before the exact count.
        tarvex::test::spinFor(50);
        QCOMPARE(rig.server.requestCount(), 4);

        const auto telegram
            = rig.server.requestsTo(QStringLiteral("/bot") + kBotToken + QStringLiteral("/sendMessage"));
        QCOMPARE(telegram.size(), 1);
        QCOMPARE(telegram[0].method, QStringLiteral("POST"));
        const QHash<QString, QString> tg = telegram[0].formFields();
        QCOMPARE(tg.value(QStringLiteral("chat_id")), QStringLiteral("-100200"));
        QCOMPARE(tg.value(QStringLiteral("text")),
            QStringLiteral("🚨 *CRITICAL — Lane 4*\nTarget lost & not back"));
        QCOMPARE(tg.value(QStringLiteral("parse_mode")), QStringLiteral("Markdown"));
        // Exactly three fields, so an added parameter fails here even though the three values
        // above still match.
        QCOMPARE(tg.size(), 3);

        const auto discord = rig.server.requestsTo(QString::fromLatin1(kWebhookPath));
        QCOMPARE(discord.size(), 1);
        QCOMPARE(discord[0].header("Content-Type"), QByteArray("application/json"));
        const tarvex::Json body = tarvex::parseJson(discord[0].body);
        // Compares the whole serialised body, so an extra or missing key fails as well as a wrong
        // text.
        QCOMPARE(QString::fromStdString(body.dump()),
            QStringLiteral(
                R"({"content":"🚨 **CRITICAL — Lane 4**\nTarget lost & not back","username":"Tarvex Ops"})"));

        const auto pushover = rig.server.requestsTo(QStringLiteral("/1/messages.json"));
        QCOMPARE(pushover.size(), 1);
        const QHash<QString, QString> po = pushover[0].formFields();
        // Priority 2 is Pushover's emergency level, which has to come with retry and expire;
        // dropping either of them would make the service reject the message.
        const QHash<QString, QString> expectedPushover { { "token", "app-token" }, { "user", "user-key" },
            { "title", "Tarvex — Lane 4" }, { "message", "Target lost & not back" }, { "priority", "2" },
            { "retry", "30" }, { "expire", "300" }, { "sound", "siren" } };
        QCOMPARE(po, expectedPushover);

        const auto ntfy = rig.server.requestsTo(QStringLiteral("/range-ops"));
        QCOMPARE(ntfy.size(), 1);
        QCOMPARE(ntfy[0].method, QStringLiteral("POST"));
        // This title travels in an HTTP header and uses a plain hyphen, unlike the dash in
        // Pushover's title, which is form data. The lane is in the title, so the body is the bare
        // message.
        QCOMPARE(ntfy[0].header("Title"), QByteArray("Tarvex - Lane 4"));
        QCOMPARE(ntfy[0].header("Priority"), QByteArray("urgent"));
        QCOMPARE(ntfy[0].header("Tags"), QByteArray("rotating_light"));
        QCOMPARE(QString::fromUtf8(ntfy[0].body), QStringLiteral("Target lost & not back"));
    }

    void limitsAlertsPerLaneAndForTheSystem_data()
    {
        // -1 is an event without a lane; a reset stands for the relay snapshot.
        QTest::addColumn<QList<int>>("lanes");
        // secondsAt runs parallel to lanes: entry i is when alert i is raised, counted from the
        // start and not from the alert before. resetBefore is the index of the alert that a reset
        // precedes, and -1 matches none. expected is the number of requests that get through.
        QTest::addColumn<QList<int>>("secondsAt");
        QTest::addColumn<int>("resetBefore");
        QTest::addColumn<int>("expected");
        QTest::newRow("three on a lane within 20 s")
            << QList<int> { 4, 4, 4 } << QList<int> { 0, 8, 20 } << -1 << 1;
        // Shows that held alerts do not extend the window. The fourth comes 31 s after the one
        // that was sent but 11 s after the held one at 20 s; if held alerts were noted, it would
        // be held too and the count would stay 1.
        QTest::newRow("a fourth 31 s after the first")
            << QList<int> { 4, 4, 4, 4 } << QList<int> { 0, 8, 20, 31 } << -1 << 2;
        QTest::newRow("29.9 s is still held") << QList<int> { 4, 4 } << QList<int> { 0, 29 } << -1 << 1;
        QTest::newRow("two lanes in one second") << QList<int> { 4, 5 } << QList<int> { 0, 0 } << -1 << 2;
        // Events without a lane have a shorter window of their own: 9 s apart is held, 11 s apart
        // passes, where a lane would still be held.
        QTest::newRow("system 9 s apart") << QList<int> { -1, -1 } << QList<int> { 0, 9 } << -1 << 1;
        QTest::newRow("system 11 s apart") << QList<int> { -1, -1 } << QList<int> { 0, 11 } << -1 << 2;
        QTest::newRow("system and a lane together") << QList<int> { -1, 3 } << QList<int> { 0, 0 } << -1 << 2;
        // The second alert comes after 5 s, well inside the window, and passes because the limits
        // are reset just before index 1.
        QTest::newRow("after a relay snapshot") << QList<int> { 4, 4 } << QList<int> { 0, 5 } << 1 << 2;
    }

    void limitsAlertsPerLaneAndForTheSystem()
    {
        QFETCH(QList<int>, lanes);
        QFETCH(QList<int>, secondsAt);
        QFETCH(int, resetBefore);
        QFETCH(int, expected);
        AlertRig rig;
        // With a single channel configured, each alert that passes the limit makes one request, so
        // the request count equals the number of alerts let through.
        run(rig.alerts->configureDiscord(rig.server.baseUrl() + QString::fromLatin1(kWebhookPath)));
        const qint64 start = rig.nowMs;
        for (int i = 0; i < lanes.size(); ++i) {
            // The column holds whole seconds, so the 29 is raised here to 29,900 ms to test just
            // below the 30 s limit. A new row that uses 29 gets the same extra 900 ms.
            rig.nowMs = start + secondsAt[i] * 1000LL + (secondsAt[i] == 29 ? 900 : 0);
            if (i == resetBefore) {
                rig.alerts->resetAlertLimits();
            }
            rig.alerts->notifyOperators(lanes[i] < 0 ? std::nullopt : std::optional<int>(lanes[i]),
                QStringLiteral("event %1").arg(i));
        }
        QVERIFY(rig.server.waitForRequests(expected));
        // Alerts that should have been held may still be in flight once the expected number has
        // arrived; this gives them time to be counted.
        tarvex::test::spinFor(100);
        QCOMPARE(rig.server.requestCount(), expected);
    }

    void judgesEachChannelByItsSuccessStatus_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("success");
        QTest::newRow("discord 204") << int(AlertChannel::discord) << 204 << true;
        QTest::newRow("discord 200") << int(AlertChannel::discord) << 200 << true;
        QTest::newRow("discord 429") << int(AlertChannel::discord) << 429 << false;
        // A 2xx status is not enough by itself: 204 is a success for Discord and a failure for
        // Telegram.
        QTest::newRow("telegram 204") << int(AlertChannel::telegram) << 204 << false;
        QTest::newRow("pushover 200") << int(AlertChannel::pushover) << 200 << true;
        QTest::newRow("ntfy 500") << int(AlertChannel::ntfy) << 500 << false;
    }

    void judgesEachChannelByItsSuccessStatus()
    {
        QFETCH(int, channel);
        QFETCH(int, status);
        QFETCH(bool, success);
        AlertRig rig;
        // Configures the channel under test and no other, so the first sendFinished signal must
        // belong to it.
        switch (AlertChannel(channel)) {
        case AlertChannel::telegram:
            run(rig.alerts->configureTelegram(QStringLiteral("1:t"), QStringLiteral("9")));
            break;
        case AlertChannel::discord:
            run(rig.alerts->configureDiscord(rig.server.baseUrl() + QString::fromLatin1(kWebhookPath)));
            break;
        case AlertChannel::pushover:
            run(rig.alerts->configurePushover(QStringLiteral("t"), QStringLiteral("u")));
            break;
        case AlertChannel::ntfy:
            run(rig.alerts->configureNtfy(QStringLiteral("topic"), rig.server.baseUrl()));
            break;
        }
        rig.server.setStatus(status);
        // The spy and the log capture are set up before the alert is raised, so neither the signal
        // nor the error line can be missed.
        QSignalSpy finished(rig.alerts.get(), &AlertNotify::sendFinished);
        tarvex::test::LogCapture log;
        rig.alerts->notifyOperators(std::nullopt, QStringLiteral("Database write failed"));
        QVERIFY(tarvex::test::waitForSignals(finished));
        QCOMPARE(finished[0][0].value<AlertChannel>(), AlertChannel(channel));
        QCOMPARE(finished[0][1].toBool(), success);
        const QString errorLine = QStringLiteral("[AlertNotify] ")
            + AlertNotify::channelName(AlertChannel(channel)) + QStringLiteral(" error: HTTP %1").arg(status);
        // The error line must be there on a failure and absent on a success. For Telegram with 204
        // that means a logged error although the server answered with a 2xx status.
        QCOMPARE(log.contains(errorLine), !success);
    }

    void skipsDisabledChannelsWithoutNotingATime()
    {
        AlertRig rig;
        // Writes the stored settings by hand, a webhook among the secrets and the switch off in
        // the preferences, to get a channel that is configured but disabled.
        rig.preferences.setBool(QString::fromLatin1(AlertNotify::kDiscordEnabled), false);
        rig.secrets.values.insert(QString::fromLatin1(AlertNotify::kDiscordWebhook),
            rig.server.baseUrl() + QString::fromLatin1(kWebhookPath));
        run(rig.alerts->loadAlertSettings());
        // Configured and enabled are separate states: the webhook is loaded and can be read, yet
        // the channel does not count as enabled.
        QVERIFY(rig.alerts->discord().has_value());
        QCOMPARE(rig.alerts->enabledChannelCount(), 0);
        rig.alerts->notifyOperators(4, QStringLiteral("Target lost"));
        tarvex::test::spinFor(100);
        QCOMPARE(rig.server.requestCount(), 0);

        // Nothing was noted for lane 4: once enabled it alerts at once.
        run(rig.alerts->configureDiscord(rig.server.baseUrl() + QString::fromLatin1(kWebhookPath)));
        // The clock has not moved since the first alert, so a time noted then would hold this one
        // and the wait would run out.
        rig.alerts->notifyOperators(4, QStringLiteral("Target lost"));
        QVERIFY(rig.server.waitForRequests(1));
    }

    void movesCredentialsOutOfThePreferences()
    {
        AlertRig rig;
        // Puts credentials in the preferences, where loadAlertSettings must find them, copy them
        // to the secret store and remove them. Telegram is complete and switched on; Pushover has
        // its token alone.
        rig.preferences.setString(
            QString::fromLatin1(AlertNotify::kTelegramToken), QString::fromLatin1(kBotToken));
        rig.preferences.setString(
            QString::fromLatin1(AlertNotify::kTelegramChatId), QStringLiteral("-100200"));
        rig.preferences.setString(
            QString::fromLatin1(AlertNotify::kPushoverToken), QStringLiteral("app-token"));
        rig.preferences.setBool(QString::fromLatin1(AlertNotify::kTelegramEnabled), true);
        rig.preferences.sync();
        tarvex::test::LogCapture log;

        run(rig.alerts->loadAlertSettings());

        QVERIFY(rig.alerts->telegram().has_value());
        QCOMPARE(rig.alerts->telegram()->token, QString::fromLatin1(kBotToken));
        // Pushover lacks its user key: not configured, but its token still moves.
        QVERIFY(!rig.alerts->pushover().has_value());
        QCOMPARE(rig.secrets.values.value(QString::fromLatin1(AlertNotify::kTelegramToken)),
            QString::fromLatin1(kBotToken));
        QCOMPARE(rig.secrets.values.value(QString::fromLatin1(AlertNotify::kPushoverToken)),
            QStringLiteral("app-token"));
        QVERIFY(!rig.preferences.contains(QString::fromLatin1(AlertNotify::kTelegramToken)));
        QVERIFY(!rig.preferences.contains(QString::fromLatin1(AlertNotify::kTelegramChatId)));
        QVERIFY(!rig.preferences.contains(QString::fromLatin1(AlertNotify::kPushoverToken)));
        // The switch is not a credential and stays in the preferences; moving it as well would
        // lose the operator's choice at the next load.
        QVERIFY(rig.preferences.contains(QString::fromLatin1(AlertNotify::kTelegramEnabled)));
        // One channel, not two: the half-filled Pushover entry is moved but not counted.
        QVERIFY(log.contains(QStringLiteral("[AlertNotify] Initialized: 1 channels")));
    }

    // Makes a Telegram send fail in three ways, by an error status, a refused connection and a
    // timeout, and then searches the log lines and every file in the test's home for the token.
    // Telegram carries the token in the request path, and Qt's network error texts can quote the
    // whole URL, so logging such a text unchanged would write the token to disk.
    void neverWritesACredentialWhereItCanBeRead()
    {
        AlertRig rig { AlertNotify::Timing { 300, 30000, 10000 } };
        // The log files of this test's home, not of an earlier one.
        tarvex::AppLogger::resetForTests();
        QVERIFY(tarvex::AppLogger::initialize());
        tarvex::test::LogCapture log;
        run(rig.alerts->configureTelegram(QString::fromLatin1(kBotToken), QStringLiteral("-100200")));
        QSignalSpy finished(rig.alerts.get(), &AlertNotify::sendFinished);

        rig.server.setStatus(500);
        rig.alerts->notifyOperators(4, QStringLiteral("Target lost"));
        QVERIFY(tarvex::test::waitForSignals(finished, 1));
        QVERIFY(rig.server.setRefusing(true));
        tarvex::test::spinFor(50);
        // Steps past the 30 s window of lane 4. Without this the second alert would be held, no
        // send would finish and the wait below would fail.
        rig.nowMs += 31000;
        rig.alerts->notifyOperators(4, QStringLiteral("Target lost again"));
        QVERIFY(tarvex::test::waitForSignals(finished, 2));
        QVERIFY(rig.server.setRefusing(false));
        // The server now takes connections again but leaves the request unanswered, so this send
        // has to end by its own timeout.
        rig.server.setStalling(true);
        rig.nowMs += 31000;
        rig.alerts->notifyOperators(4, QStringLiteral("Target lost a third time"));
        QVERIFY(tarvex::test::waitForSignals(finished, 3));
        QCOMPARE(finished[2][1].toBool(), false);
        // Lines still in the logger's buffer would be missing from the files scanned below.
        tarvex::AppLogger::flush();

        QVERIFY(log.contains(QStringLiteral("[AlertNotify] Telegram error: HTTP 500 (Qt error")));
        QVERIFY(log.contains(QStringLiteral("[AlertNotify] Telegram error: no HTTP status (Qt error")));
        QVERIFY(log.contains(QStringLiteral("timed out")));
        for (const QString& line : log.lines()) {
            QVERIFY2(!line.contains(QStringLiteral("SECRET")), qPrintable(line));
            // The server's address is barred from the log as well as the token, so no part of the
            // request URL may be quoted.
            QVERIFY2(!line.contains(rig.server.baseUrl()), qPrintable(line));
        }
        // Proves that the failures did reach the log file, and the next check that this file lies
        // inside the scanned folder. Otherwise the scan could pass by looking at files that hold
        // nothing relevant.
        QVERIFY(tarvex::AppLogger::readAppLog().contains(QStringLiteral("Telegram error: HTTP 500")));
        QVERIFY(tarvex::AppLogger::appLogPath().startsWith(rig.home.path()));
        // Hidden files and subfolders are included, so a credential cannot go unnoticed in a dot
        // file or a nested folder.
        QDirIterator files(rig.home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        int scanned = 0;
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains("SECRET-BOT-TOKEN"), qPrintable(file.fileName()));
            ++scanned;
        }
        // Guards against a scan that found next to nothing and so proved nothing.
        QVERIFY(scanned >= 2);
        QVERIFY(!rig.preferences.contains(QString::fromLatin1(AlertNotify::kTelegramToken)));
        QVERIFY(!rig.preferences.contains(QString::fromLatin1(AlertNotify::kTelegramChatId)));
        QVERIFY(rig.preferences.contains(QString::fromLatin1(AlertNotify::kTelegramEnabled)));
    }

    void keepsNtfyToTheRangesOwnServer_data()
    {
        QTest::addColumn<bool>("deploymentServer");
        QTest::addColumn<bool>("storedServer");
        QTest::addColumn<bool>("configured");
        QTest::newRow("topic only, deployment server") << true << false << true;
        // A topic without a server leaves ntfy unconfigured. Falling back on a public server would
        // send the range's alerts outside, and this row would fail.
        QTest::newRow("topic only, no server anywhere") << false << false << false;
        QTest::newRow("stored server") << false << true << true;
    }

    void keepsNtfyToTheRangesOwnServer()
    {
        QFETCH(bool, deploymentServer);
        QFETCH(bool, storedServer);
        QFETCH(bool, configured);
        tarvex::test::TestHome home;
        PreferenceStore preferences(home.filePath(QStringLiteral("prefs.ini")));
        MemorySecretStore secrets;
        secrets.values.insert(QString::fromLatin1(AlertNotify::kNtfyTopic), QStringLiteral("range-ops"));
        if (storedServer) {
            // Nothing is sent in this test. The two servers differ by port, so the final
            // comparison shows which source the setting came from.
            preferences.setString(
                QString::fromLatin1(AlertNotify::kNtfyServer), QStringLiteral("http://127.0.0.1:9"));
        }
        AlertDeployment deployment;
        if (deploymentServer) {
            deployment.ntfyServer = QStringLiteral("http://127.0.0.1:8");
        }
        AlertNotify alerts(preferences, secrets, deployment);
        run(alerts.loadAlertSettings());
        QCOMPARE(alerts.ntfy().has_value(), configured);
        if (configured) {
            QCOMPARE(alerts.ntfy()->server,
                storedServer ? QStringLiteral("http://127.0.0.1:9") : QStringLiteral("http://127.0.0.1:8"));
        }
    }

    void refusesAddressesOutsideLoopback()
    {
        AlertRig rig;
        // Configuring accepts the outside address; the refusal comes when an alert is sent. That
        // is why the test waits for sendFinished with false and does not check the configure call.
        run(rig.alerts->configureDiscord(QStringLiteral("https://chat.example.org/api/webhooks/1/x")));
        QSignalSpy finished(rig.alerts.get(), &AlertNotify::sendFinished);
        tarvex::test::LogCapture log;
        rig.alerts->notifyOperators(2, QStringLiteral("Target lost"));
        QVERIFY(tarvex::test::waitForSignals(finished));
        QCOMPARE(finished[0][1].toBool(), false);
        QVERIFY(log.contains(QStringLiteral("[AlertNotify] Discord error: refused")));
        // The refusal is logged without the host, since a webhook address is itself a credential.
        QVERIFY(!log.contains(QStringLiteral("example.org")));
    }

    void configuresTheDefaultDestinationsOnlyWhenNoneIs()
    {
        tarvex::test::TestHome home;
        PreferenceStore preferences(home.filePath(QStringLiteral("prefs.ini")));
        MemorySecretStore secrets;
        const QString file = home.filePath(QStringLiteral("alert-options.json"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        tarvex::Json options = tarvex::Json::object();
        options["telegramApi"] = "http://127.0.0.1:7";
        options["ntfyServer"] = "http://127.0.0.1:6";
        options["defaults"] = tarvex::Json {
            { "telegramToken", "1:t" }, { "telegramChatId", "55" }, { "ntfyTopic", "ops" }, { "discordWebhook", "" }
        };
        out.write(QByteArray::fromStdString(options.dump()));
        // Closing flushes the file; AlertDeployment::load opens it by path and could otherwise
        // read it incomplete.
        out.close();
        AlertNotify alerts(preferences, secrets, AlertDeployment::load(file));
        tarvex::test::LogCapture log;
        run(alerts.loadAlertSettings());
        // Loading alone does not apply the defaults from the file. They take effect through the
        // separate configureDefaultDestinations call below.
        QVERIFY(!alerts.anyConfigured());
        run(alerts.configureDefaultDestinations());
        QVERIFY(alerts.telegram().has_value());
        QVERIFY(alerts.ntfy().has_value());
        QCOMPARE(alerts.ntfy()->server, QStringLiteral("http://127.0.0.1:6"));
        QVERIFY(!alerts.discord().has_value());
        QVERIFY(!alerts.pushover().has_value());
        const QStringList lines = log.lines();
        const auto telegramAt = lines.indexOf(QStringLiteral("[AlertNotify] Telegram configured"));
        const auto ntfyAt = lines.indexOf(QStringLiteral("[AlertNotify] ntfy configured"));
        // indexOf gives -1 for a missing line, so this checks both that the two lines were logged
        // and that Telegram came first.
        QVERIFY(telegramAt >= 0 && ntfyAt > telegramAt);
        // The defaults are saved like settings entered by hand, which is how the second instance
        // below finds them.
        QCOMPARE(secrets.values.value(QString::fromLatin1(AlertNotify::kNtfyTopic)), QStringLiteral("ops"));

        // A second start finds them configured and leaves them as they are.
        log.clear();
        // A new instance over the same stores stands for a restart of the application.
        AlertNotify again(preferences, secrets, AlertDeployment::load(file));
        run(again.loadAlertSettings());
        QCOMPARE(again.enabledChannelCount(), 2);
        run(again.configureDefaultDestinations());
        // The log was cleared before this instance was built, so any "configured" line would mean
        // that loading or the second call had set a channel up again.
        QVERIFY(!log.contains(QStringLiteral("configured")));
    }

    // Checks the whole path from an ops event to a request: OpsLog rates a lost target as
    // critical, calls its notifier with the lane and the message, and the notifier passes both to
    // notifyOperators.
    void criticalOpsEventsReachTheChannels()
    {
        AlertRig rig;
        run(rig.alerts->configureDiscord(rig.server.baseUrl() + QString::fromLatin1(kWebhookPath)));
        // No database, so nothing is persisted, and the documents folder lies in the test's home,
        // which keeps the user's own folder untouched. ops is declared after rig and so is
        // destroyed before the rig its notifier refers to.
        OpsLog ops(nullptr, {}, rig.home.filePath(QStringLiteral("docs")));
        ops.setAlertNotifier([&rig](std::optional<int> lane, const QString& message) {
            rig.alerts->notifyOperators(lane, message);
        });
        ops.logTargetDisconnected(4, QStringLiteral("TX-0004"), -71);
        QVERIFY(rig.server.waitForRequests(1));
        const tarvex::Json body = tarvex::parseJson(rig.server.requests()[0].body);
        // Checks the heading and the lane but not the message after it, whose wording belongs to
        // OpsLog.
        QVERIFY(tarvex::jsonString(body, "content").startsWith(QStringLiteral("🚨 **CRITICAL — Lane 4**\n")));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_AlertNotify)
#include "tst_alert_notify.moc"
