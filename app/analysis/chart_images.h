#pragma once

#include "analysis/session_analysis.h"

#include <QByteArray>
#include <QSizeF>

#include <functional>
#include <optional>

class QPainter;

namespace tarvex::analysis
{

// A chart painted off screen into a PNG of width × height pixels, one pixel per logical unit; none
// when nothing could be encoded.
std::optional<QByteArray> renderChartImage(
    const std::function<void(QPainter&, QSizeF)>& paint, double height, double width);
// 400 × 400; none when the distribution holds no hit.
std::optional<QByteArray> clockChartImage(const ClockDistribution& distribution);
// 800 × 300 of the competition sessions' mean radii; none with fewer than two.
std::optional<QByteArray> groupSizeTrendImage(const QList<SessionAnalysis>& analyses);

} // namespace tarvex::analysis
