/*
 * Measures how far a shot's marked position lies from its x and y, throwing CalibrationStateError
 * while the shot is unmarked.
 */
#include "target/calibration_shot.h"

#include <cmath>

namespace tarvex::target
{

namespace
{

[[noreturn]] void throwNotMarked(const char* which, int number)
{
    throw CalibrationStateError(QStringLiteral("Cannot compute %1: shot %2 not marked yet")
                                    .arg(QLatin1String(which))
                                    .arg(number)
                                    .toStdString());
}

} // namespace

double CalibrationShot::errorX() const
{
    if (!isMarked()) {
        throwNotMarked("errorX", number);
    }
    // Positive when the mark has the larger x: marked 1.5 against 1.0 gives 0.5.
    return *markedX - x;
}

double CalibrationShot::errorY() const
{
    if (!isMarked()) {
        throwNotMarked("errorY", number);
    }
    return *markedY - y;
}

double CalibrationShot::errorMm() const
{
    // Offsets 3 and 4 give 5; for an unmarked shot, whichever axis is evaluated first throws.
    return std::hypot(errorX(), errorY());
}

} // namespace tarvex::target
