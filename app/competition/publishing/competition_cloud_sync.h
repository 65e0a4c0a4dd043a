#pragma once

#include "competition/competition_publishing.h"
#include "competition/competition_records.h"
#include "competition/publishing/firebase_push_service.h"
#include "platform/json.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tarvex
{
class PreferenceStore;
}

namespace tarvex::competition
{

class CompetitionRepository;
class CompetitionResultsBackfill;

struct CompetitionSyncTiming {
    int putTimeoutMs = 20000;
    int deleteTimeoutMs = 5000;
    int listTimeoutMs = 8000;
    int nameTimeoutMs = 5000;
};

// The competition ids of a shallow "/competitions" answer, in its order; none when the answer is no
// JSON object (empty and "null" answers give an empty list). Keys that cannot name one node (empty,
// or holding "/", ".", "#", "$", "[" or "]") are left out, so no later request reaches another path.
std::optional<QStringList> webCompetitionIds(const QByteArray& body);
// A "/config/name" answer's non-empty text, else none.
std::optional<QString> webCompetitionName(const QByteArray& body);

// The whole competition in the live results database: configuration with its logo, players,
// events, registrations, relay schedules, the release switch, the results backfill and the web
// listing. Every request goes through the push service's base URL and token; the screens' calls
// start the work and never wait for it.
class CompetitionCloudSync : public QObject, public FirebaseCompetitionSyncService
{
    Q_OBJECT

public:
    CompetitionCloudSync(FirebasePushService& push, CompetitionRepository& repository,
        PreferenceStore* preferences, CompetitionSyncTiming timing = {},
        std::optional<QString> liveSiteHost = std::nullopt, QObject* parent = nullptr);

    // The remembered release choice of a competition's schedule (this machine's preference).
    static QString releaseChoiceKey(const QString& competitionId);

    bool isSyncConfigured() const override { return m_push.hasBaseUrl(); }
    QString syncRestUrl(const QString& path) const { return m_push.restUrl(path); }
    // 2xx answers; other answers and failures are counted in failedWrites and logged.
    QCoro::Task<bool> syncPut(QString path, Json body);
    // Whether the DELETE got a 2xx answer; failures are logged, not counted.
    QCoro::Task<bool> syncDelete(QString path);
    int failedWrites() const { return m_failedWrites; }
    // The finals' rewrite that the "sync" action runs after the results backfill.
    void setFinalsBackfill(std::function<QCoro::Task<int>(Competition)> backfill)
    {
        m_finalsBackfill = std::move(backfill);
    }
    void resetFailedWrites() { m_failedWrites = 0; }
    bool isSyncing(const QString& competitionId) const { return m_syncing.contains(competitionId); }

    QCoro::Task<void> syncCompetitionFull(Competition competition);
    QCoro::Task<void> runFullSync(Competition competition);
    QCoro::Task<void> writeConfig(Competition competition);
    QCoro::Task<void> writeAllPlayers(QString competitionId, int referenceYear);
    QCoro::Task<void> writePlayer(
        QString competitionId, CompPlayer player, QStringList matchNumbers, int referenceYear);
    QCoro::Task<void> removePlayer(QString competitionId, QString playerId);
    QCoro::Task<void> writeEvent(QString competitionId, CompEvent event, int registrationCount);
    QCoro::Task<void> removeEvent(QString competitionId, QString eventId);
    QCoro::Task<void> writeRegistration(
        QString competitionId, QString eventId, QString playerId, bool registered);
    QCoro::Task<void> writeRelayGroupSchedule(QString competitionId, RelayGroup group, QList<Relay> relays,
        QHash<QString, QList<Assignment>> assignmentsByRelay);
    QCoro::Task<void> writeDaySchedules(
        QString competitionId, QList<RelayGroup> groups, QHash<QString, QList<Relay>> relaysByGroup);
    QCoro::Task<void> writePlannedDaySchedule(QString competitionId, QList<Json> days);
    QCoro::Task<void> writeScheduleReleased(QString competitionId, bool released);
    QCoro::Task<void> writeStatus(QString competitionId, QString status);
    QCoro::Task<bool> removeCompetition(QString competitionId);
    QCoro::Task<void> removeRelayGroup(QString competitionId, QString relayGroupId);

    // The results backfill (its own object).
    QCoro::Task<void> backfillResults(Competition competition);
    QCoro::Task<void> backfillRelayResults(Competition competition, Relay relay, QString groupEventType,
        QHash<QString, int> shotsByType, QHash<QString, CompEvent> eventByType);
    QCoro::Task<void> backfillEventStandings(Competition competition);
    static QString eventKeyForType(const QString& eventTypeName);

    // A relay start: the full sync, then the backfill, of the stored competition.
    QCoro::Task<void> publishCompetition(QString competitionId);

    // FirebaseCompetitionSyncService
    void pushCompetitionConfig(const Competition& competition) override;
    void hideSchedule(const QString& competitionId) override;
    void pushCompetitionStatus(const QString& competitionId, const QString& status) override;
    void pushEvents(const QString& competitionId, const CompEvent& event, int registrationCount) override;
    void deleteEventFromWeb(const QString& competitionId, const QString& eventId) override;
    void deleteCompetitionFromWeb(const QString& competitionId) override;
    void pushPlayer(const QString& competitionId, const CompPlayer& player, const QStringList& matchNumbers,
        int year) override;
    void pushAllPlayers(const QString& competitionId, int year) override;
    void deletePlayerFromWeb(const QString& competitionId, const QString& playerId) override;
    void addRegistrationToWeb(
        const QString& competitionId, const QString& eventId, const QString& playerId) override;
    void deleteRegistrationFromWeb(
        const QString& competitionId, const QString& eventId, const QString& playerId) override;
    void pushRelayGroupSchedule(const QString& competitionId, const RelayGroup& group,
        const QList<Relay>& relays, const QHash<QString, QList<Assignment>>& assignmentsByRelay) override;
    void deleteRelayGroupFromWeb(const QString& competitionId, const QString& relayGroupId) override;
    void syncDaySchedule(const QString& competitionId, const QList<Json>& dayRows) override;
    void releaseSchedule(const QString& competitionId) override;
    QCoro::Task<int> syncEverything(Competition competition) override;
    QCoro::Task<QList<WebCompetitionEntry>> listCompetitionsOnWebapp() override;
    QCoro::Task<bool> removeCompetitionFromWeb(QString competitionId) override;
    std::optional<QString> liveSiteHost() const override { return m_liveSiteHost; }
    QString webHostName() const override;

private:
    Json playerEntry(const CompPlayer& player, const QStringList& matchNumbers, int referenceYear) const;
    // The player and event totals of the configuration node, as the database holds them now.
    QCoro::Task<void> writePlayerTotal(QString competitionId);
    QCoro::Task<void> writeEventTotal(QString competitionId);
    void rememberRelease(const QString& competitionId, bool released);
    bool rememberedRelease(const QString& competitionId) const;

    FirebasePushService& m_push;
    CompetitionRepository& m_repository;
    PreferenceStore* m_preferences;
    CompetitionSyncTiming m_timing;
    std::optional<QString> m_liveSiteHost;
    int m_failedWrites = 0;
    QSet<QString> m_syncing;
    std::function<QCoro::Task<int>(Competition)> m_finalsBackfill;
    CompetitionResultsBackfill* m_backfill = nullptr;
};

} // namespace tarvex::competition
