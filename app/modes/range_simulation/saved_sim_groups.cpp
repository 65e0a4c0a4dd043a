/*
 * Reads saved runs from the sessions table, where the rows sharing one academy_session_group_id
 * form a run. One statement condenses each run to a single row, the other fetches the full rows of
 * one run.
 */
#include "modes/range_simulation/saved_sim_groups.h"

#include "storage/database.h"
#include "storage/database_helper.h"


namespace tarvex::simulation
{

// The inner SELECT takes the snapshot from one row, while the other columns are aggregated over
// the run. Readers look the columns up by alias, so renaming one means changing them as well.
QString savedSimGroupsQuery()
{
    // The latest row wins ties by its insertion order, so two rows refreshed in one millisecond
    // still give one answer.
    return QStringLiteral(
        "SELECT s.academy_session_group_id AS group_id, MIN(s.startTime) AS startedAt, "
        "MAX(s.updatedAt) AS updatedAt, COUNT(*) AS playerCount, "
        "(SELECT l.academy_state_json FROM sessions l "
        "WHERE l.academy_session_group_id = s.academy_session_group_id "
        "ORDER BY l.updatedAt DESC, l.rowid DESC LIMIT 1) AS state_json, "
        "MAX(s.simSourceRef) AS simSourceRef FROM sessions s "
        "WHERE s.academy_session_group_id IS NOT NULL GROUP BY s.academy_session_group_id "
        "ORDER BY updatedAt DESC");
}

QCoro::Task<QList<Json>> listSavedSimGroups(storage::DatabaseHelper& database)
{
    storage::Database* db = co_await database.database();
    co_return db->rawQuery(savedSimGroupsQuery());
}

// The run id is taken by value, so it survives the suspension before the query uses it.
QCoro::Task<QList<Json>> sessionsOfSimGroup(storage::DatabaseHelper& database, QString runId)
{
    storage::Database* db = co_await database.database();
    co_return db->query(QStringLiteral("sessions"), QStringLiteral("academy_session_group_id = ?"), { Json(runId) },
        QStringLiteral("totalScore DESC"));
}

} // namespace tarvex::simulation
