#pragma once

#include <QPointer>

#include <QCoroTask>

namespace tarvex::storage
{
class Database;
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::analysis
{

// The shared connection of the records' helper; raises when the helper is gone or the open fails.
QCoro::Task<storage::Database*> recordsDatabase(QPointer<storage::DatabaseHelper> helper);

} // namespace tarvex::analysis
