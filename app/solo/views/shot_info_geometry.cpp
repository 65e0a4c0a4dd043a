/*
 * Computes the panel's size and its permitted positions from the window size alone. The
 * constructor derives the measures once, and the position methods only read them, so a resized
 * window needs a new object.
 */
#include "solo/views/shot_info_geometry.h"

#include "shell/responsive_metrics.h"

#include <algorithm>

namespace tarvex::solo
{

namespace
{

// std::clamp is undefined for an empty range; the window then wins over the margin.
double clampBetween(double value, double low, double high)
{
    // With low 40 and high 10, every value gives 10.
    return std::max(std::min(value, high), std::min(low, high));
}

} // namespace

// Members initialise in declaration order, so compact must stay declared before width, which reads
// it.
ShotInfoGeometry::ShotInfoGeometry(QSizeF windowSize)
    : window(windowSize)
    , compact(std::min(windowSize.width(), windowSize.height()) < 600.0)
    , width(compact ? std::clamp(0.12 * windowSize.width(), 75.0, 120.0)
                    : std::clamp(0.14 * windowSize.width(), 90.0, 160.0))
    , dragWidth(std::clamp(0.14 * windowSize.width(), 90.0, 160.0))
    , height(std::clamp(0.12 * windowSize.height(), 80.0, 140.0))
    , inset(shell::ResponsiveMetrics::of(windowSize).headlineSize())
{
}

QPointF ShotInfoGeometry::defaultPosition() const
{
    const double x = window.width() - inset - width;
    const double y = compact ? 0.35 * window.height() : window.height() - inset - height;
    return { x, y };
}

QPointF ShotInfoGeometry::clamped(QPointF position) const
{
    return { clampBetween(position.x(), 0.0, std::max(0.0, window.width() - width)),
        clampBetween(position.y(), inset, std::max(0.0, window.height() - height)) };
}

QPointF ShotInfoGeometry::dragged(QPointF position, QPointF delta) const
{
    // In a window 1280 wide dragWidth is capped at 160, so x runs from -96 to 1216.
    return { clampBetween(position.x() + delta.x(), -0.6 * dragWidth, window.width() - 0.4 * dragWidth),
        clampBetween(position.y() + delta.y(), inset, window.height() - 0.4 * height) };
}

} // namespace tarvex::solo
