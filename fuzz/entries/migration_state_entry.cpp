/*
 * Writes the input as a migration state file in a fresh temporary directory, then reads and
 * updates it through the store. The content is read once before the marker is set and once after,
 * and the two are compared key by key.
 */
#include "fuzz_entries.h"
#include "property_violation.h"

#include "storage/migration_state_store.h"

#include <QFile>
#include <QTemporaryDir>

namespace tarvex::fuzz
{

// Whatever the state file holds, it reads as an object without raising, and a write keeps every
// key it does not name.
void migrationState(QByteArrayView input)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tx_one_migration_state.json"));
    {
        // The inner scope closes the file, and so flushes it, before the store opens the same
        // path.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            return;
        }
        file.write(input.data(), input.size());
    }
    storage::MigrationStateStore store(path);
    const Json before = store.read();
    promise(before.is_object(), "the state file reads as something other than an object");
    const storage::TrainingMigrationState marker = store.readMarker();
    // This holds for whatever marker the content led to, including when the file has no usable
    // one.
    promise(storage::stateFromName(storage::stateName(marker)) == marker,
        "a marker does not survive its written name");
    (void)store.readBackedUpSidecar();
    store.setMarker(storage::TrainingMigrationState::copied);
    const Json after = store.read();
    promise(
        store.readMarker() == storage::TrainingMigrationState::copied, "a written marker does not read back");
    for (const auto& [key, value] : before.items()) {
        // These two are left out because setting the marker may change them. From
        // {"state":"x","n":1}, n must still be 1 afterwards.
        if (key != "state" && key != "updatedAt") {
            promise(after.contains(key) && after[key] == value, "a write lost a key of the state file");
        }
    }
}

} // namespace tarvex::fuzz
