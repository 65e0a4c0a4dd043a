#pragma once

#include "platform/json.h"
#include "platform/log_level.h"

#include <QString>
#include <optional>

namespace tarvex
{

// The levelled logger behind app.log and session.log in the application
// documents folder. Process-wide, no instances. Every entry goes to the debug
// output at once; the file appends are queued and written on the event loop in
// call order, so callers never wait for the disk. Nothing here throws.
class AppLogger
{
public:
    static constexpr qint64 rotationThreshold = 5242880;

    AppLogger() = delete;

    static void log(const QString& message, const QString& tag = QStringLiteral("APP"),
        LogLevel level = LogLevel::info, std::optional<QString> error = {},
        std::optional<QString> stackTrace = {});
    // Data, when not empty, is shown as "{key: value, ...}" in insertion order.
    static void logSessionData(
        const QString& sessionId, const QString& event, const Json& data = Json::object());

    // Queue one entry for its file; the queue is written on the next event-loop pass.
    static void appendAppLog(const QString& text);
    static void appendSessionLog(const QString& text);

    // The whole of app.log (queued entries written first); empty when missing or unreadable.
    static QString readAppLog();

    // Sets the files up and rotates an oversized one. The first step of start-up, so that a start
    // that logs nothing still rotates; later entries would do it too. False when there is no folder.
    static bool initialize();

    // Writes everything queued now. Also runs when the application object goes away.
    static void flush();

    // The files in use once initialised, else where initialisation would put them.
    static QString appLogPath();
    static QString sessionLogPath();

    // Forgets the queue, the paths and the once-per-process initialisation.
    static void resetForTests();
};

// One error-level line under "APP", with the error and the stack trace as its extra lines.
void logError(const QString& message, const QString& error, std::optional<QString> stackTrace = {});

} // namespace tarvex
