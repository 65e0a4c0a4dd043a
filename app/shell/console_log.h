#pragma once

#include <QString>
#include <optional>

namespace tarvex::shell
{

// One line on the debug log, "[source] message", under "AppLogger" when no
// source is given. Never writes a log file and never throws.
void appLogToConsole(const QString& message, const std::optional<QString>& source = std::nullopt);

} // namespace tarvex::shell
