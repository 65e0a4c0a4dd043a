#pragma once

#include "training/event_type.h"

#include <memory>

namespace tarvex::training
{

// The scoring rings of one target family: the decimal score of a shot from
// its distance to the centre (millimetres). Stateless.
class TargetGeometry
{
public:
    virtual ~TargetGeometry() = default;

    // At most 10.9; 0 outside the scoring area. Not truncated.
    virtual double decimalScoreAt(double distanceMm) const = 0;
    virtual double outerRadius() const = 0;
    virtual double innerTenRadius() const = 0;
};

std::unique_ptr<TargetGeometry> targetGeometryFor(EventType event);

// A shot position scored the way every position-derived shot is: the
// geometry's score truncated to one decimal, its whole-ring score, and the
// inner-ten test.
struct PositionScore {
    double distance = 0.0;
    double decimalScore = 0.0;
    int score = 0;
    bool isInnerTen = false;
};

PositionScore scorePosition(const TargetGeometry& geometry, double x, double y);

} // namespace tarvex::training
