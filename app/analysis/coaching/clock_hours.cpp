/*
 * Sorts shot positions into the twelve hours of a clock face, counts them per hour and words
 * groups of hours. The zone lists run clockwise, which lets clockZoneText print three hours as
 * first to last.
 */
#include "analysis/coaching/clock_hours.h"

#include <QStringList>

#include <cmath>

namespace tarvex::analysis
{

int clockHourOf(double x, double y)
{
    const double angle = std::atan2(-y, x);
    // Degrees run clockwise from 12 o'clock, and adding 360 lifts negative results: x = -1, y =
    // -0.2 gives about -78.7, then 281.3, which rounds to hour 9.
    const double degrees = std::fmod(std::fmod(90.0 - angle * 57.29577951308232, 360.0) + 360.0, 360.0);
    // From 345 degrees up the rounding reaches 12, which the modulo folds to 0.
    int hour = static_cast<int>(std::round(degrees / 30.0)) % 12;
    return hour == 0 ? 12 : hour;
}

QMap<int, int> clockHourCounts(const QList<training::Shot>& shots)
{
    QMap<int, int> counts;
    for (int hour = 1; hour <= 12; ++hour) {
        counts.insert(hour, 0);
    }
    for (const training::Shot& shot : shots) {
        if (std::sqrt(shot.x * shot.x + shot.y * shot.y) < 0.1) {
            continue;
        }
        ++counts[clockHourOf(shot.x, shot.y)];
    }
    return counts;
}

QList<int> handednessZone(bool rightHanded)
{
    return rightHanded ? QList<int> { 8, 9, 10 } : QList<int> { 5, 6, 7 };
}

QList<int> lowZone()
{
    return { 5, 6, 7 };
}

QList<int> highZone()
{
    return { 11, 12, 1 };
}

QString clockZoneText(const QList<int>& hours)
{
    if (hours.size() == 3) {
        return QStringLiteral("%1-%2 o'clock").arg(hours[0]).arg(hours[2]);
    }
    QStringList parts;
    for (int hour : hours) {
        parts.append(QStringLiteral("%1 o'clock").arg(hour));
    }
    return parts.join(QStringLiteral(", "));
}

int countInHours(const QMap<int, int>& counts, const QList<int>& hours)
{
    int sum = 0;
    for (int hour : hours) {
        sum += counts.value(hour);
    }
    return sum;
}

} // namespace tarvex::analysis
