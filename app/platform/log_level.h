#pragma once

#include <QString>

namespace tarvex
{

// Ordered by severity; the order is the index.
enum class LogLevel { debug, info, warning, error, critical };

inline int logLevelIndex(LogLevel level)
{
    return static_cast<int>(level);
}

// "LogLevel.<name>"
QString logLevelText(LogLevel level);
// The name after the last "." in upper case: "INFO".
QString logLevelLabel(LogLevel level);
QString logLevelEmoji(LogLevel level);
// The index times 100.
int logLevelPlatformValue(LogLevel level);

} // namespace tarvex
