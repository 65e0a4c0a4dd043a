#pragma once

#include <memory>

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::shell
{

class AppSettingsRepository;
class ServiceLocator;

// Gives the database helper the preference defaults it seeds with and the upgrade chain; the boot
// gate may open the database before the registry runs.
void prepareDatabaseHelper(storage::DatabaseHelper& helper);

// The application's database helper: the one the registry holds, else a new prepared one that the
// registry holds from now on. The boot gate needs it before the registry fills.
std::shared_ptr<storage::DatabaseHelper> applicationDatabaseHelper(ServiceLocator& locator);

// The application's settings repository over that helper, held by the registry the same way, so
// that every screen shares its cache.
std::shared_ptr<AppSettingsRepository> applicationSettingsRepository(ServiceLocator& locator);

} // namespace tarvex::shell
