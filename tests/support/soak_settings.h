#pragma once

// The settings of a soak run (a soak script sets them in the environment) and its report lines.

#include <QString>
#include <QtGlobal>

#include <cstdio>

namespace tarvex::test
{

// The variable's whole number, else the fallback.
inline qint64 soakSetting(const char* name, qint64 fallback)
{
    bool ok = false;
    const qint64 value = qEnvironmentVariable(name).toLongLong(&ok);
    return ok ? value : fallback;
}

// A line of the run's report, printed at once beside the test's own output.
inline void soakSay(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

} // namespace tarvex::test
