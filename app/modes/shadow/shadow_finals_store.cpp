/*
 * Files finished races as database rows and reads them back as history and statistics.
 * fromResult() flattens a race result into a row, insertShadowFinalsResult() adds the id and
 * times, and getShadowFinalsHistory() selects one player's rows. The statistics are computed in
 * memory from that same history, so its newest-first order also decides which of two equal races
 * is reported.
 */
#include "modes/shadow/shadow_finals_store.h"

#include "players/shadow_finals_tally.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "training/record_values.h"

#include <QDateTime>
#include <QUuid>

#include <cmath>

namespace tarvex::shadow
{

namespace
{

Json optionalText(const std::optional<QString>& text)
{
    return text ? Json(*text) : Json(nullptr);
}

// A missing or non-numeric value reads as 0.0, so one incomplete row does not stop the statistics.
double realOf(const Json& row, const char* key)
{
    const Json value = training::member(row, key);
    return value.is_number() ? value.get<double>() : 0.0;
}

} // namespace

ShadowFinalsRow ShadowFinalsRow::fromResult(const mode_records::ShadowFinalsResult& result,
    const QString& sessionId, const QString& playerId, const QString& eventCode)
{
    ShadowFinalsRow row;
    row.sessionId = sessionId;
    row.playerId = playerId;
    row.eventType = training::toStoredName(result.event);
    row.eventCode = eventCode;
    row.opponentName = result.opponent.name;
    row.opponentNation = result.opponent.nation;
    row.competitionName = result.opponent.competition;
    row.competitionCity = result.opponent.city;
    row.competitionCountry = result.opponent.country;
    row.competitionDate = result.opponent.date;
    row.competitionTier = result.tier;
    row.userTotal = result.userTotal;
    row.opponentTotal = result.opponentTotal;
    row.margin = result.margin;
    row.isWin = result.isWin;
    row.isTied = result.isTied;
    row.closestMargin = result.closestMargin;
    // The stage table goes into a single column as JSON text.
    row.stageResultsJson = mode_records::shadowStageResultsJson(result.stageResults);
    return row;
}

ShadowFinalsStore::ShadowFinalsStore(storage::DatabaseHelper& helper)
    : m_helper(helper)
{
}

// The row is taken by value because the coroutine may suspend before reading it, when a caller's
// temporary could already be gone.
QCoro::Task<QString> ShadowFinalsStore::insertShadowFinalsResult(ShadowFinalsRow row)
{
    storage::Database* db = co_await m_helper.database();
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    Json values = Json::object();
    values["id"] = id;
    values["sessionId"] = row.sessionId;
    values["playerId"] = row.playerId;
    values["eventType"] = row.eventType;
    values["eventCode"] = row.eventCode;
    values["opponentName"] = row.opponentName;
    values["opponentNation"] = row.opponentNation;
    values["competitionName"] = row.competitionName;
    values["competitionCity"] = optionalText(row.competitionCity);
    values["competitionCountry"] = optionalText(row.competitionCountry);
    values["competitionDate"] = optionalText(row.competitionDate);
    values["competitionTier"] = row.competitionTier;
    values["userTotal"] = row.userTotal;
    values["opponentTotal"] = row.opponentTotal;
    values["margin"] = row.margin;
    // Stored as 1 and 0, the values the history filters compare with.
    values["isWin"] = row.isWin ? 1 : 0;
    values["isTied"] = row.isTied ? 1 : 0;
    values["closestMargin"] = row.closestMargin;
    values["stageResultsJson"] = row.stageResultsJson;
    // Both times come from one clock reading, so a new row has equal createdAt and updatedAt.
    values["createdAt"] = now;
    values["updatedAt"] = now;
    db->insert(QString::fromLatin1(table), values);
    co_return id;
}

QCoro::Task<QList<Json>> ShadowFinalsStore::getShadowFinalsHistory(
    QString playerId, ShadowFinalsHistoryFilter filter)
{
    storage::Database* db = co_await m_helper.database();
    QString where = QStringLiteral("playerId = ?");
    // Values are bound to the placeholders by position: the player id first, then the event code
    // if that condition was added.
    QList<Json> args { Json(playerId) };
    if (filter.eventCode) {
        where += QStringLiteral(" AND eventCode = ?");
        args.append(Json(*filter.eventCode));
    }
    // A tie is stored with isWin 0 as well, so the loss filter must also exclude isTied; testing
    // isWin alone would list ties as losses.
    if (filter.winsOnly) {
        where += QStringLiteral(" AND isWin = 1");
    } else if (filter.lossesOnly) {
        where += QStringLiteral(" AND isWin = 0 AND isTied = 0");
    }
    co_return db->query(QString::fromLatin1(table), where, args, QStringLiteral("createdAt DESC"));
}

QCoro::Task<Json> ShadowFinalsStore::getShadowFinalsStats(QString playerId)
{
    const QList<Json> rows = co_await getShadowFinalsHistory(playerId);
    co_return shadowFinalsStatsOf(rows);
}

Json shadowFinalsStatsOf(const QList<Json>& rows)
{
    int wins = 0;
    int ties = 0;
    Json perEvent = Json::object();
    // These point into rows, which stays unchanged during the loop, so no row is copied until the
    // end.
    const Json* closestLoss = nullptr;
    const Json* bestWin = nullptr;
    for (const Json& row : rows) {
        const bool win = players::isShadowFinalsWin(row);
        const bool tie = players::isShadowFinalsTie(row);
        wins += win ? 1 : 0;
        ties += tie ? 1 : 0;
        players::addToEventTallies(perEvent, row);
        const double margin = realOf(row, "margin");
        // Strictly greater, so of two wins with the same margin the one met first, the newer, is
        // kept.
        if (win && (bestWin == nullptr || margin > realOf(*bestWin, "margin"))) {
            bestWin = &row;
        }
        // Margins are user minus opponent, hence the absolute values: a loss by -0.3 is closer
        // than one by -2.1. On equal distance the newer race stays.
        if (!win && !tie
            && (closestLoss == nullptr || std::abs(margin) < std::abs(realOf(*closestLoss, "margin")))) {
            closestLoss = &row;
        }
    }
    const int total = static_cast<int>(rows.size());
    Json stats = Json::object();
    stats["total"] = total;
    stats["wins"] = wins;
    stats["ties"] = ties;
    // Losses are what remains: 10 races with 6 wins and 1 tie leave 3. Ties still count in the win
    // rate, here 6 / 10 = 0.6, and an empty history gives 0.0 instead of dividing by zero.
    stats["losses"] = total - wins - ties;
    stats["winRate"] = total == 0 ? 0.0 : static_cast<double>(wins) / total;
    stats["perEvent"] = perEvent;
    // The chosen rows are copied into the result, so it stays valid after the row list is gone.
    // Without a loss or a win the entry is null.
    stats["closestLoss"] = closestLoss ? *closestLoss : Json(nullptr);
    stats["bestWin"] = bestWin ? *bestWin : Json(nullptr);
    return stats;
}

} // namespace tarvex::shadow
