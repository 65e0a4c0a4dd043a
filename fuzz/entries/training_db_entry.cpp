/*
 * Writes the input as a database file in a temporary folder and lets the locator classify it. A
 * file that is not training shaped must come out of that unchanged, and the run ends there. For
 * any other, the migrator runs to its end with a real helper and backup service, and the preserved
 * copy is compared with the digest taken at the start.
 */
#include "fuzz_entries.h"
#include "property_violation.h"

#include "storage/database_helper.h"
#include "storage/migration_backup_service.h"
#include "storage/training_db_locator.h"
#include "storage/training_db_migrator.h"

#include <QCoroTask>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tarvex::fuzz
{

namespace
{

// A file that cannot be opened gives an empty array, which never equals the 32 bytes of a real
// digest; even an empty file has one.
QByteArray digestOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly)
        ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
        : QByteArray();
}

} // namespace

// A database file of any content at this edition's place: the fingerprint never raises, and when
// it calls the file a training database the migrator ends in an outcome, never an exception, and
// the preserved file keeps every byte.
void trainingDb(QByteArrayView input)
{
    // Declared first, so the folder is removed only after the helper and the migrator that work in
    // it are gone.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("support/tarvex.db"));
    QDir().mkpath(dir.filePath(QStringLiteral("support")));
    {
        // The inner scope closes the file, so its bytes are flushed before the digest and the
        // fingerprint read it.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            return;
        }
        file.write(input.data(), input.size());
    }
    const QByteArray digest = digestOf(path);
    if (storage::TrainingDbLocator::fingerprint(path) != storage::TrainingDbShape::trainingShaped) {
        promise(digestOf(path) == digest, "the fingerprint changed the file it looked at");
        return;
    }
    storage::DatabaseHelper helper(storage::StorageSettings { path });
    helper.useStandardUpgradeChain();
    storage::MigrationBackupService backup(dir.filePath(QStringLiteral("backups")));
    storage::TrainingDbMigratorSetup setup;
    setup.backup = &backup;
    setup.opener = [&helper](QString vacated) {
        return storage::TrainingDbMigrator::openMigrationTarget(helper, vacated);
    };
    setup.photoFolder = [&dir] { return dir.filePath(QStringLiteral("photos")); };
    storage::TrainingDbMigrator migrator(path, setup);
    // Blocks until the coroutine has finished, so the locals it refers to stay alive throughout.
    const storage::TrainingMigrationResult result = QCoro::waitFor(migrator.runMigration(path));
    // Failing is allowed, because a file can have the training shape and still hold content that
    // cannot be carried over.
    promise(result.outcome == storage::TrainingMigrationOutcome::migrated
            || result.outcome == storage::TrainingMigrationOutcome::failed,
        "the migration of a training file ended in an unexpected outcome");
    // The comparison follows either outcome, so a failed migration also has to leave the original
    // bytes under this name.
    promise(digestOf(dir.filePath(QStringLiteral("support/tarvex_training_v49.db"))) == digest,
        "the migration changed the training file it carried over");
}

} // namespace tarvex::fuzz
