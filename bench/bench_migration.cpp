/*
 * Times two ways an older database file reaches the current schema: a stepwise upgrade of a
 * fixture, and a migration of a generated training file. Each iteration rebuilds its input with
 * the clock paused, then times a fresh DatabaseHelper doing the work. Small coroutines carry the
 * awaited result out through a reference, and the benchmarks read it straight after the call. A
 * result that falls short ends the benchmark with an error, so an unfinished run is not reported
 * as a time.
 */
#include "app/storage/tests/training_file_fixture.h"
#include "bench/silent_bench_main.h"
#include "storage/database_helper.h"
#include "storage/migration_backup_service.h"
#include "storage/schema.h"
#include "storage/training_db_migrator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QCoroTask>

#include <benchmark/benchmark.h>

using tarvex::storage::Database;
using tarvex::storage::DatabaseHelper;
using tarvex::storage::StorageSettings;

namespace
{

// Nothing awaits the returned task, so out is set on return only if the database opens without
// suspending; otherwise the caller still sees its null.
QCoro::Task<> openInto(DatabaseHelper& helper, Database*& out)
{
    out = co_await helper.database();
}

QCoro::Task<> migrateInto(tarvex::storage::TrainingDbMigrator& migrator, QString training, tarvex::storage::TrainingMigrationResult& out)
{
    out = co_await migrator.runMigration(training);
}

void clearFolder(const QString& folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
}

// The oldest fixture opened by the helper with the standard chain: every step from 2 to the
// application's own version (a fixed number here fell behind when a step was added, and the
// benchmark stopped timing anything).
void BM_UpgradeVersionOneFixture(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tarvex.db"));
    for (auto _ : state) {
        state.PauseTiming();
        // QFile::copy() does not overwrite, so a leftover file would stay in its already upgraded
        // state. The -wal and -shm files belong to the old database and must not meet the new
        // copy.
        for (const char* suffix : { "", "-wal", "-shm" }) {
            QFile::remove(path + QLatin1String(suffix));
        }
        QFile::copy(QStringLiteral(TARVEX_UPGRADE_FIXTURE), path);
        // The copy takes over the fixture's permissions, and the upgrade has to write even if the
        // fixture is read-only.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        state.ResumeTiming();
        DatabaseHelper helper(StorageSettings { path });
        helper.useStandardUpgradeChain();
        Database* db = nullptr;
        openInto(helper, db);
        if (!db || db->userVersion() != tarvex::storage::kDatabaseVersion) {
            state.SkipWithError("the upgrade did not reach the application's version");
            break;
        }
    }
}
BENCHMARK(BM_UpgradeVersionOneFixture)->Unit(benchmark::kMillisecond);

// A training file of 500 sessions of 60 shots carried over: backup, move aside, copy, statistics.
void BM_MigrateTrainingFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("support"));
    const QString path = folder + QStringLiteral("/tarvex.db");
    const QString backups = dir.filePath(QStringLiteral("backups"));
    for (auto _ : state) {
        state.PauseTiming();
        clearFolder(folder);
        clearFolder(backups);
        // 5 x 100 x 60 gives the 30000 shots checked below.
        tarvex::storage::test::makeTrainingFile(path, 5, 100, 60);
        state.ResumeTiming();
        DatabaseHelper helper(StorageSettings { path });
        helper.useStandardUpgradeChain();
        tarvex::storage::MigrationBackupService backup(backups);
        tarvex::storage::TrainingDbMigratorSetup setup;
        setup.backup = &backup;
        // The helper and the migrator share one path, so the helper is not opened up front; the
        // migrator gets this callback to open it.
        setup.opener = [&helper](QString vacated) { return tarvex::storage::TrainingDbMigrator::openMigrationTarget(helper, vacated); };
        setup.photoFolder = [&dir] { return dir.filePath(QStringLiteral("photos")); };
        tarvex::storage::TrainingDbMigrator migrator(path, setup);
        tarvex::storage::TrainingMigrationResult result;
        migrateInto(migrator, path, result);
        if (result.outcome != tarvex::storage::TrainingMigrationOutcome::migrated || result.rowCounts.value(QStringLiteral("shots")) != 30000) {
            state.SkipWithError("the migration did not finish");
            break;
        }
    }
}
BENCHMARK(BM_MigrateTrainingFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return tarvex::bench::runSilentBenchmarks<QCoreApplication>(argc, argv);
}
