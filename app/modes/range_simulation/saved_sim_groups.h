#pragma once

#include "platform/json.h"

#include <QCoroTask>
#include <QList>
#include <QString>

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::simulation
{

// The saved runs of the range simulation as the load and cleanup screens list them: one row per
// run id, newest update first, with "group_id", "startedAt", "updatedAt", "playerCount",
// "state_json" and "simSourceRef".
//
// "state_json" is the snapshot of the run's most recently updated row. The greatest text would
// be wrong whenever one row's refresh failed: "elapsed_ms":9000 sorts above "elapsed_ms":10000.
QCoro::Task<QList<Json>> listSavedSimGroups(storage::DatabaseHelper& database);

// The statement behind listSavedSimGroups, for a reader that takes its columns straight from the
// statement instead of from row maps.
QString savedSimGroupsQuery();

// Every column of the run's rows, best total first.
QCoro::Task<QList<Json>> sessionsOfSimGroup(storage::DatabaseHelper& database, QString runId);

} // namespace tarvex::simulation
