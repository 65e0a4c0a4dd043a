/*
 * Converts a shot's offset into a clock hour from its angle alone.
 */
#include "solo/views/shot_clock.h"

#include <cmath>

namespace tarvex::solo
{

int shotClockHour(double x, double y)
{
    const double degrees = std::atan2(-y, x) * 57.29577951308232;
    double clockwise = std::fmod(90.0 - degrees, 360.0);
    if (clockwise < 0.0) {
        clockwise += 360.0;
    }
    // 350 degrees rounds to 12, wraps to 0 and reads as 12.
    const int hour = static_cast<int>(std::round(clockwise / 30.0)) % 12;
    return hour == 0 ? 12 : hour;
}

QString shotClockLabel(double x, double y)
{
    return QString::number(shotClockHour(x, y));
}

} // namespace tarvex::solo
