#pragma once

#include <QString>
#include <QStringList>

namespace tarvex
{

// Adds "[<ms> ms] <message>" to the process-wide start-up trace, the clock
// starting at the first entry, and prints it with "[STARTUP] " in front.
void startupLog(const QString& message);

// A copy of the trace, oldest first.
QStringList startupLogLines();
inline QStringList startupTrace()
{
    return startupLogLines();
}

// Empties the trace and stops its clock.
void resetStartupTraceForTests();

} // namespace tarvex
