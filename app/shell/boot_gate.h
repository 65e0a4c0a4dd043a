#pragma once

#include "shell/migration_boot_result.h"
#include "storage/migration_backup_service.h"
#include "storage/migration_state_store.h"
#include "storage/migration_vocabulary.h"

#include <QCoroTask>
#include <QDateTime>

#include <functional>
#include <memory>

namespace tarvex
{
class PreferenceStore;
}

namespace tarvex::storage
{
class Database;
class DatabaseHelper;
}

namespace tarvex::shell {

class MigrationUiController;

// What start-up hands the boot gate. Every member left empty takes the real collaborator.
struct BootDependencies {
    // The application's database helper: the default path and opener are its.
    std::shared_ptr<storage::DatabaseHelper> database;
    // This edition's database path (the shared helper's).
    std::function<QCoro::Task<QString>()> databasePath;
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    // The first candidate that is not absent.
    std::function<std::optional<storage::TrainingDbCandidate>(const QString& proDbPath)> locate;
    std::function<storage::TrainingDbShape(const QString& path)> fingerprint;
    std::function<storage::MigrationStateStore(const QString& proDbPath)> stateStore;
    std::function<std::unique_ptr<storage::MigrationBackupService>()> backupService;
    // The shared database at the vacated path.
    std::function<QCoro::Task<storage::Database*>(QString vacatedPath)> opener;
    std::function<PrefsMigrationReport(storage::Database&)> prefsMigrator;
    // The key-value store that holds the mirror keys.
    std::shared_ptr<PreferenceStore> preferences;
    // Made and shown the first time a screen is needed, and only then.
    std::function<MigrationUiController*()> controller;
    // Preference blobs of the older edition into this edition's envelope form.
    std::function<QString(const Json&)> trainingPreferences;
    std::function<QString(const Json&)> announcementPreferences;
    // Test-only: the migrator's durable-point hook.
    std::function<void(const QString& point)> durablePoint;
};

// Decides, before any service exists, whether an older training database must be carried over,
// and does it behind the migration screens. Answers notNeeded, migrated, quarantined or deferred;
// every failure is settled on the screens inside it.
QCoro::Task<MigrationBootResult> evaluateBoot(const BootDependencies& deps);

// Mirror keys in the preference store; the state file beside the database is authoritative.
inline constexpr char kMigrationMirrorKey[] = "tx_one_migration_v1";
inline constexpr char kMigrationMirrorErrorKey[] = "tx_one_migration_v1_error";

}  // namespace tarvex::shell
