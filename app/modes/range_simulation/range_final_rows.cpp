#include "modes/range_simulation/range_final_rows.h"

#include "storage/database.h"
#include "training/session.h"

namespace tarvex::simulation
{

namespace
{

// A range final's rows carry a run id and no snapshot (a championship run always writes one).
const QString kRangeFinalRow = QStringLiteral(
    "isSimulation = 1 AND academy_session_group_id IS NOT NULL AND academy_state_json IS NULL");
const QString kHoldsShot = QStringLiteral(
    "EXISTS (SELECT 1 FROM shots s JOIN series r ON s.seriesId = r.id WHERE r.sessionId = sessions.id)");
// The totals a closed row keeps are those of its stored shots that count: an undone shot, or one
// stored beyond what its window takes, is kept but does not count.
const QString kCountedShotsOf = QStringLiteral("FROM shots s JOIN series r ON s.seriesId = r.id WHERE "
                                               "r.sessionId = sessions.id AND COALESCE(r.isSighting, 0) = 0 "
                                               "AND COALESCE(s.was_undone, 0) = 0");
// Still running.
const QString kStillOpen
    = QStringLiteral("status = '") + QString(training::kSessionInProgress) + QLatin1Char('\'');
const QString kSeriesShotsOf
    = QStringLiteral("FROM shots s WHERE s.seriesId = series.id AND COALESCE(s.was_undone, 0) = 0");

// The row's status, its totals and its series' totals, from its shots; only a row still in progress.
int closeRow(storage::Database& tx, const QString& id, const QString& status)
{
    const int closed = tx.execute(
        QStringLiteral("UPDATE sessions SET status = ?, totalScore = (SELECT COALESCE(SUM(s.score), 0) ")
            + kCountedShotsOf
            + QStringLiteral("), decimalTotalScore = (SELECT ROUND(COALESCE(SUM(s.decimalScore), 0.0), 1) ")
            + kCountedShotsOf
            + QStringLiteral("), totalDecimalScore = (SELECT ROUND(COALESCE(SUM(s.decimalScore), 0.0), 1) ")
            + kCountedShotsOf + QStringLiteral(") WHERE id = ? AND ") + kStillOpen,
        { Json(status), Json(id) });
    if (closed > 0) {
        tx.execute(QStringLiteral("UPDATE series SET totalScore = (SELECT COALESCE(SUM(s.score), 0) ")
                + kSeriesShotsOf
                + QStringLiteral(
                    "), decimalTotalScore = (SELECT ROUND(COALESCE(SUM(s.decimalScore), 0.0), 1) ")
                + kSeriesShotsOf + QStringLiteral(") WHERE sessionId = ?"),
            { Json(id) });
    }
    return closed;
}

} // namespace

RangeFinalRowsClosed RangeFinalRows::close(
    storage::Database& db, const QStringList& sessionIds, const QString& status)
{
    RangeFinalRowsClosed done;
    if (sessionIds.isEmpty()) {
        return done;
    }
    const bool removeEmpty = status == QLatin1String(abandonedStatus);
    db.transaction([&](storage::Database& tx) {
        for (const QString& id : sessionIds) {
            const QList<Json> args { Json(id) };
            // The series rows go with the session (foreign keys cascade); they hold no shot.
            const int removed = removeEmpty
                ? tx.execute(QStringLiteral("DELETE FROM sessions WHERE id = ? AND ") + kStillOpen
                        + QStringLiteral(" AND NOT ") + kHoldsShot,
                    args)
                : 0;
            done.removed += removed;
            if (removed == 0) {
                done.closed += closeRow(tx, id, status);
            }
        }
    });
    return done;
}

RangeFinalRowsClosed RangeFinalRows::closeInterrupted(storage::Database& db)
{
    RangeFinalRowsClosed done;
    db.transaction([&](storage::Database& tx) {
        const QString open = QStringLiteral(" AND ") + kStillOpen + QStringLiteral(" AND ") + kRangeFinalRow;
        done.removed = tx.execute(QStringLiteral("DELETE FROM sessions WHERE NOT ") + kHoldsShot + open);
        const QList<Json> rows = tx.rawQuery(QStringLiteral("SELECT id FROM sessions WHERE 1") + open, {});
        for (const Json& row : rows) {
            done.closed += closeRow(tx, QString::fromStdString(row.value("id", std::string())),
                QString::fromLatin1(abandonedStatus));
        }
    });
    return done;
}

} // namespace tarvex::simulation
