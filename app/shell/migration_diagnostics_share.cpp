/*
 * Writes the report to a file and asks for it to be revealed, using the clipboard as the fallback
 * when either step fails with an exception.
 */
#include "shell/migration_diagnostics_share.h"

#include "platform/download_files.h"
#include "platform/error_text.h"
#include "platform/startup_log.h"
#include "shell/system_actions.h"

#include <stdexcept>

namespace tarvex::shell
{

bool shareMigrationDiagnostics(const QString& report, SystemActions& actions)
{
    try {
        const QString path = writeBytesToDownloads(report.toUtf8(), QStringLiteral("tarvex_migration_diagnostics.json"));
        if (actions.revealFile(path)) {
            return true;
        }
        // Thrown only to reach the catch below, so a failed reveal is logged and falls back to the
        // clipboard as well.
        throw std::runtime_error(("could not reveal " + path).toStdString());
    } catch (const std::exception& e) {
        startupLog(QStringLiteral("[MigrationBackupService] diagnostics share failed, copying to the clipboard: ") + errorText(e));
    }
    actions.setClipboardText(report);
    return false;
}

} // namespace tarvex::shell
