#pragma once

#include "shell/prefs_migrator.h"
#include "storage/migration_vocabulary.h"

#include <QString>
#include <optional>

namespace tarvex::shell {

enum class MigrationBootStatus { notNeeded, migrated, failed, deferred, quarantined };

// What the boot gate returns and the migration screens show.
struct MigrationBootResult {
    MigrationBootStatus status = MigrationBootStatus::notNeeded;
    std::optional<QString> message;
    bool canRetry = false;
    bool canContinue = false;
    std::optional<QString> preservedPath;
    int playersMigrated = 0;
    int sessionsMigrated = 0;
    QString diagnosticsReport;
    std::optional<storage::TrainingMigrationResult> migration;
    std::optional<PrefsMigrationReport> preferences;
};

// The one-line summary the root view shows once after a migration, or none.
std::optional<QString> migrationSummaryText(const MigrationBootResult& result);

}  // namespace tarvex::shell
