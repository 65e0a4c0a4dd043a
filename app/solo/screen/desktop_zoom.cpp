/*
 * Turns a shooting event into a target radius and a list of shots into a zoom factor from that
 * radius. The two are used in sequence: the radius from the first function is the scale by which
 * the second judges how far out the shots lie.
 */
#include "solo/screen/desktop_zoom.h"

#include "training/enclosing_circle.h"

#include <algorithm>
#include <cmath>

namespace tarvex::solo
{

double targetRadiusMm(std::optional<training::EventType> event)
{
    using training::EventType;
    if (!event) {
        return 77.75;
    }
    switch (*event) {
    case EventType::airPistol10m:
        return 77.75;
    case EventType::airRifle10m:
        return 22.75;
    case EventType::sportsPistol25m:
    case EventType::standardPistol25m:
    case EventType::centreFire25m:
    case EventType::rapidFire25m:
    case EventType::freePistol50m:
        return 250.0;
    case EventType::rifleProne50m:
    case EventType::rifle3P50m:
        return 77.2;
    }
    // Reached only by a value outside the cases above; it gets the same radius as a missing event.
    return 77.75;
}

double autoZoomForShots(const QList<training::Shot>& shots, double targetRadius)
{
    constexpr double lowest = 1.0;
    constexpr double highest = 8.0;
    if (shots.isEmpty()) {
        return lowest;
    }
    if (shots.size() == 1) {
        const training::Shot& shot = shots.first();
        if (shot.score < 1) {
            return lowest;
        }
        // With a radius of 77.75 and a shot at (30, 40), the distance is 50, r is about 0.64 and
        // the zoom about 2.8. Clamping r keeps a single shot between 1 and 6.
        const double r = std::clamp(std::hypot(shot.x, shot.y) / targetRadius, 0.0, 1.0);
        return std::clamp(6.0 - 5.0 * r, lowest, highest);
    }
    // The group is the hits': a miss far off the face must not pull the zoom out.
    const training::EnclosingCircle circle = training::minEnclosingCircle(shots);
    // The distance from the target's centre to the far edge of the group, plus 30 percent. A
    // circle centred at (3, 4) with radius 5 gives 13, so a radius of 77.75 yields a zoom of about
    // 6.
    const double reach = (std::hypot(circle.centreX, circle.centreY) + circle.radius) * 1.3;
    // A group exactly on the centre has a reach of 0; it takes 6, as a single centre shot does,
    // instead of dividing by zero.
    return std::clamp(reach > 0.0 ? targetRadius / reach : 6.0, lowest, highest);
}

} // namespace tarvex::solo
