#pragma once

#include <QCoroTask>

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::composition
{

// Gives the database helper the preference defaults it seeds with and the upgrade chain; the boot
// gate may open the database before the registry runs.
void prepareDatabaseHelper(storage::DatabaseHelper& helper);

// Fills the service registry once, in its fixed order, after the boot gate.
QCoro::Task<void> runServiceLocator();

} // namespace tarvex::composition
