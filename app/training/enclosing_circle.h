#pragma once

#include "training/shot.h"

#include <QList>
#include <QPointF>

namespace tarvex::training
{

// A circle in target millimetres. The empty circle is centre (0, 0), radius 0.
struct EnclosingCircle {
    double centreX = 0.0;
    double centreY = 0.0;
    double radius = 0.0;

    bool contains(QPointF point) const;

    bool operator==(const EnclosingCircle& other) const = default;
};

// The smallest circle holding every point; the input order does not matter.
// Randomised incremental construction, expected linear time, no recursion.
EnclosingCircle smallestEnclosingCircle(const QList<QPointF>& points);

// Over the shots' positions; with onlyHits, shots that scored 0 are left out.
EnclosingCircle minEnclosingCircle(const QList<training::Shot>& shots, bool onlyHits = true);

// The circle on two points as diameter, and the one through three points
// (collinear points give the circle on their farthest pair).
EnclosingCircle circleOnDiameter(QPointF a, QPointF b);
EnclosingCircle circleThrough(QPointF a, QPointF b, QPointF c);

} // namespace tarvex::training
