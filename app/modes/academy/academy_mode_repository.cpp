/*
 * Stores finished competition runs in one table and reads them back by player and mode, as full
 * rows, as totals, or as a light list whose details are fetched by row id. The queries first await
 * the database from the shared helper, which is held by reference and must outlive this object and
 * its running tasks. Arguments are taken by value, so they stay valid while a coroutine is
 * suspended.
 */
#include "modes/academy/academy_mode_repository.h"

#include "storage/database.h"
#include "storage/database_helper.h"

#include <QDateTime>

namespace tarvex::academy
{

// The field size matters only outside the medals: 2 of 8 gives "SILVER", 5 of 8 gives "Rank 5/8".
// Zero or a negative position also takes the rank form.
QString academyModeOutcome(int position, int fieldSize)
{
    switch (position) {
    case 1:
        return QStringLiteral("GOLD");
    case 2:
        return QStringLiteral("SILVER");
    case 3:
        return QStringLiteral("BRONZE");
    default:
        return QStringLiteral("Rank %1/%2").arg(position).arg(fieldSize);
    }
}

AcademyModeRepository::AcademyModeRepository(storage::DatabaseHelper& helper)
    : m_helper(helper)
{
}

QCoro::Task<qint64> AcademyModeRepository::insertAcademyModeSession(Json row)
{
    Json stamped = Json::object();
    // This has to come before the copy loop, which overwrites it when the row brings its own
    // "date". A row that is not an object adds nothing, so the insert then carries the date alone.
    stamped["date"] = QDateTime::currentMSecsSinceEpoch();
    if (row.is_object()) {
        for (auto it = row.begin(); it != row.end(); ++it) {
            stamped[it.key()] = it.value();
        }
    }
    storage::Database* db = co_await m_helper.database();
    co_return db->insert(QString::fromLatin1(table), stamped);
}

QCoro::Task<QList<Json>> AcademyModeRepository::academyModeHistory(QString playerId, QString modeKey)
{
    storage::Database* db = co_await m_helper.database();
    // The id breaks ties between runs with the same millisecond, which keeps the order stable.
    co_return db->query(QString::fromLatin1(table), QStringLiteral("playerId = ? AND modeKey = ?"),
        { Json(playerId), Json(modeKey) }, QStringLiteral("date DESC, id DESC"));
}

QCoro::Task<AcademyModeStats> AcademyModeRepository::academyModeStats(QString playerId, QString modeKey)
{
    storage::Database* db = co_await m_helper.database();
    // An aggregate without GROUP BY yields one row even when no run matches: the count is 0 and
    // the sums, maximum and minimum are NULL. Runs placed 1, 3 and 5 give played 3, wins 1,
    // podiums 2 and bestPosition 1.
    const QList<Json> rows = db->rawQuery(
        QStringLiteral(
            "SELECT COUNT(*) AS played, SUM(CASE WHEN position = 1 THEN 1 ELSE 0 END) AS wins, "
            "SUM(CASE WHEN position <= 3 THEN 1 ELSE 0 END) AS podiums, MAX(playerDecimal) AS bestScore, "
            "MIN(position) AS bestPosition FROM academy_mode_sessions WHERE playerId = ? AND modeKey = ?"),
        { Json(playerId), Json(modeKey) });
    AcademyModeStats stats;
    if (rows.isEmpty()) {
        co_return stats;
    }
    const Json& row = rows.first();
    // Treats a missing column, NULL or a non-number as no value, so the counts below fall back to
    // 0 while the best score and position stay empty.
    const auto number = [&row](const char* key) -> std::optional<double> {
        const auto found = row.find(key);
        if (found == row.end() || !found->is_number()) {
            return std::nullopt;
        }
        return found->get<double>();
    };
    stats.played = static_cast<int>(number("played").value_or(0));
    stats.wins = static_cast<int>(number("wins").value_or(0));
    stats.podiums = static_cast<int>(number("podiums").value_or(0));
    stats.bestScore = number("bestScore");
    if (const std::optional<double> best = number("bestPosition")) {
        stats.bestPosition = static_cast<int>(*best);
    }
    co_return stats;
}

QCoro::Task<QList<Json>> AcademyModeRepository::academyModeSessionList(QString playerId, QString modeKey)
{
    storage::Database* db = co_await m_helper.database();
    // The columns are named one by one to leave out "detailJson"; a new column has to be added
    // here before the list can show it.
    co_return db->rawQuery(
        QStringLiteral("SELECT id, sessionId, playerId, modeKey, eventCode, date, playerScore, playerDecimal, "
                       "opponentLabel, opponentScore, position, fieldSize, outcome FROM academy_mode_sessions "
                       "WHERE playerId = ? AND modeKey = ? ORDER BY date DESC, id DESC"),
        { Json(playerId), Json(modeKey) });
}

QCoro::Task<std::optional<QString>> AcademyModeRepository::academyModeSessionDetail(qint64 id)
{
    storage::Database* db = co_await m_helper.database();
    const QList<Json> rows = db->rawQuery(
        QStringLiteral("SELECT detailJson FROM academy_mode_sessions WHERE id = ?"), { Json(id) });
    if (rows.isEmpty()) {
        co_return std::nullopt;
    }
    const auto found = rows.first().find("detailJson");
    // A NULL detail ends up like a missing row, while a stored empty string is returned as a
    // present, empty value.
    if (found == rows.first().end() || !found->is_string()) {
        co_return std::nullopt;
    }
    co_return QString::fromStdString(found->get<std::string>());
}

} // namespace tarvex::academy
