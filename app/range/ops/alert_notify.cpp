/*
 * Sends critical range alerts to up to four services (Telegram, Discord, Pushover, ntfy) and keeps
 * their settings. Credentials live in the secret store, enabled flags and the ntfy server in the
 * preferences, and service addresses come from a deployment file. notifyOperators applies a rate
 * limit, builds one request per enabled channel and hands it to send, which reports its result by
 * signal. Loading, saving and sending are coroutines on one object that may be destroyed while
 * they wait, so they check a QPointer to it after an await before they touch members again.
 */
#include "range/ops/alert_notify.h"

#include "platform/app_logger.h"
#include "platform/debug_log.h"
#include "platform/json.h"
#include "platform/network_environment.h"
#include "platform/preference_store.h"
#include "platform/secret_store.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>

#include <QCoroNetworkReply>

namespace tarvex::range
{

namespace
{

constexpr const char* kAlertTag = "AlertNotify";

void alertLog(const QString& text)
{
    debugLog(kAlertTag, text);
}

// Joins the fields as key=value pairs with &. Keys and values are percent-encoded from UTF-8, so
// an & or = inside a message cannot split a field: "a&b" becomes a%26b.
QByteArray formBody(const QList<QPair<QString, QString>>& fields)
{
    QByteArray body;
    for (const auto& [key, value] : fields) {
        if (!body.isEmpty()) {
            body += '&';
        }
        body += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

// Callers append a path that begins with a slash. All trailing slashes go, not just one, and an
// empty address stays empty, so send can still recognise it as having no host.
QString withoutTrailingSlash(QString address)
{
    while (address.endsWith(u'/')) {
        address.chop(1);
    }
    return address;
}

} // namespace

QString AlertDeployment::optionsFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/tarvex/alert-options.json");
}

// A file that cannot be opened gives an empty deployment without a log line, as alerts are
// optional; content that is not a JSON object gives the same but is logged. With empty addresses,
// Telegram and Pushover sends end in "no service address".
AlertDeployment AlertDeployment::load(const QString& path)
{
    AlertDeployment deployment;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return deployment;
    }
    const Json json = parseJson(file.readAll());
    if (!json.is_object()) {
        alertLog(QStringLiteral("Alert options unreadable; no service addresses"));
        return deployment;
    }
    deployment.telegramApi = jsonString(json, "telegramApi");
    deployment.pushoverApi = jsonString(json, "pushoverApi");
    deployment.ntfyServer = jsonString(json, "ntfyServer");
    if (const Json* defaults = jsonMember(json, "defaults"); defaults && defaults->is_object()) {
        deployment.defaultTelegramToken = jsonString(*defaults, "telegramToken");
        deployment.defaultTelegramChatId = jsonString(*defaults, "telegramChatId");
        deployment.defaultDiscordWebhook = jsonString(*defaults, "discordWebhook");
        deployment.defaultPushoverToken = jsonString(*defaults, "pushoverToken");
        deployment.defaultPushoverUser = jsonString(*defaults, "pushoverUser");
        deployment.defaultNtfyTopic = jsonString(*defaults, "ntfyTopic");
        deployment.defaultNtfyServer = jsonString(*defaults, "ntfyServer");
    }
    return deployment;
}

AlertNotify::AlertNotify(PreferenceStore& preferences, SecretStore& secrets, AlertDeployment deployment,
    QNetworkAccessManager* network, Clock clock, Timing timing, QObject* parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_secrets(secrets)
    , m_deployment(std::move(deployment))
    , m_network(network)
    , m_clock(std::move(clock))
    , m_timing(timing)
{
    if (!m_network) {
        // The fallback manager is a child of this object and is deleted with it; one passed in
        // keeps its own owner.
        m_network = new QNetworkAccessManager(this);
    }
    // now() falls back to this timer when no clock is given, and elapsed() has no defined result
    // before start().
    m_monotonic.start();
}

AlertNotify::~AlertNotify()
{
    // A reply still in flight would leave its send waiting for good: aborting it ends the send.
    m_closing = true;
    // Works on a copy because abort() emits finished, which can resume send at once, and send
    // removes its reply from m_inFlight. The QPointer in send is not yet null at this stage, as it
    // is cleared only in the QObject destructor; m_closing tells send to stop instead.
    const QList<QPointer<QNetworkReply>> inFlight = m_inFlight;
    for (const QPointer<QNetworkReply>& reply : inFlight) {
        if (reply) {
            reply->abort();
        }
    }
}

QString AlertNotify::channelName(AlertChannel channel)
{
    switch (channel) {
    case AlertChannel::telegram:
        return QStringLiteral("Telegram");
    case AlertChannel::discord:
        return QStringLiteral("Discord");
    case AlertChannel::pushover:
        return QStringLiteral("Pushover");
    case AlertChannel::ntfy:
        return QStringLiteral("ntfy");
    }
    return {};
}

// Times are only subtracted from each other, so the origin does not matter. The built-in timer is
// monotonic, so a change of the system clock neither blocks alerts nor lets extra ones through.
qint64 AlertNotify::now() const
{
    return m_clock ? m_clock() : m_monotonic.elapsed();
}

// A channel that is configured but switched off does not count, so notifyOperators can stop early
// even though settings exist.
int AlertNotify::enabledChannelCount() const
{
    return (m_telegram && m_telegram->enabled ? 1 : 0) + (m_discord && m_discord->enabled ? 1 : 0)
        + (m_pushover && m_pushover->enabled ? 1 : 0) + (m_ntfy && m_ntfy->enabled ? 1 : 0);
}

// Returns the stored secret, or moves an old preference entry over when the secret store has none.
// If both exist the secret store wins and the old entry is just removed. Returns nullopt when the
// object is gone, which callers must tell apart by their own check.
QCoro::Task<std::optional<QString>> AlertNotify::readCredential(const char* key)
{
    QPointer<AlertNotify> self(this);
    const QString name = QString::fromLatin1(key);
    std::optional<QString> stored = co_await m_secrets.readSecret(name);
    if (!self) {
        co_return std::nullopt;
    }
    if (!m_preferences.contains(name)) {
        co_return stored;
    }
    // A credential left in the preferences by an earlier version moves to the secret store.
    const QString legacy = m_preferences.getString(name);
    // Removed and synced before the secret is written, so the plain entry does not stay on disk
    // whatever the store answers. If that write fails, the value lives on only in the result,
    // which is what the log line below says.
    m_preferences.remove(name);
    m_preferences.sync();
    if (!stored && !legacy.isEmpty()) {
        const bool kept = co_await m_secrets.writeSecret(name, legacy);
        if (!self) {
            co_return std::nullopt;
        }
        if (!kept) {
            alertLog(
                QStringLiteral("Secret store unavailable; a stored credential is used for this run only"));
        }
        stored = legacy;
    }
    co_return stored;
}

// The value is taken by copy because a coroutine's reference parameter may dangle after the first
// wait. No member is used after the await, so no check for a destroyed object is needed here.
QCoro::Task<> AlertNotify::writeCredential(const char* key, QString value)
{
    const QString name = QString::fromLatin1(key);
    const bool kept = co_await m_secrets.writeSecret(name, value);
    if (!kept) {
        alertLog(QStringLiteral("Secret store unavailable; a credential is kept for this run only"));
    }
}

// All credentials are read before any channel is touched. The replacement below then runs without
// an await, so no caller sees half of the new settings, and the old channels stay in use while the
// store is being read.
QCoro::Task<> AlertNotify::loadAlertSettings()
{
    QPointer<AlertNotify> self(this);
    const std::optional<QString> telegramToken = co_await readCredential(kTelegramToken);
    if (!self) {
        co_return;
    }
    const std::optional<QString> telegramChat = co_await readCredential(kTelegramChatId);
    if (!self) {
        co_return;
    }
    const std::optional<QString> discordWebhook = co_await readCredential(kDiscordWebhook);
    if (!self) {
        co_return;
    }
    const std::optional<QString> pushoverToken = co_await readCredential(kPushoverToken);
    if (!self) {
        co_return;
    }
    const std::optional<QString> pushoverUser = co_await readCredential(kPushoverUser);
    if (!self) {
        co_return;
    }
    const std::optional<QString> ntfyTopic = co_await readCredential(kNtfyTopic);
    if (!self) {
        co_return;
    }
    const auto present = [](const std::optional<QString>& value) { return value && !value->isEmpty(); };
    m_telegram.reset();
    m_discord.reset();
    m_pushover.reset();
    m_ntfy.reset();
    // Telegram and Pushover need both of their values; with only one the channel stays unset. The
    // enabled flag defaults to true, so credentials without a saved flag give an active channel.
    if (present(telegramToken) && present(telegramChat)) {
        m_telegram = TelegramChannel { *telegramToken, *telegramChat,
            m_preferences.getBool(QString::fromLatin1(kTelegramEnabled), true) };
    }
    if (present(discordWebhook)) {
        m_discord = DiscordChannel { *discordWebhook,
            m_preferences.getBool(QString::fromLatin1(kDiscordEnabled), true) };
    }
    if (present(pushoverToken) && present(pushoverUser)) {
        m_pushover = PushoverChannel { *pushoverToken, *pushoverUser,
            m_preferences.getBool(QString::fromLatin1(kPushoverEnabled), true) };
    }
    if (present(ntfyTopic)) {
        const QString server
            = m_preferences.getString(QString::fromLatin1(kNtfyServer), m_deployment.ntfyServer);
        // No public server is assumed: alert texts go only where the range sent them.
        if (!server.isEmpty()) {
            m_ntfy = NtfyChannel { *ntfyTopic, server,
                m_preferences.getBool(QString::fromLatin1(kNtfyEnabled), true) };
        }
    }
    alertLog(QStringLiteral("Initialized: %1 channels").arg(enabledChannelCount()));
}

// Writes flags and the ntfy server first and syncs them, then the credentials one by one. Only
// channels that are set are written; an unset channel leaves its saved values as they are.
QCoro::Task<> AlertNotify::saveAlertSettings()
{
    QPointer<AlertNotify> self(this);
    // Copies: a configure call may replace a channel while a write is awaited.
    const std::optional<TelegramChannel> telegram = m_telegram;
    const std::optional<DiscordChannel> discord = m_discord;
    const std::optional<PushoverChannel> pushover = m_pushover;
    const std::optional<NtfyChannel> ntfy = m_ntfy;
    if (telegram) {
        m_preferences.setBool(QString::fromLatin1(kTelegramEnabled), telegram->enabled);
    }
    if (discord) {
        m_preferences.setBool(QString::fromLatin1(kDiscordEnabled), discord->enabled);
    }
    if (pushover) {
        m_preferences.setBool(QString::fromLatin1(kPushoverEnabled), pushover->enabled);
    }
    if (ntfy) {
        m_preferences.setBool(QString::fromLatin1(kNtfyEnabled), ntfy->enabled);
        m_preferences.setString(QString::fromLatin1(kNtfyServer), ntfy->server);
    }
    m_preferences.sync();
    if (telegram) {
        co_await writeCredential(kTelegramToken, telegram->token);
        if (!self) {
            co_return;
        }
        co_await writeCredential(kTelegramChatId, telegram->chatId);
        if (!self) {
            co_return;
        }
    }
    if (discord) {
        co_await writeCredential(kDiscordWebhook, discord->webhook);
        if (!self) {
            co_return;
        }
    }
    if (pushover) {
        co_await writeCredential(kPushoverToken, pushover->token);
        if (!self) {
            co_return;
        }
        co_await writeCredential(kPushoverUser, pushover->user);
        if (!self) {
            co_return;
        }
    }
    if (ntfy) {
        co_await writeCredential(kNtfyTopic, ntfy->topic);
    }
}

// Takes the name by value, since it is used after the save has waited. The configured line appears
// even if the secret store refused a value; writeCredential logs that on its own.
QCoro::Task<> AlertNotify::announceConfigured(QString channel)
{
    QPointer<AlertNotify> self(this);
    co_await saveAlertSettings();
    if (self) {
        alertLog(channel + QStringLiteral(" configured"));
    }
}

// The channel is replaced before the first wait, so an alert raised while the save is running
// already uses the new values. The Pushover, ntfy and Discord versions work the same way.
QCoro::Task<> AlertNotify::configureTelegram(QString token, QString chatId)
{
    m_telegram = TelegramChannel { std::move(token), std::move(chatId), true };
    const QString name = QStringLiteral("Telegram");
    co_await announceConfigured(name);
}

QCoro::Task<> AlertNotify::configurePushover(QString token, QString user)
{
    m_pushover = PushoverChannel { std::move(token), std::move(user), true };
    const QString name = QStringLiteral("Pushover");
    co_await announceConfigured(name);
}

QCoro::Task<> AlertNotify::configureNtfy(QString topic, QString server)
{
    // An empty server means the deployment's one. If that is empty too, nothing is changed and an
    // ntfy channel set earlier stays in place.
    if (server.isEmpty()) {
        server = m_deployment.ntfyServer;
    }
    if (server.isEmpty()) {
        alertLog(QStringLiteral("ntfy needs a server; channel not configured"));
        co_return;
    }
    m_ntfy = NtfyChannel { std::move(topic), std::move(server), true };
    const QString name = QStringLiteral("ntfy");
    co_await announceConfigured(name);
}

QCoro::Task<> AlertNotify::configureDiscord(QString webhook)
{
    m_discord = DiscordChannel { std::move(webhook), true };
    const QString name = QStringLiteral("Discord");
    co_await announceConfigured(name);
}

// Applies the deployment's defaults only when no channel is configured, so they never replace an
// operator's choice. The test is made once at the start; otherwise the first default set here
// would block the ones after it.
QCoro::Task<> AlertNotify::configureDefaultDestinations()
{
    if (anyConfigured()) {
        co_return;
    }
    QPointer<AlertNotify> self(this);
    const AlertDeployment defaults = m_deployment;
    if (!defaults.defaultTelegramToken.isEmpty() && !defaults.defaultTelegramChatId.isEmpty()) {
        co_await configureTelegram(defaults.defaultTelegramToken, defaults.defaultTelegramChatId);
        if (!self) {
            co_return;
        }
    }
    if (!defaults.defaultPushoverToken.isEmpty() && !defaults.defaultPushoverUser.isEmpty()) {
        co_await configurePushover(defaults.defaultPushoverToken, defaults.defaultPushoverUser);
        if (!self) {
            co_return;
        }
    }
    if (!defaults.defaultNtfyTopic.isEmpty()) {
        co_await configureNtfy(defaults.defaultNtfyTopic, defaults.defaultNtfyServer);
        if (!self) {
            co_return;
        }
    }
    if (!defaults.defaultDiscordWebhook.isEmpty()) {
        co_await configureDiscord(defaults.defaultDiscordWebhook);
    }
}

// After this the next alert of each lane and of the system goes out without waiting for its
// interval.
void AlertNotify::resetAlertLimits()
{
    m_lastLaneAlert.clear();
    m_lastSystemAlert.reset();
}

// Alerts inside the interval are dropped, not held back for later. Each lane has its own limit and
// system alerts have another, so a noisy lane 3 does not silence lane 4. With an interval of 60000
// ms, an alert at 10000 blocks its lane until 70000.
void AlertNotify::notifyOperators(std::optional<int> lane, const QString& message)
{
    // Leaves before the time is noted, so an alert nobody could receive does not use up the
    // interval.
    if (enabledChannelCount() == 0) {
        return;
    }
    const qint64 at = now();
    if (!lane) {
        if (m_lastSystemAlert && at - *m_lastSystemAlert < m_timing.systemIntervalMs) {
            return;
        }
        // Noted before anything is sent, so a failed send uses up the interval as well and a dead
        // service is not tried again on every alert.
        m_lastSystemAlert = at;
    } else {
        const auto last = m_lastLaneAlert.constFind(*lane);
        if (last != m_lastLaneAlert.constEnd() && at - *last < m_timing.laneIntervalMs) {
            return;
        }
        m_lastLaneAlert.insert(*lane, at);
    }
    const QString label = lane ? QStringLiteral("Lane %1").arg(*lane) : QStringLiteral("System");

    if (m_telegram && m_telegram->enabled) {
        Request request;
        request.url = QUrl(withoutTrailingSlash(m_deployment.telegramApi) + QStringLiteral("/bot")
            + m_telegram->token + QStringLiteral("/sendMessage"));
        request.headers.append(
            qMakePair(QByteArray("Content-Type"), QByteArray("application/x-www-form-urlencoded")));
        request.body = formBody({ { QStringLiteral("chat_id"), m_telegram->chatId },
            { QStringLiteral("text"),
                QStringLiteral("🚨 *CRITICAL — ") + label + QStringLiteral("*\n") + message },
            { QStringLiteral("parse_mode"), QStringLiteral("Markdown") } });
        // The returned task is dropped on purpose: a QCoro task starts at once and runs on without
        // its handle, and the outcome comes through sendFinished. The channels are thus sent side
        // by side, and a slow one does not delay the others.
        send(AlertChannel::telegram, std::move(request), { 200 });
    }
    if (m_discord && m_discord->enabled) {
        Request request;
        request.url = QUrl(m_discord->webhook);
        request.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
        Json body = Json::object();
        body["content"] = QStringLiteral("🚨 **CRITICAL — ") + label + QStringLiteral("**\n") + message;
        body["username"] = "Tarvex Ops";
        request.body = QByteArray::fromStdString(body.dump());
        // A Discord webhook normally answers 204 with no body, so 200 alone would report delivered
        // alerts as failed.
        send(AlertChannel::discord, std::move(request), { 200, 204 });
    }
    if (m_pushover && m_pushover->enabled) {
        Request request;
        request.url
            = QUrl(withoutTrailingSlash(m_deployment.pushoverApi) + QStringLiteral("/1/messages.json"));
        request.headers.append(
            qMakePair(QByteArray("Content-Type"), QByteArray("application/x-www-form-urlencoded")));
        // Pushover requires retry and expire with priority 2: the alert is repeated every 30
        // seconds until someone confirms it or 300 seconds have passed, so about ten times at
        // most.
        request.body = formBody(
            { { QStringLiteral("token"), m_pushover->token }, { QStringLiteral("user"), m_pushover->user },
                { QStringLiteral("title"), QStringLiteral("Tarvex — ") + label },
                { QStringLiteral("message"), message }, { QStringLiteral("priority"), QStringLiteral("2") },
                { QStringLiteral("retry"), QStringLiteral("30") },
                { QStringLiteral("expire"), QStringLiteral("300") },
                { QStringLiteral("sound"), QStringLiteral("siren") } });
        send(AlertChannel::pushover, std::move(request), { 200 });
    }
    if (m_ntfy && m_ntfy->enabled) {
        Request request;
        request.url = QUrl(withoutTrailingSlash(m_ntfy->server) + u'/' + m_ntfy->topic);
        request.headers.append(
            qMakePair(QByteArray("Content-Type"), QByteArray("text/plain; charset=utf-8")));
        // The title travels as an HTTP header, so it uses a plain hyphen where the Pushover title
        // has a dash; the label is ASCII too. The message goes in the body and may hold any UTF-8
        // text.
        request.headers.append(
            qMakePair(QByteArray("Title"), QByteArray((QStringLiteral("Tarvex - ") + label).toUtf8())));
        request.headers.append(qMakePair(QByteArray("Priority"), QByteArray("urgent")));
        request.headers.append(qMakePair(QByteArray("Tags"), QByteArray("rotating_light")));
        request.body = message.toUtf8();
        send(AlertChannel::ntfy, std::move(request), { 200 });
    }
}

void AlertNotify::logError(AlertChannel channel, const QString& what) const
{
    const QString line = channelName(channel) + QStringLiteral(" error: ") + what;
    alertLog(line);
    AppLogger::log(line, QString::fromLatin1(kAlertTag), LogLevel::error);
}

// Sends one request and gives true if the answer's status is in successStatuses. Request and list
// are taken by value because they must outlive the caller, which does not wait. The early refusals
// emit sendFinished before the first wait, so a listener can be called while notifyOperators is
// still running.
QCoro::Task<bool> AlertNotify::send(AlertChannel channel, Request request, QList<int> successStatuses)
{
    QPointer<AlertNotify> self(this);
    if (!request.url.isValid() || request.url.host().isEmpty()
        || (request.url.scheme() != u"http" && request.url.scheme() != u"https")) {
        logError(channel, QStringLiteral("no service address"));
        Q_EMIT sendFinished(channel, false);
        co_return false;
    }
    if (!NetworkEnvironment::isAllowedUrl(request.url)) {
        logError(channel, QStringLiteral("refused: only loopback addresses may be contacted"));
        Q_EMIT sendFinished(channel, false);
        co_return false;
    }
    QNetworkRequest wire(request.url);
    wire.setTransferTimeout(m_timing.requestTimeoutMs);
    for (const auto& [name, value] : std::as_const(request.headers)) {
        wire.setRawHeader(name, value);
    }
    QNetworkReply* reply = m_network->post(wire, request.body);
    QPointer<QNetworkReply> guard(reply);
    // Registered before the wait so that the destructor can find the reply and abort it.
    m_inFlight.append(guard);
    co_await reply;
    // Either pointer may have become null during the wait: the object was destroyed, or the reply
    // was deleted along with its manager. Nothing of either may be touched then, and no signal is
    // sent.
    if (!self || !guard) {
        co_return false;
    }
    m_inFlight.removeAll(guard);
    // The reply ended because the destructor aborted it. Members are still valid, but a signal or
    // an error line about a timeout would be wrong, so only the reply is released.
    if (m_closing) {
        reply->deleteLater();
        co_return false;
    }
    // Without an HTTP answer the attribute is empty and toInt() gives 0, which is in none of the
    // success lists and is logged as "no HTTP status".
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    reply->deleteLater();
    const bool success = successStatuses.contains(status);
    if (!success) {
        const QString statusText
            = status > 0 ? QStringLiteral("HTTP %1").arg(status) : QStringLiteral("no HTTP status");
        // Qt may report an expired transfer timeout as a cancelled operation, so both codes count
        // as a timeout. An abort from the destructor has already returned above and cannot be
        // mistaken for one.
        const QString timeout
            = error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError
            ? QStringLiteral(", timed out")
            : QString();
        // Logs numbers only, for example "Discord error: HTTP 404 (Qt error 203)". Qt's own error
        // text can contain the request URL, and for Telegram the bot token is part of that URL.
        logError(channel,
            statusText + QStringLiteral(" (Qt error %1%2)").arg(static_cast<int>(error)).arg(timeout));
    }
    Q_EMIT sendFinished(channel, success);
    co_return success;
}

} // namespace tarvex::range

#include "moc_alert_notify.cpp"
