/*
 * Reads, removes and upserts rows of player_performance_rag, fetching the database through
 * recordsDatabase on each call instead of keeping it. A row is identified by player, event and
 * mode, and an upsert on an existing one replaces all its other columns.
 */
#include "analysis/records/rag_repository.h"

#include "analysis/records/records_database.h"
#include "storage/database.h"
#include "storage/database_helper.h"

namespace tarvex::analysis
{

namespace
{

// Also the binding order: the n-th name here fills the n-th "?" of upsertSql, so a column added or
// moved must change in both places.
constexpr const char* kRagColumns[] = { "player_id", "event_type", "match_mode", "universal_stats",
    "mode_stats", "recent_sessions", "lifetime_stats", "expected_target", "milestones", "version",
    "updated_at" };

// The conflict clause needs a unique key over exactly these three columns; "excluded" stands for
// the row whose insert met the conflict.
const QString& upsertSql()
{
    static const QString sql = QStringLiteral(
        "INSERT INTO player_performance_rag (player_id, event_type, match_mode, universal_stats, mode_stats, "
        "recent_sessions, lifetime_stats, expected_target, milestones, version, updated_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
        "ON CONFLICT(player_id, event_type, match_mode) DO UPDATE SET "
        "universal_stats = excluded.universal_stats, mode_stats = excluded.mode_stats, "
        "recent_sessions = excluded.recent_sessions, lifetime_stats = excluded.lifetime_stats, "
        "expected_target = excluded.expected_target, milestones = excluded.milestones, "
        "version = excluded.version, updated_at = excluded.updated_at");
    return sql;
}

} // namespace

RagRepository::RagRepository(storage::DatabaseHelper& helper)
    : m_helper(&helper)
{
}

QCoro::Task<QList<Json>> RagRepository::queryRagRows(QString playerId, QString eventType)
{
    storage::Database& db = *co_await recordsDatabase(m_helper);
    co_return db.query(QStringLiteral("player_performance_rag"), QStringLiteral("player_id = ? AND event_type = ?"),
        { Json(playerId), Json(eventType) });
}

QCoro::Task<> RagRepository::deletePlaceholderRows()
{
    storage::Database& db = *co_await recordsDatabase(m_helper);
    db.remove(QStringLiteral("player_performance_rag"), QStringLiteral("player_id = ?"), { Json("0") });
}

QCoro::Task<> RagRepository::upsertRagRow(Json row)
{
    storage::Database& db = *co_await recordsDatabase(m_helper);
    QList<Json> args;
    for (const char* column : kRagColumns) {
        const auto it = row.find(column);
        // A missing key is bound as null to keep the argument count at eleven. On an update that
        // null is also what goes into the column, so callers pass complete rows.
        args.append(it == row.end() ? Json(nullptr) : *it);
    }
    db.execute(upsertSql(), args);
}

} // namespace tarvex::analysis
