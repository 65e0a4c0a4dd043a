/*
 * Works out how far a target face can be enlarged with its shots still fitted into view. Both
 * functions keep only the real shots, find how far out they reach and divide the face's radius by
 * that extent plus a margin. Without real shots the zoom is 1; when they all lie within 0.1 of the
 * centre it is the largest allowed, which also keeps the division away from zero.
 */
#include "target/ui/faces/auto_zoom.h"

#include "platform/debug_log.h"
#include "training/shot_row_decoders.h"

#include <algorithm>
#include <cmath>

namespace tarvex::target
{

namespace
{

double visibleRadius(training::EventType event)
{
    using training::EventType;
    switch (event) {
    case EventType::airPistol10m:
        return 81.6;
    case EventType::airRifle10m:
        return 24.0;
    case EventType::rapidFire25m:
        return 1000.0 / 3.0;
    case EventType::rifleProne50m:
    case EventType::rifle3P50m:
        return 250.0 / 3.0;
    // These events share the 330 after the switch, as would an event added without a case of its
    // own.
    case EventType::sportsPistol25m:
    case EventType::standardPistol25m:
    case EventType::centreFire25m:
    case EventType::freePistol50m:
        break;
    }
    return 330.0;
}

} // namespace

double autoZoomFor(const QList<training::Shot>& allShots, training::EventType event, double maxZoom)
{
    const QList<training::Shot> shots = training::realShots(allShots);
    if (shots.isEmpty()) {
        return 1.0;
    }
    double maxDist = 0.0;
    for (const training::Shot& shot : shots) {
        maxDist = std::max(maxDist, std::max(std::abs(shot.x), std::abs(shot.y)));
    }
    if (maxDist < 0.1) {
        return maxZoom;
    }
    const double visibleR = visibleRadius(event);
    // The factor 1.3 leaves room beyond the outermost shot. For air rifle a largest coordinate of
    // 10 gives 24 / 13, about 1.85; one of 30 gives about 0.62, which is raised to 1.
    const double zoom = std::clamp(visibleR / (1.3 * maxDist), 1.0, maxZoom);
    debugPrint(QStringLiteral("AutoZoom: %1 shots, maxDist=%2mm, visibleR=%3mm, zoom=%4x")
                   .arg(shots.size())
                   .arg(maxDist, 0, 'f', 1)
                   .arg(visibleR, 0, 'f', 1)
                   .arg(zoom, 0, 'f', 1));
    return zoom;
}

double autoZoomForShots(const QList<training::Shot>& allShots, training::EventType event)
{
    const QList<training::Shot> shots = training::realShots(allShots);
    if (shots.isEmpty()) {
        return 1.0;
    }
    double farthest = 0.0;
    for (const training::Shot& shot : shots) {
        farthest = std::max(farthest, std::hypot(shot.x, shot.y));
    }
    if (farthest < 0.1) {
        return 4.0;
    }
    const double reach = event == training::EventType::airRifle10m ? 13.65 : 74.64;
    // For air rifle with the farthest shot at 5 this gives 13.65 / 7 = 1.95.
    return std::clamp(reach / (1.4 * farthest), 1.0, 4.0);
}

} // namespace tarvex::target
