#include "shell/ui/icon_kit_gear.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace tarvex::shell
{

namespace
{

constexpr int kTeeth = 8;
constexpr double kTipRadius = 9.5;
constexpr double kRootRadius = 6.8;
constexpr double kHoleRadius = 2.8;
// Half a tooth's width, in degrees, at its root and at its tip: the flanks lean in, as cut teeth do.
constexpr double kRootHalf = 12.0;
constexpr double kTipHalf = 8.0;

QPointF onCircle(double radius, double degrees)
{
    const double a = degrees * std::numbers::pi / 180.0;
    return { 12.0 + radius * std::cos(a), 12.0 + radius * std::sin(a) };
}

} // namespace

void paintGearIcon(QPainter& p)
{
    // One outline round the teeth and the rim between them, so the pen draws no seam at a root.
    QPainterPath wheel;
    const double pitch = 360.0 / kTeeth;
    const QRectF root(12.0 - kRootRadius, 12.0 - kRootRadius, 2 * kRootRadius, 2 * kRootRadius);
    for (int tooth = 0; tooth < kTeeth; ++tooth) {
        const double centre = -90.0 + tooth * pitch;
        const QPointF start = onCircle(kRootRadius, centre - kRootHalf);
        if (tooth == 0) {
            wheel.moveTo(start);
        } else {
            wheel.lineTo(start);
        }
        wheel.lineTo(onCircle(kTipRadius, centre - kTipHalf));
        wheel.lineTo(onCircle(kTipRadius, centre + kTipHalf));
        wheel.lineTo(onCircle(kRootRadius, centre + kRootHalf));
        // Qt's arcs turn counter-clockwise with the y axis up: the rim runs on to the next tooth.
        wheel.arcTo(root, -(centre + kRootHalf), -(pitch - 2 * kRootHalf));
    }
    wheel.closeSubpath();
    p.drawPath(wheel);
    p.drawEllipse(QPointF(12.0, 12.0), kHoleRadius, kHoleRadius);
}

} // namespace tarvex::shell
