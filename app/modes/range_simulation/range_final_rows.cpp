#include "modes/range_simulation/range_final_rows.h"

#include "storage/database.h"

namespace tarvex::simulation
{

namespace
{

// A range final's rows carry a run id and no snapshot (a championship run always writes one).
const QString kRangeFinalRow = QStringLiteral(
    "isSimulation = 1 AND academy_session_group_id IS NOT NULL AND academy_state_json IS NULL");
const QString kHoldsShot = QStringLiteral(
    "EXISTS (SELECT 1 FROM shots s JOIN series r ON s.seriesId = r.id WHERE r.sessionId = sessions.id)");

} // namespace

RangeFinalRowsClosed RangeFinalRows::close(storage::Database& db, const QStringList& sessionIds, const QString& status)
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
                ? tx.execute(
                      QStringLiteral("DELETE FROM sessions WHERE id = ? AND status = 'inProgress' AND NOT ") + kHoldsShot,
                      args)
                : 0;
            done.removed += removed;
            if (removed == 0) {
                done.closed += tx.execute(
                    QStringLiteral("UPDATE sessions SET status = ? WHERE id = ? AND status = 'inProgress'"),
                    { Json(status), Json(id) });
            }
        }
    });
    return done;
}

RangeFinalRowsClosed RangeFinalRows::closeInterrupted(storage::Database& db)
{
    RangeFinalRowsClosed done;
    db.transaction([&](storage::Database& tx) {
        const QString open = QStringLiteral(" AND status = 'inProgress' AND ") + kRangeFinalRow;
        done.removed = tx.execute(QStringLiteral("DELETE FROM sessions WHERE NOT ") + kHoldsShot + open);
        done.closed = tx.execute(QStringLiteral("UPDATE sessions SET status = ? WHERE 1") + open,
            { Json(QString::fromLatin1(abandonedStatus)) });
    });
    return done;
}

} // namespace tarvex::simulation
