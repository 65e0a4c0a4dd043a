/*
 * Keeps the start-up lines and their clock together in one function-local static, made at first
 * use and reached through trace().
 */
#include "platform/startup_log.h"

#include "platform/debug_log.h"

#include <QElapsedTimer>

namespace tarvex
{

namespace
{

struct StartupTrace {
    QStringList lines;
    QElapsedTimer clock;
};

StartupTrace& trace()
{
    static StartupTrace instance;
    return instance;
}

} // namespace

void startupLog(const QString& message)
{
    StartupTrace& t = trace();
    // An invalid clock means no entry since the start or the last reset, so this entry becomes
    // time zero.
    if (!t.clock.isValid()) {
        t.clock.start();
    }
    const QString line = QStringLiteral("[%1 ms] ").arg(t.clock.elapsed()) + message;
    t.lines.append(line);
    debugPrint(QStringLiteral("[STARTUP] ") + line);
}

QStringList startupLogLines()
{
    return trace().lines;
}

void resetStartupTraceForTests()
{
    StartupTrace& t = trace();
    t.lines.clear();
    t.clock.invalidate();
}

} // namespace tarvex
