#include "training/enclosing_circle.h"

#include <QtMath>

#include <algorithm>
#include <random>

namespace tarvex::training
{

namespace
{

// Added to the squared radius so that points on the boundary stay inside
// despite rounding.
constexpr double kInsideTolerance = 1e-10;

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

EnclosingCircle pointCircle(QPointF p)
{
    return { p.x(), p.y(), 0.0 };
}

} // namespace

bool EnclosingCircle::contains(QPointF point) const
{
    const double dx = point.x() - centreX;
    const double dy = point.y() - centreY;
    return dx * dx + dy * dy <= radius * radius + kInsideTolerance;
}

EnclosingCircle circleOnDiameter(QPointF a, QPointF b)
{
    return { (a.x() + b.x()) / 2.0, (a.y() + b.y()) / 2.0, distance(a, b) / 2.0 };
}

EnclosingCircle circleThrough(QPointF a, QPointF b, QPointF c)
{
    const double d = 2.0 * (a.x() * (b.y() - c.y()) + b.x() * (c.y() - a.y()) + c.x() * (a.y() - b.y()));
    if (std::abs(d) < 1e-10) {
        const double ab = distance(a, b);
        const double ac = distance(a, c);
        const double bc = distance(b, c);
        if (ab >= ac && ab >= bc) {
            return circleOnDiameter(a, b);
        }
        if (ac >= ab && ac >= bc) {
            return circleOnDiameter(a, c);
        }
        return circleOnDiameter(b, c);
    }
    const double sa = a.x() * a.x() + a.y() * a.y();
    const double sb = b.x() * b.x() + b.y() * b.y();
    const double sc = c.x() * c.x() + c.y() * c.y();
    const double cx = (sa * (b.y() - c.y()) + sb * (c.y() - a.y()) + sc * (a.y() - b.y())) / d;
    const double cy = (sa * (c.x() - b.x()) + sb * (a.x() - c.x()) + sc * (b.x() - a.x())) / d;
    return { cx, cy, distance(a, QPointF(cx, cy)) };
}

EnclosingCircle smallestEnclosingCircle(const QList<QPointF>& points)
{
    if (points.isEmpty()) {
        return {};
    }
    if (points.size() == 1) {
        return pointCircle(points.first());
    }

    // A random order gives expected linear time; the caller's list keeps its order.
    QList<QPointF> p = points;
    std::mt19937_64 generator { std::random_device {}() };
    std::shuffle(p.begin(), p.end(), generator);

    // Three nested passes stand for the boundary sets of one, two and three
    // points, so the depth stays fixed whatever the number of points.
    EnclosingCircle circle;
    for (qsizetype i = 0; i < p.size(); ++i) {
        if (circle.contains(p[i])) {
            continue;
        }
        circle = pointCircle(p[i]);
        for (qsizetype j = 0; j < i; ++j) {
            if (circle.contains(p[j])) {
                continue;
            }
            circle = circleOnDiameter(p[i], p[j]);
            for (qsizetype k = 0; k < j; ++k) {
                // All three lie on the circle sought. A circle on two of them,
                // even one holding the third, may leave out earlier points.
                if (!circle.contains(p[k])) {
                    circle = circleThrough(p[i], p[j], p[k]);
                }
            }
        }
    }
    return circle;
}

EnclosingCircle minEnclosingCircle(const QList<training::Shot>& shots, bool onlyHits)
{
    QList<QPointF> points;
    points.reserve(shots.size());
    for (const training::Shot& shot : shots) {
        if (!shot.isPlaceholder() && (!onlyHits || shot.score > 0)) {
            points.append(QPointF(shot.x, shot.y));
        }
    }
    return smallestEnclosingCircle(points);
}

} // namespace tarvex::training
