#pragma once

#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "tests/support/test_registry.h"

#include <QCoroTask>

namespace tarvex::test
{

// Ends a run's services. The application's database helper stays registered, open on the same
// file, for the next run in this process, as the application's one helper always did; a case that
// wants a fresh database unregisters it.
inline void resetAppServices()
{
    shell::ServiceLocator& locator = tarvex::test::registry();
    const std::shared_ptr<storage::DatabaseHelper> database = shell::lookupIfRegistered<storage::DatabaseHelper>(locator);
    locator.reset();
    if (database) {
        locator.registerInstance<storage::DatabaseHelper>(database);
    }
}

// A final or relay a case left running belongs to that case: the next start in this process would
// offer to resume it over its first screen.
inline void settleLeftRunningWork()
{
    shell::ServiceLocator& locator = tarvex::test::registry();
    const std::shared_ptr<storage::DatabaseHelper> helper
        = shell::lookupIfRegistered<storage::DatabaseHelper>(locator);
    storage::Database* db = helper ? QCoro::waitFor(helper->database()) : nullptr;
    if (db == nullptr) {
        return;
    }
    db->execute(QStringLiteral("UPDATE finals SET snapshot = NULL WHERE status IN ('running', 'paused')"));
    db->execute(QStringLiteral("UPDATE relays SET status = 'completed' WHERE status = 'active'"));
}

} // namespace tarvex::test
