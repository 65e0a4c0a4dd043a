#pragma once

#include "platform/json.h"
#include "storage/preference_defaults.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tarvex::storage
{

class Database;

// The twelve-character prefix of the placeholder PINs that step 7 gives players without one (CMake
// setting TARVEX_DEFAULT_PIN_PREFIX). Such a PIN counts as no PIN.
QString defaultPinPrefix();
// True for a PIN that is empty or one of step 7's placeholders.
bool isPlaceholderPin(const QString& pin);

// The stored names of the nine events, as `player_events` and `players.eventType` hold them.
const QStringList& storedEventNames();

struct UpgradeOptions {
    QString guestPin;
    PreferenceDefaults preferenceDefaults;
    QString pinPrefix = defaultPinPrefix();
    // False only for the fixture tool, which makes files as old versions left them: without the read
    // indexes the chain ends with.
    bool readIndexes = true;
    // Test-only: called as each step begins; what it throws fails that step.
    std::function<void(int step)> beforeStep;
};

// Brings a file from oldVersion to newVersion by the ordered steps 2 … 73, 77, 76, 75, 74; a step
// runs when oldVersion is below its number and its number is at most newVersion. Runs inside the
// open's transaction with foreign keys off. Answers false when a step that stops the chain failed:
// the caller then rolls everything back and the file keeps its version.
bool runSchemaUpgrade(Database& db, int oldVersion, int newVersion, const UpgradeOptions& options);

// Deletes the rows of table that match where, and first every row that a foreign key's ON DELETE
// rule would remove with them (cascade; other rules delete too, set-null clears the column), so that
// no row is left pointing at a removed one while foreign keys are off. Answers the rows of table
// deleted. where is code-written SQL with "?" placeholders.
int deleteWithDependents(Database& db, const QString& table, const QString& where, const QList<Json>& args = {});

} // namespace tarvex::storage
