/*
 * Finds out whether a range total is a personal record by asking the database for the best stored
 * total and comparing the two. checkPersonalRecord awaits previousBestTotal and passes the earlier
 * best along with the verdict, and personalRecordScoreText turns such a pair of totals into
 * display text.
 */
#include "range/lane_tools/practice_progress_service.h"

#include "platform/debug_log.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "training/stored_names.h"

namespace tarvex::range
{

QString personalRecordScoreText(const PersonalRecordEntry& entry)
{
    // The plus sign is put in front unconditionally, so an entry with a previous total must be a
    // real improvement: 104.3 after 103.1 gives "+1.2".
    const QString gain = entry.previous
        ? QStringLiteral("+") + QString::number(entry.current - *entry.previous, 'f', 1)
        : QStringLiteral("debut");
    return QString::number(entry.current, 'f', 1) + QStringLiteral("  (") + gain + QStringLiteral(")");
}

PracticeProgressService::PracticeProgressService(storage::DatabaseHelper& database, QObject* parent)
    : QObject(parent)
    , m_database(database)
{
}

// The arguments are taken by value because they must outlive the co_await, after which the query
// is built.
QCoro::Task<std::optional<double>> PracticeProgressService::previousBestTotal(
    training::MatchMode mode, QString playerId, training::TargetType target, QStringList excludedSessions)
{
    storage::Database* db = co_await m_database.database();
    QString sql
        = QStringLiteral("SELECT totalDecimalScore FROM sessions WHERE playerId = ? AND targetType = ? "
                         "AND matchType = ? AND status = 'complete'");
    QList<Json> args { Json(playerId), Json(training::toStoredName(target)),
        Json(training::toStoredName(mode)) };
    // An empty list adds no clause. Two ids add "NOT IN (?,?)" and two arguments behind the first
    // three, so marks and arguments stay in step.
    if (!excludedSessions.isEmpty()) {
        QStringList marks;
        for (const QString& id : excludedSessions) {
            marks.append(QStringLiteral("?"));
            args.append(Json(id));
        }
        sql += QStringLiteral(" AND id NOT IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    sql += QStringLiteral(" ORDER BY totalDecimalScore DESC LIMIT 1");
    const QList<Json> rows = db->rawQuery(sql, args);
    if (rows.isEmpty()) {
        co_return std::nullopt;
    }
    const Json& value = rows.first()["totalDecimalScore"];
    // A best row whose total is not a number counts as no earlier best.
    if (!value.is_number()) {
        co_return std::nullopt;
    }
    co_return value.get<double>();
}

QCoro::Task<PersonalRecordResult> PracticeProgressService::checkPersonalRecord(training::MatchMode mode,
    QString playerId, training::TargetType target, double current, QStringList excludedSessions)
{
    const std::optional<double> previous
        = co_await previousBestTotal(mode, playerId, target, std::move(excludedSessions));
    // Comparisons with NaN are false, so a total that is not a number is never a record.
    const bool isPR = previous ? current > *previous : current > 0;
    // The multi-argument arg() fills all places in one pass, so a percent sign in the player id is
    // not taken for a place marker.
    debugPrint(
        QStringLiteral("[PracticeProgress] PR check player=%1 target=%2 mode=%3 current=%4 prev=%5 "
                       "\u2192 isPR=%6")
            .arg(playerId, training::toStoredName(target), training::toStoredName(mode),
                QString::number(current), previous ? QString::number(*previous) : QStringLiteral("null"),
                isPR ? QStringLiteral("true") : QStringLiteral("false")));
    co_return PersonalRecordResult { current, previous, isPR };
}

} // namespace tarvex::range

#include "moc_practice_progress_service.cpp"
