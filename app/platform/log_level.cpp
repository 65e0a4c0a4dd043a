/*
 * Turns a LogLevel into texts, an emoji and a number. The label is cut from the text, while emoji
 * and number follow the index, so reordering the enum shifts those two but not the names.
 */
#include "platform/log_level.h"

namespace tarvex
{

namespace
{

const char* levelName(LogLevel level)
{
    switch (level) {
    case LogLevel::debug:
        return "debug";
    case LogLevel::info:
        return "info";
    case LogLevel::warning:
        return "warning";
    case LogLevel::error:
        return "error";
    case LogLevel::critical:
        return "critical";
    }
    // Reached only by a value outside the enum, which then reads as critical, just as
    // logLevelEmoji's default branch treats it.
    return "critical";
}

} // namespace

QString logLevelText(LogLevel level)
{
    return QStringLiteral("LogLevel.") + QLatin1String(levelName(level));
}

QString logLevelLabel(LogLevel level)
{
    const QString text = logLevelText(level);
    // In "LogLevel.info" the last dot is at 8, so mid(9) leaves "info".
    return text.mid(text.lastIndexOf(QLatin1Char('.')) + 1).toUpper();
}

QString logLevelEmoji(LogLevel level)
{
    switch (logLevelIndex(level)) {
    case 0:
        return QStringLiteral("\U0001F50D");
    case 1:
        return QStringLiteral("\u2139\uFE0F");
    case 2:
        return QStringLiteral("\u26A0\uFE0F");
    case 3:
        return QStringLiteral("\u274C");
    default:
        return QStringLiteral("\U0001F480");
    }
}

int logLevelPlatformValue(LogLevel level)
{
    return logLevelIndex(level) * 100;
}

} // namespace tarvex
