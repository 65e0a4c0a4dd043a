/*
 * Finds one recording by letting a single SQL statement group, rank and cut the samples.
 */
#include "training/biometric_session_lookup.h"

#include "storage/database.h"

namespace tarvex::training
{

std::optional<QString> biometricSessionsForPlayer(
    storage::Database& db, const QString& playerId, qint64 fromMs, qint64 toMs, qint64 nearMs)
{
    // MIN(ts) and COUNT(*) see only samples inside the range, so a recording begun before fromMs
    // is ranked by its first sample from fromMs on.
    const QList<Json> rows = db.rawQuery(
        QStringLiteral("SELECT sessionId, COUNT(*) AS n, MIN(ts) AS minTs FROM biometric_samples WHERE playerId = ? AND ts "
                       "BETWEEN ? AND ? GROUP BY sessionId ORDER BY ABS(MIN(ts) - ?) ASC, COUNT(*) DESC LIMIT 1"),
        { Json(playerId), Json(fromMs), Json(toMs), Json(nearMs) });
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    return jsonString(rows.first(), "sessionId");
}

} // namespace tarvex::training
