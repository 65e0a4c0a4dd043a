#include "storage/player_stats.h"

#include "storage/database.h"
#include "storage/placeholder_shot.h"
#include "storage/stored_session_types.h"

#include <algorithm>
#include <optional>

namespace tarvex::storage
{

void recomputePlayerStats(Database& db, const QString& playerId)
{
    const QString placeholder = QLatin1String(kPlaceholderShotReason);
    const QList<Json> rows = db.rawQuery(
        QStringLiteral("SELECT s.id, s.targetType, s.matchType, s.totalScore, s.totalDecimalScore, "
                       "EXISTS (SELECT 1 FROM shots sh JOIN series se ON sh.seriesId = se.id "
                       "WHERE se.sessionId = s.id AND sh.undo_reason = ?) AS hasPlaceholders "
                       "FROM sessions s WHERE s.playerId = ? AND s.status = 'complete'"),
        { placeholder, playerId });
    if (rows.isEmpty()) {
        return;
    }

    std::optional<double> best;
    double sum = 0.0;
    int counted = 0;
    for (const Json& row : rows) {
        const QString stored = jsonString(row, "matchType");
        const QString mode = matchModeName(stored);
        const QString target = targetTypeName(jsonString(row, "targetType"));
        const bool decimal = mode == QLatin1String("finals")
            || (target == QLatin1String("airRifle") && mode != QLatin1String("match40"));

        double value = 0.0;
        if (jsonInt(row, "hasPlaceholders") != 0) {
            const Json real
                = db.rawQuery(
                        QStringLiteral("SELECT COALESCE(SUM(sh.score), 0) AS total, "
                                       "COALESCE(SUM(sh.decimalScore), 0) AS "
                                       "decimalTotal FROM shots sh JOIN series se ON sh.seriesId = se.id "
                                       "WHERE se.sessionId = ? AND COALESCE(se.isSighting, 0) = 0 AND "
                                       "COALESCE(sh.was_undone, 0) = 0 AND ")
                            + realShotCondition(QStringLiteral("sh")),
                        { row["id"] })
                      .value(0);
            value = jsonDouble(real, decimal ? "decimalTotal" : "total");
        } else {
            value = jsonDouble(row, decimal ? "totalDecimalScore" : "totalScore");
        }

        best = best ? std::max(*best, value) : value;
        if (stored != QLatin1String("MatchMode.practice") && value > 0) {
            sum += value;
            ++counted;
        }
    }

    Json values = Json::object();
    if (best && *best > 0) {
        values["bestScore"] = *best;
    }
    if (counted > 0) {
        values["averageScore"] = QString::number(sum / counted, 'f', 1).toDouble();
    }
    db.update(QStringLiteral("players"), values, QStringLiteral("id = ?"), { playerId });
}

} // namespace tarvex::storage
