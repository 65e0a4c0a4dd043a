#pragma once

#include "shell/migration_boot_result.h"

#include <QCoroTask>
#include <QDateTime>
#include <functional>

namespace tarvex::shell {

// What start-up hands the boot gate. The migration collaborators (older-database
// locator, state store, backup service, preference carry-over) join this record
// with the migration itself.
struct BootDependencies {
    std::function<QCoro::Task<QString>()> databasePath;
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
};

// Decides, before any service exists, whether an older training database must be
// carried over. The carry-over itself joins this gate later; until then the
// gate has nothing to do and lets the start go on at once.
QCoro::Task<MigrationBootResult> evaluateBoot(const BootDependencies& deps);

}  // namespace tarvex::shell
