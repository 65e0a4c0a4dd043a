#include "shell/startup.h"

#include "platform/debug_log.h"
#include "platform/startup_log.h"
#include "shell/cloud_backend.h"
#include "storage/database_helper.h"

namespace tarvex::shell {

void startCloudBackend()
{
    try {
        CloudBackend::initializeDefaultApp();
    } catch (const std::exception& e) {
        const QString error = QString::fromStdString(e.what());
        startupLog(QStringLiteral("[FirebaseConfigGuard] Firebase init failed: ") + error);
        debugPrint(QStringLiteral("[main] Firebase init failed (continuing offline-only): ") + error);
    }
}

QCoro::Task<int> recoverSessionsAtStartup(storage::DatabaseHelper& helper)
{
    const QList<Json> repaired = co_await helper.recoverOrphanSessions();
    if (!repaired.isEmpty()) {
        debugPrint(QStringLiteral("[startup] Recovered %1 session(s) with lost shots").arg(repaired.size()));
    }
    co_return static_cast<int>(repaired.size());
}

QCoro::Task<BootHandoff> runBootAndRegistry(const StartupHooks& hooks, const BootDependencies& deps)
{
    BootHandoff handoff;
    handoff.result = co_await evaluateBoot(deps);
    if (hooks.runRegistry) {
        co_await hooks.runRegistry();
    }
    if (hooks.recoverSessions) {
        co_await hooks.recoverSessions();
    }
    if (handoff.result.status == MigrationBootStatus::migrated && hooks.postMigrationSafetyNet) {
        handoff.afterFirstFrame = hooks.postMigrationSafetyNet;
    }
    if (hooks.showRoot) {
        hooks.showRoot(handoff);
    }
    co_return handoff;
}

}  // namespace tarvex::shell
