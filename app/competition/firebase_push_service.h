#pragma once

#include "shell/live_publishing_control.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tarvex::competition
{

// Whether a REST base address may be contacted: any under a normal network; under
// TARVEX_NETWORK=loopback only 127.0.0.0/8, ::1 and localhost.
bool isRestBaseAllowed(const QString& baseUrl);
// The host of a base address, for log lines that must not carry the rest of it.
QString restBaseHost(const QString& baseUrl);

// Where the live results database is: its base URL (the deployment's), an optional auth token (kept
// in the system secret store, never in the preferences) and the publishing switch. It builds the
// REST addresses the cloud writers use.
class FirebasePushService : public QObject, public shell::LivePublishingControl
{
    Q_OBJECT

public:
    // Keeps a token given through configure where the token is read from at start.
    using TokenSaver = std::function<void(std::optional<QString> token)>;

    explicit FirebasePushService(QObject* parent = nullptr);

    // The deployment's base URL (trailing slashes dropped), no token, publishing on.
    void configureFromDeployment(std::optional<QString> databaseUrl);
    // A token found in the secret store at start; the base URL stays.
    void applyStoredToken(std::optional<QString> token);
    void setTokenSaver(TokenSaver saver) { m_tokenSaver = std::move(saver); }

    void configure(const QString& baseUrl, std::optional<QString> token = std::nullopt);
    void setEnabled(bool enabled);
    bool hasBaseUrl() const { return m_baseUrl && !m_baseUrl->isEmpty(); }
    bool enabled() const { return m_enabled; }
    // "<base><path>.json", then "?auth=<token>" when a token is set (also an empty one).
    QString restUrl(const QString& path) const;
    // False for a base address the network rules refuse; logged once per address.
    bool isBaseAllowed() const;
    std::optional<QString> activeCompetitionId() const { return m_activeCompetitionId; }
    QStringList offlineQueue() const { return m_offlineQueue; }

    // LivePublishingControl
    bool isLivePublishingEnabled() const override { return m_enabled && hasBaseUrl(); }
    std::optional<QString> baseUrl() const override { return m_baseUrl; }
    std::optional<QString> authToken() const override { return m_authToken; }
    int queuedWriteCount() const override { return static_cast<int>(m_offlineQueue.size()); }
    void configureLivePublishing(const QString& baseUrl, std::optional<QString> authToken) override;
    void setLivePublishingEnabled(bool enabled) override { setEnabled(enabled); }

Q_SIGNALS:
    void configurationChanged();

private:
    std::optional<QString> m_baseUrl;
    std::optional<QString> m_authToken;
    bool m_enabled = false;
    std::optional<QString> m_activeCompetitionId;
    QStringList m_offlineQueue;
    TokenSaver m_tokenSaver;
    mutable QSet<QString> m_refusedLogged;
};

} // namespace tarvex::competition
