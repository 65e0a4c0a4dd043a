/*
 * Gets the helper's shared connection and turns a missing helper or a null connection into an
 * exception, so callers need no null check.
 */
#include "analysis/records/records_database.h"

#include "storage/database_helper.h"

#include <stdexcept>

namespace tarvex::analysis
{

QCoro::Task<storage::Database*> recordsDatabase(QPointer<storage::DatabaseHelper> helper)
{
    if (!helper) {
        throw std::runtime_error("the database is gone");
    }
    storage::Database* db = co_await helper->database();
    if (!db) {
        throw std::runtime_error("the database is not open");
    }
    co_return db;
}

} // namespace tarvex::analysis
