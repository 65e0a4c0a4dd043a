/*
 * Computes the header's pulse from a position in its cycle, without timers or stored progress. The
 * scale is derived from the pulse value, and the rise and the fall share one easing curve.
 */
#include "solo/screen/header_pulse.h"

#include <QEasingCurve>
#include <QPointF>

#include <algorithm>
#include <cmath>

namespace tarvex::solo
{

namespace
{

// The cubic curve through (0.42, 0.0) and (0.58, 1.0).
const QEasingCurve& easeInOut()
{
    // Built on the first call and reused afterwards, since the pulse is evaluated again and again.
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
        return c;
    }();
    return curve;
}

} // namespace

double headerPulseValue(double progress)
{
    // Keeps only the fraction, so progress may run past one cycle: 1.25 counts as 0.25, and
    // exactly 1.0 starts again at 0.
    double t = progress - std::floor(progress);
    constexpr double rise = 4.0 / 12.0;
    constexpr double hold = 1.0 / 12.0;
    constexpr double fall = 6.0 / 12.0;
    if (t < rise) {
        return easeInOut().valueForProgress(t / rise);
    }
    t -= rise;
    if (t < hold) {
        return 1.0;
    }
    t -= hold;
    if (t < fall) {
        // At progress 2/3, t is 0.25 after the two subtractions, halfway through the fall, and the
        // symmetric curve gives 0.5.
        return 1.0 - easeInOut().valueForProgress(t / fall);
    }
    return 0.0;
}

double headerPulseScale(double progress)
{
    // The clamp keeps the scale within 1 to 1.05 even if the curve's numeric result strays
    // slightly outside 0 to 1.
    return 1.0 + 0.05 * std::clamp(headerPulseValue(progress), 0.0, 1.0);
}

} // namespace tarvex::solo
