#pragma once

#include "competition/competition_records.h"
#include "platform/json.h"
#include "shell/live_publishing_control.h"

#include <QHash>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tarvex::competition
{

// Whether a REST base address may be contacted: any under a normal network; under
// TARVEX_NETWORK=loopback only 127.0.0.0/8, ::1 and localhost.
bool isRestBaseAllowed(const QString& baseUrl);
// The host of a base address, for log lines that must not carry the rest of it.
QString restBaseHost(const QString& baseUrl);
// "AP 10m" gives "AP_10m".
QString firebaseEventKey(const QString& eventLabel);
// A decimal total as the results print it, to one decimal: sums of tenths carry float noise
// (376.99999999999994) that a reader of the published results would see.
double publishedTotal(double total);

// What one REST call came back with. status 0: no answer (refused, offline, timed out).
struct RestResult {
    int status = 0;
    QByteArray body;
    // Why there was no answer; never holds the address (it carries the token).
    QString error;
    bool sent = false;

    bool isSuccess() const { return status >= 200 && status < 300; }
};

// One match or sighting shot as the leaderboard and the lane's nodes show it.
struct LeaderboardShot {
    std::optional<int> bib;
    std::optional<QString> category;
    std::optional<QString> club;
    std::optional<QString> district;
    QString eventLabel;
    double shotScore = 0.0;
    double x = 0.0;
    double y = 0.0;
    double totalScore = 0.0;
    int totalScoreInt = 0;
    std::optional<QString> state;
    int shotsTotal = 60;
    int shotsFired = 0;
    QString shooterName;
    QString shooterId;
    // Series score entries: {"score", "scoreInt"}.
    Json seriesScores = Json::array();
    QString ruleSet;
    int relayNumber = 1;
    std::optional<QString> matchNumber;
    int lane = 0;
    bool isSighting = false;
    bool isInnerTen = false;
    int innerTenCount = 0;
    std::optional<QString> gender;
};

struct LaneShot {
    bool isInnerTen = false;
    bool isSighting = false;
    int lane = 0;
    int seriesCount = 1;
    // Match shots 1, 2, 3 …; sighting shots −1, −2 ….
    int shotNumber = 1;
    double decimalScore = 0.0;
    int score = 0;
    double x = 0.0;
    double y = 0.0;
};

struct LaneShooter {
    std::optional<int> bib;
    std::optional<QString> district;
    QString eventLabel;
    int lane = 0;
    int relayNumber = 1;
    QString shooterId;
    QString shooterName;
    std::optional<QString> state;
};

// Where the live results database is: its base URL (the deployment's), an optional auth token and
// the publishing switch. It builds the REST addresses, makes every HTTP call to the database (the
// live writes here, the competition sync and the web listing through send) and keeps the paths
// of failed writes. The token travels only as the "auth" query parameter.
class FirebasePushService : public QObject, public shell::LivePublishingControl
{
    Q_OBJECT

public:
    static constexpr int kPutTimeoutMs = 5000;
    // The pauses before the retries of a failed live write; it is given up after the last.
    static QList<int> defaultRetryDelaysMs() { return { 1000, 2000, 4000, 8000, 16000 }; }
    using Clock = std::function<qint64()>;

    explicit FirebasePushService(
        QObject* parent = nullptr, int putTimeoutMs = kPutTimeoutMs, Clock clock = {});

    // The deployment's base URL (trailing slashes dropped), no token, publishing on.
    void configureFromDeployment(std::optional<QString> databaseUrl);
    // A token found in the secret store at start; the base URL stays.
    void applyStoredToken(std::optional<QString> token);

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
    void setRetryDelays(QList<int> delaysMs) { m_retryDelaysMs = std::move(delaysMs); }
    // Failed writes waiting for their next try.
    int retryingWriteCount() const { return m_retrying; }
    qint64 now() const;
    // What the live writes put into the configuration node of the competition when it is the
    // active one ("totalLanes", "createdAt", "events"); null otherwise.
    Json liveConfigKeys(const QString& competitionId) const;

    // LivePublishingControl
    bool isLivePublishingEnabled() const override { return m_enabled && hasBaseUrl(); }
    std::optional<QString> baseUrl() const override { return m_baseUrl; }
    std::optional<QString> authToken() const override { return m_authToken; }
    int queuedWriteCount() const override { return static_cast<int>(m_offlineQueue.size()); }
    void configureLivePublishing(const QString& baseUrl, std::optional<QString> authToken) override;
    void setLivePublishingEnabled(bool enabled) override { setEnabled(enabled); }

    // One REST call to the database: method "PUT", "DELETE" or "GET", extra query items before
    // "auth" (shallow=true). Nothing is sent without a base URL or to a refused one. Never raises.
    QCoro::Task<RestResult> send(QByteArray method, QString path, std::optional<Json> body, int timeoutMs,
        QList<QPair<QString, QString>> query = {});
    // The live write primitive: a failure is logged and its path queued, and the write is tried again
    // later with growing pauses (beside the writes that follow it) until it is delivered, a newer
    // write to the same path replaces it, or the retries run out. A null body deletes.
    QCoro::Task<void> putJson(QString path, Json body);

    // The live writes; each does nothing unless publishing is on (and, but for
    // setActiveCompetition, a competition is active).
    QCoro::Task<void> setActiveCompetition(
        CompEvent event, Competition competition, int laneCount, bool writeConfig);
    // Its two halves: the competition made active at once, then the configuration node (when
    // writeConfig) and the event's flag.
    void activateCompetition(const QString& competitionId);
    QCoro::Task<void> writeCompetitionConfig(
        CompEvent event, Competition competition, int laneCount, bool writeConfig);
    QCoro::Task<void> pushRelayStarted(QString eventLabel, QString relayId, int relayNumber);
    QCoro::Task<void> clearLane(int lane);
    QCoro::Task<void> pushLaneShooter(LaneShooter shooter);
    QCoro::Task<void> pushCompetitionStats(int completedRelays, int totalRelays, int totalShooters);
    QCoro::Task<void> pushLeaderboardEntry(LeaderboardShot shot);
    QCoro::Task<void> pushLaneShot(LaneShot shot);
    QCoro::Task<void> pushRelayFinalized(
        QString eventLabel, QString relayId, int relayNumber, QList<Json> rows);

Q_SIGNALS:
    void configurationChanged();
    void offlineQueueChanged();
    // A live write failed (status 0: no answer); retryInMs is none when it is given up.
    void writeFailed(const QString& path, int status, std::optional<int> retryInMs);
    // A write that had failed was delivered by a retry.
    void writeDelivered(const QString& path, int retries);

private:
    bool canWriteLive() const { return isLivePublishingEnabled() && m_activeCompetitionId.has_value(); }
    QString competitionPath() const;
    // The error text with the token blotted out (Qt's texts name the address).
    QString withoutToken(QString text) const;
    QCoro::Task<void> retryWrite(QString path, Json body, quint64 generation, int status);

    std::optional<QString> m_baseUrl;
    std::optional<QString> m_authToken;
    bool m_enabled = false;
    std::optional<QString> m_activeCompetitionId;
    Json m_liveConfig;
    QStringList m_offlineQueue;
    QList<int> m_retryDelaysMs = defaultRetryDelaysMs();
    // Per path, the number of its latest write: a retry of an older one is dropped.
    QHash<QString, quint64> m_pathGeneration;
    int m_retrying = 0;
    mutable QSet<QString> m_refusedLogged;
    // A child, not a member: it and its replies go after this object's QPointers are cleared, so a
    // write whose wait ends with its reply sees the service gone and touches nothing of it.
    QNetworkAccessManager* m_network = new QNetworkAccessManager(this);
    int m_putTimeoutMs;
    Clock m_clock;
};

} // namespace tarvex::competition
