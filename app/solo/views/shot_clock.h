#pragma once

#include <QString>

namespace tarvex::solo
{

// The hour of a clock face laid over the target (12 up, 3 right, 6 down) for a
// shot at (x, y) mm, y growing towards 6 o'clock. Every sector is 30 degrees
// centred on its hour; a position on a border goes to the next hour clockwise.
int shotClockHour(double x, double y);

// shotClockHour as plain decimal text, "1" to "12"; callers add their suffix.
QString shotClockLabel(double x, double y);

} // namespace tarvex::solo
