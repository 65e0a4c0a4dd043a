#pragma once

#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "storage/database_helper.h"

namespace tarvex::test
{

// Ends a run's services. The application's database helper stays registered, open on the same
// file, for the next run in this process, as the application's one helper always did; a case that
// wants a fresh database unregisters it.
inline void resetAppServices()
{
    shell::ServiceLocator& locator = shell::ServiceLocator::instance();
    const std::shared_ptr<storage::DatabaseHelper> database = shell::lookupIfRegistered<storage::DatabaseHelper>(locator);
    locator.reset();
    if (database) {
        locator.registerInstance<storage::DatabaseHelper>(database);
    }
}

} // namespace tarvex::test
