#pragma once

#include "shell/boot_gate.h"

#include <QCoroTask>
#include <functional>

namespace tarvex::storage {
class DatabaseHelper;
}

namespace tarvex::shell {

// What start-up keeps after the boot gate.
struct BootHandoff {
    MigrationBootResult result;
    // Runs once after the root view's first frame; set only after a migration.
    std::function<QCoro::Task<void>()> afterFirstFrame;
};

// Everything start-up needs besides the boot gate's own dependencies.
struct StartupHooks {
    // Builds and shows the root view from the handoff.
    std::function<void(const BootHandoff&)> showRoot;
    // The export that runs after the first frame of a migrated start.
    std::function<QCoro::Task<void>()> postMigrationSafetyNet;
    // Runs the service registry.
    std::function<QCoro::Task<void>()> runRegistry;
    // Repairs the sessions whose series or shots were lost, before any screen lists or resumes them.
    std::function<QCoro::Task<void>()> recoverSessions;
};

// Steps after the process is prepared: boot gate, registry, session recovery, root view.
QCoro::Task<BootHandoff> runBootAndRegistry(const StartupHooks& hooks, const BootDependencies& deps);

// The start-up recovery of lost sessions over the helper's database; the number repaired. Never
// throws.
QCoro::Task<int> recoverSessionsAtStartup(storage::DatabaseHelper& helper);

// Starts the optional cloud backend; a failure leaves the application offline-only.
void startCloudBackend();

}  // namespace tarvex::shell
