#pragma once

#include <cmath>

namespace tarvex::target
{

// A target measures a shot's position to a hundredth of a millimetre. Digits below that (a sub-normal
// 1e-320, the noise of a float conversion) are no part of the measurement and are not kept; a value
// too large to be a position is handed back as it is, for the caller's own check.
inline double measuredPositionMm(double mm)
{
    constexpr double kStepsPerMm = 100.0;
    if (!std::isfinite(mm) || std::fabs(mm) > 1e9) {
        return mm;
    }
    const double rounded = std::round(mm * kStepsPerMm) / kStepsPerMm;
    // No "-0": a position on the axis is on it from either side.
    return rounded == 0.0 ? 0.0 : rounded;
}

} // namespace tarvex::target
