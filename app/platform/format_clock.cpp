#include "platform/format_clock.h"

#include <algorithm>

namespace tarvex
{

namespace
{

QString twoDigits(qint64 value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

} // namespace

QString formatClock(std::chrono::microseconds duration)
{
    // A count that ran past zero (the finals' stage clocks keep their own time) shows as zero.
    const qint64 t = std::max<qint64>(0, duration.count());
    const qint64 hours = t / 3'600'000'000LL;
    const qint64 minutes = t / 60'000'000LL - hours * 60;
    const qint64 seconds = t / 1'000'000LL - (t / 60'000'000LL) * 60;
    return twoDigits(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') + twoDigits(seconds);
}

} // namespace tarvex
