#include "target/connection_duration.h"

namespace tarvex::target
{

QString connectionDurationText(qint64 seconds)
{
    if (seconds < 0) {
        seconds = 0;
    }
    if (seconds < 60) {
        return QStringLiteral("%1s").arg(seconds);
    }
    const qint64 s = seconds % 60;
    if (seconds < 3600) {
        return QStringLiteral("%1m%2s").arg(seconds / 60).arg(s, 2, 10, QLatin1Char('0'));
    }
    return QStringLiteral("%1h%2m%3s")
        .arg(seconds / 3600)
        .arg((seconds % 3600) / 60, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'));
}

} // namespace tarvex::target
