#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace tarvex
{
class PreferenceStore;
class SecretStore;
} // namespace tarvex

namespace tarvex::range
{

enum class AlertChannel { telegram, discord, pushover, ntfy };

// Where the messaging services are reached and the range's default alert
// destinations: deployment settings, read from a file in the configuration
// folder. Nothing is built in; a service without an address cannot be sent to.
struct AlertDeployment {
    // Base address of the Telegram Bot API.
    QString telegramApi;
    // Base address of the Pushover Message API.
    QString pushoverApi;
    // The ntfy server of a topic stored without one.
    QString ntfyServer;

    // The default destinations, configured at controller start when no channel is.
    QString defaultTelegramToken;
    QString defaultTelegramChatId;
    QString defaultDiscordWebhook;
    QString defaultPushoverToken;
    QString defaultPushoverUser;
    QString defaultNtfyTopic;
    QString defaultNtfyServer;

    // "<config>/tarvex/alert-options.json"
    static QString optionsFilePath();
    // Empty settings when the file is missing or unreadable.
    static AlertDeployment load(const QString& path = optionsFilePath());
};

// The request time-out and the rate limits, in milliseconds.
struct AlertTiming {
    int requestTimeoutMs = 5000;
    int laneIntervalMs = 30000;
    int systemIntervalMs = 10000;
};

// Critical operations events pushed to the range staff's phones through up
// to four messaging services, each alert rate-limited per lane and for the
// system as a whole. Sends run side by side and nobody waits for them; a
// failing service is logged (channel, HTTP status, Qt error; never an address
// or a credential) and its alert is lost.
class AlertNotify : public QObject
{
    Q_OBJECT

public:
    using Timing = AlertTiming;
    // Milliseconds of a monotonic clock.
    using Clock = std::function<qint64()>;

    struct TelegramChannel {
        QString token;
        QString chatId;
        bool enabled = true;
    };
    struct DiscordChannel {
        QString webhook;
        bool enabled = true;
    };
    struct PushoverChannel {
        QString token;
        QString user;
        bool enabled = true;
    };
    struct NtfyChannel {
        QString topic;
        QString server;
        bool enabled = true;
    };

    static constexpr const char* kTelegramToken = "alert_telegram_token";
    static constexpr const char* kTelegramChatId = "alert_telegram_chat_id";
    static constexpr const char* kTelegramEnabled = "alert_telegram_enabled";
    static constexpr const char* kDiscordWebhook = "alert_discord_webhook";
    static constexpr const char* kDiscordEnabled = "alert_discord_enabled";
    static constexpr const char* kPushoverToken = "alert_pushover_token";
    static constexpr const char* kPushoverUser = "alert_pushover_user";
    static constexpr const char* kPushoverEnabled = "alert_pushover_enabled";
    static constexpr const char* kNtfyTopic = "alert_ntfy_topic";
    static constexpr const char* kNtfyServer = "alert_ntfy_server";
    static constexpr const char* kNtfyEnabled = "alert_ntfy_enabled";

    // Without a network manager one of its own is used; without a clock a monotonic one.
    AlertNotify(PreferenceStore& preferences, SecretStore& secrets, AlertDeployment deployment,
        QNetworkAccessManager* network = nullptr, Clock clock = {}, Timing timing = {},
        QObject* parent = nullptr);
    ~AlertNotify() override;

    QCoro::Task<> loadAlertSettings();
    QCoro::Task<> saveAlertSettings();
    QCoro::Task<> configureTelegram(QString token, QString chatId);
    QCoro::Task<> configurePushover(QString token, QString user);
    QCoro::Task<> configureNtfy(QString topic, QString server);
    QCoro::Task<> configureDiscord(QString webhook);
    // The controller's start: when no channel is configured, each default destination
    // that the deployment sets is configured (Telegram, Pushover, ntfy, Discord).
    QCoro::Task<> configureDefaultDestinations();

    void notifyOperators(std::optional<int> lane, const QString& message);
    void resetAlertLimits();

    bool anyConfigured() const { return m_telegram || m_discord || m_pushover || m_ntfy; }
    int enabledChannelCount() const;
    const std::optional<TelegramChannel>& telegram() const { return m_telegram; }
    const std::optional<DiscordChannel>& discord() const { return m_discord; }
    const std::optional<PushoverChannel>& pushover() const { return m_pushover; }
    const std::optional<NtfyChannel>& ntfy() const { return m_ntfy; }
    const AlertDeployment& deployment() const { return m_deployment; }

    static QString channelName(AlertChannel channel);

Q_SIGNALS:
    void sendFinished(tarvex::range::AlertChannel channel, bool success);

private:
    struct Request {
        QUrl url;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
    };

    // A credential from the secret store; a copy left in the preferences is moved there.
    QCoro::Task<std::optional<QString>> readCredential(const char* key);
    QCoro::Task<> writeCredential(const char* key, QString value);
    QCoro::Task<> announceConfigured(QString channel);
    QCoro::Task<bool> send(AlertChannel channel, Request request, QList<int> successStatuses);
    qint64 now() const;
    void logError(AlertChannel channel, const QString& what) const;

    PreferenceStore& m_preferences;
    SecretStore& m_secrets;
    AlertDeployment m_deployment;
    QPointer<QNetworkAccessManager> m_network;
    // Replies in flight: a send waits on each until it finishes.
    QList<QPointer<QNetworkReply>> m_inFlight;
    bool m_closing = false;
    Clock m_clock;
    Timing m_timing;
    QElapsedTimer m_monotonic;
    std::optional<TelegramChannel> m_telegram;
    std::optional<DiscordChannel> m_discord;
    std::optional<PushoverChannel> m_pushover;
    std::optional<NtfyChannel> m_ntfy;
    QHash<int, qint64> m_lastLaneAlert;
    std::optional<qint64> m_lastSystemAlert;
};

} // namespace tarvex::range

Q_DECLARE_METATYPE(tarvex::range::AlertChannel)
