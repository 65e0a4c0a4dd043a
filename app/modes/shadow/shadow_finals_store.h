#pragma once

#include "modes/records/shadow_finals_result.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::shadow
{

// One filed race, one row per solo session.
struct ShadowFinalsRow {
    QString sessionId;
    QString playerId;
    QString eventType;
    QString eventCode;
    QString opponentName;
    QString opponentNation;
    QString competitionName;
    std::optional<QString> competitionCity;
    std::optional<QString> competitionCountry;
    std::optional<QString> competitionDate;
    QString competitionTier;
    double userTotal = 0.0;
    double opponentTotal = 0.0;
    double margin = 0.0;
    bool isWin = false;
    bool isTied = false;
    double closestMargin = 0.0;
    QString stageResultsJson = QStringLiteral("[]");

    // The row of a finished race, both hosts.
    static ShadowFinalsRow fromResult(const mode_records::ShadowFinalsResult& result,
        const QString& sessionId, const QString& playerId, const QString& eventCode);
};

struct ShadowFinalsHistoryFilter {
    std::optional<QString> eventCode;
    bool winsOnly = false;
    bool lossesOnly = false;
};

// The Rizuro Vorize races in shadow_finals_sessions. Database errors (a second race of one session,
// a missing player or session) reach the caller.
class ShadowFinalsStore
{
public:
    explicit ShadowFinalsStore(storage::DatabaseHelper& helper);

    // The new row's id.
    QCoro::Task<QString> insertShadowFinalsResult(ShadowFinalsRow row);
    // Newest first; winsOnly wins over lossesOnly, ties only without either.
    QCoro::Task<QList<Json>> getShadowFinalsHistory(QString playerId, ShadowFinalsHistoryFilter filter = {});
    // {"total", "wins", "ties", "losses", "winRate", "perEvent", "closestLoss", "bestWin"} over every race.
    QCoro::Task<Json> getShadowFinalsStats(QString playerId);

    static constexpr const char* table = "shadow_finals_sessions";

private:
    storage::DatabaseHelper& m_helper;
};

// The statistics of rows given newest first.
Json shadowFinalsStatsOf(const QList<Json>& rows);

} // namespace tarvex::shadow
