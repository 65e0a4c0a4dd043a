#pragma once

#include "platform/json.h"
#include "storage/migration_backup_service.h"
#include "storage/migration_state_store.h"
#include "storage/migration_vocabulary.h"

#include <QCoroTask>

#include <functional>
#include <stdexcept>

namespace tarvex::storage
{

class Database;
class DatabaseHelper;

// What a test-only hook throws to stand for the process dying at a durable point; it is never turned
// into an outcome, so it leaves the files exactly as such a stop would.
class InjectedMigrationStop : public std::runtime_error
{
public:
    explicit InjectedMigrationStop(const QString& point)
        : std::runtime_error("stopped at " + point.toStdString())
    {
    }
};

struct TrainingDbMigratorSetup {
    MigrationBackupService* backup = nullptr;
    // The shared database at the vacated path, opened (created or upgraded) on the first call.
    std::function<QCoro::Task<Database*>(QString vacatedPath)> opener;
    // Empty: "player_photos" in the application documents folder.
    std::function<QString()> photoFolder;
    std::function<TrainingDbShape(const QString&)> fingerprint;
    std::function<void(const MigrationProgress&)> progress;
    // Rewrite a stored preference blob into this edition's envelope form (identity when empty).
    std::function<QString(const Json& stored)> trainingPreferences;
    std::function<QString(const Json& stored)> announcementPreferences;
    // Test-only: called at "beforeBackup", "afterMoveAside", "afterCopyCommit", "afterCopied",
    // "afterDone"; throwing InjectedMigrationStop there stands for a stop of the process.
    std::function<void(const QString& point)> durablePoint;
};

// Carries the older training edition's database into this edition's once: raw backup, move aside to
// the sidecar, read-only attach, one-transaction copy by the fixed plan, statistics and photos. Every
// stop leaves the sidecar intact and the state file saying how far it got, so the next start resumes.
class TrainingDbMigrator
{
public:
    TrainingDbMigrator(QString proDbPath, TrainingDbMigratorSetup setup);

    // Never throws for data conditions: every failure is an outcome.
    QCoro::Task<TrainingMigrationResult> runMigration(QString trainingDbPath);
    // The statistics, photos and done marker after a copy that an earlier run committed.
    QCoro::Task<TrainingMigrationResult> completePostCopy();

    // The opener on the helper: refuses when the helper resolves another path than the vacated one.
    static QCoro::Task<Database*> openMigrationTarget(DatabaseHelper& helper, QString vacatedPath);

    // The copy plan after `players`: each table, with the columns never filled from the source.
    static const QList<std::pair<QString, QStringList>>& copyPlan();

private:
    struct CopyReport;
    void report(MigrationPhase phase, const QString& item = {}, int done = 0, int total = 0);
    void point(const QString& name);
    bool alreadyCommitted(Database& db);
    void copy(Database& db, TrainingMigrationResult& result);
    qint64 copyPlayers(Database& db, QMap<QString, QStringList>& dropped);
    void attributeBiometrics(Database& db);
    void recomputeStatistics(Database& db);
    std::pair<int, int> repathPhotos(Database& db, const QString& trainingDbPath);

    QString m_proDbPath;
    TrainingDbMigratorSetup m_setup;
    MigrationStateStore m_state;
};

} // namespace tarvex::storage
