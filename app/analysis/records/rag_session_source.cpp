/*
 * Supplies the stored data behind the performance records: session rows, their series, and shot
 * counts over those series. Callers go from a session id to its series and from the series ids to
 * the counts, while the free functions at the end interpret single rows.
 */
#include "analysis/records/rag_session_source.h"

#include "analysis/records/records_database.h"
#include "storage/database.h"
#include "storage/placeholder_shot.h"
#include "training/event_rules.h"
#include "training/session_enums.h"

namespace tarvex::analysis
{

RagSessionSource::RagSessionSource(storage::DatabaseHelper& helper)
    : m_helper(&helper)
{
}

// The ascending start time is part of the contract, as the migration replays rows in this order
// and takes the newest from the end.
QCoro::Task<QList<Json>> RagSessionSource::loadCompletedSessions(QString playerId, QString eventType)
{
    storage::Database& db = *co_await recordsDatabase(m_helper);
    const QList<Json> rows = db.query(QStringLiteral("sessions"), QStringLiteral("playerId = ? AND status = ?"),
        { Json(playerId), Json("complete") }, QStringLiteral("startTime ASC"));
    const std::optional<training::EventType> wanted = training::tryFromValueName<training::EventType>(eventType);
    QList<Json> kept;
    for (const Json& row : rows) {
        const std::optional<training::EventType> own = sessionOwnEvent(row);
        // A session that names no event of its own is kept for whichever event is asked for. If
        // eventType itself is unknown, wanted is empty and only such sessions remain.
        if (!own || own == wanted) {
            kept.append(row);
        }
    }
    co_return kept;
}

QCoro::Task<std::optional<Json>> RagSessionSource::loadSession(QString sessionId)
{
    storage::Database& db = *co_await recordsDatabase(m_helper);
    const QList<Json> rows
        = db.query(QStringLiteral("sessions"), QStringLiteral("id = ?"), { Json(sessionId) }, {}, 1);
    co_return rows.isEmpty() ? std::nullopt : std::optional<Json>(rows.first());
}

QCoro::Task<QList<Json>> RagSessionSource::loadSeries(QString sessionId)
{
    storage::Database& db = *co_await recordsDatabase(m_helper);
    co_return db.query(QStringLiteral("series"), QStringLiteral("sessionId = ?"), { Json(sessionId) },
        QStringLiteral("seriesIndex ASC"));
}

QCoro::Task<int> RagSessionSource::countInnerTens(QStringList seriesIds)
{
    co_return co_await countShots(std::move(seriesIds), true);
}

QCoro::Task<int> RagSessionSource::countValidShots(QStringList seriesIds)
{
    co_return co_await countShots(std::move(seriesIds), false);
}

QCoro::Task<int> RagSessionSource::countShots(QStringList seriesIds, bool innerTensOnly)
{
    // Without ids the query would contain an empty "IN ()", so the answer is given before the
    // database is touched.
    if (seriesIds.isEmpty()) {
        co_return 0;
    }
    storage::Database& db = *co_await recordsDatabase(m_helper);
    QStringList marks;
    QList<Json> args;
    // One mark per id, with the values bound separately: three ids give "IN (?, ?, ?)".
    for (const QString& id : seriesIds) {
        marks.append(QStringLiteral("?"));
        args.append(Json(id));
    }
    // Both counts leave out undone shots and rows that fail realShotCondition, so the inner tens
    // are always a subset of the valid shots.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM shots WHERE seriesId IN (") + marks.join(QStringLiteral(", "))
        + QStringLiteral(")") + (innerTensOnly ? QStringLiteral(" AND isInnerTen = 1") : QString())
        + QStringLiteral(" AND was_undone = 0 AND ") + storage::realShotCondition();
    const Json value = db.queryValue(sql, args);
    co_return value.is_number() ? static_cast<int>(value.get<qint64>()) : 0;
}

// Settles which event a session belongs to when its stored event and target disagree. The target
// wins for two types: a row with target airPistol whose event uses another target counts as
// airPistol10m, and airRifle likewise gives airRifle10m. With other targets, or an unknown one,
// the stored event stands.
std::optional<training::EventType> sessionOwnEvent(const Json& row)
{
    const std::optional<training::EventType> stored
        = training::tryFromValueName<training::EventType>(jsonString(row, "eventType"));
    if (!stored) {
        return std::nullopt;
    }
    const std::optional<training::TargetType> target
        = training::tryFromStoredName<training::TargetType>(jsonString(row, "targetType"));
    if (!target || training::targetTypeForEvent(*stored) == *target) {
        return stored;
    }
    if (*target == training::TargetType::airPistol) {
        return training::EventType::airPistol10m;
    }
    if (*target == training::TargetType::airRifle) {
        return training::EventType::airRifle10m;
    }
    return stored;
}

// The fallback serves ids stored as numbers, so 42 becomes "42" and can be bound like a text id.
QString seriesRowId(const Json& row)
{
    return jsonString(row, "id", row.contains("id") && row["id"].is_number()
            ? QString::number(row["id"].get<qint64>())
            : QString());
}

// A series without a total still yields 0.0, so the callers' score lists keep one entry per
// series.
double seriesRowDecimalTotal(const Json& row)
{
    return jsonDouble(row, "decimalTotalScore", 0.0);
}

} // namespace tarvex::analysis
