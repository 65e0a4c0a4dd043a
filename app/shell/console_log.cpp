#include "shell/console_log.h"

#include "platform/debug_log.h"

namespace tarvex::shell
{

void appLogToConsole(const QString& message, const std::optional<QString>& source)
{
    try {
        debugPrint(
            QLatin1Char('[') + source.value_or(QStringLiteral("AppLogger")) + QStringLiteral("] ") + message);
    } catch (...) {
        // Logging must never take its caller down.
    }
}

} // namespace tarvex::shell
