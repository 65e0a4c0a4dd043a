/*
 * Chooses the ring geometry for an event and scores a shot from its offset to the centre. The
 * caller passes the geometry from the factory, with x and y in millimetres, to the scoring
 * function.
 */
#include "training/target_geometry.h"

#include "training/decimal_score.h"
#include "training/linear_geometry.h"
#include "training/ring_band_geometry.h"

#include <cmath>

namespace tarvex::training
{

std::unique_ptr<TargetGeometry> targetGeometryFor(EventType event)
{
    switch (event) {
    case EventType::airPistol10m:
        return std::make_unique<AirPistolGeometry>();
    case EventType::airRifle10m:
        return std::make_unique<AirRifleGeometry>();
    case EventType::rapidFire25m:
        return std::make_unique<RapidFireGeometry>();
    case EventType::sportsPistol25m:
    case EventType::standardPistol25m:
    case EventType::centreFire25m:
    case EventType::freePistol50m:
        return std::make_unique<PrecisionGeometry>();
    case EventType::rifleProne50m:
    case EventType::rifle3P50m:
        return std::make_unique<Rifle50mGeometry>();
    }
    // Reached only by a value that is no listed enumerator, so the result is never null.
    return std::make_unique<AirPistolGeometry>();
}

PositionScore scorePosition(const TargetGeometry& geometry, double x, double y)
{
    PositionScore result;
    result.distance = std::sqrt(x * x + y * y);
    // Truncation comes before the whole-ring score: 9.95 becomes 9.9 and then 9. The inner-ten
    // test uses the raw distance and includes the edge.
    result.decimalScore = truncateDecimalScore(geometry.decimalScoreAt(result.distance));
    result.score = integerScoreOf(result.decimalScore);
    result.isInnerTen = result.distance <= geometry.innerTenRadius();
    return result;
}

} // namespace tarvex::training
