/*
 * Shows where shots cluster by drawing each as a translucent disc whose opacity follows its number
 * of close neighbours. densityAlphas does the counting once, at construction, and paint reads the
 * result by index, so the opacities must stay in the order of the shots.
 */
#include "analysis/painters/shot_heatmap.h"

#include "analysis/painters/target_plane_scale.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarvex::analysis
{

namespace
{

constexpr double kNeighbourMm = 8.0;
const QColor kHeatRed(0xF4, 0x43, 0x36);

QList<int> densityAlphas(const QList<QPointF>& shots)
{
    // Every pair is compared: the screens pass the hits of the listed sessions, a few hundred at most.
    QList<int> density(shots.size(), 0);
    for (qsizetype i = 0; i < shots.size(); ++i) {
        // Starting at i + 1 visits each pair once and credits both shots; a shot is not its own
        // neighbour. Shots at 0, 5 and 12 mm on a line get densities 1, 2 and 1.
        for (qsizetype j = i + 1; j < shots.size(); ++j) {
            const QPointF d = shots[i] - shots[j];
            if (std::hypot(d.x(), d.y()) <= kNeighbourMm) {
                ++density[i];
                ++density[j];
            }
        }
    }
    // Starting at 1 avoids a division by zero when no shot has a neighbour; all then get the
    // minimum, 38.
    int maxDensity = 1;
    for (int value : std::as_const(density)) {
        maxDensity = std::max(maxDensity, value);
    }
    QList<int> result;
    result.reserve(density.size());
    for (int value : std::as_const(density)) {
        // Opacity is relative to the densest shot in this list, which gets 204. Densities 1, 2 and
        // 1 become 121, 204 and 121.
        const auto alpha = static_cast<int>(std::lround(double(value) / maxDensity * 166.0 + 38.0));
        result.append(std::clamp(alpha, 38, 204));
    }
    return result;
}

} // namespace

// m_alphas is computed from the member, not the moved-from parameter, so m_shots must stay
// declared before it.
ShotHeatmap::ShotHeatmap(QList<QPointF> shots, training::EventType event, double zoom)
    : m_shots(std::move(shots))
    , m_event(event)
    , m_zoom(zoom)
    , m_alphas(densityAlphas(m_shots))
{
}

void ShotHeatmap::paint(QPainter& painter, QSizeF size) const
{
    if (m_shots.isEmpty()) {
        return;
    }
    const double s = pixelsPerMm(m_event, size.width(), m_zoom);
    const double radius = shotCalibreMm(m_event) / 2.0 * s;
    const QList<int>& opacity = m_alphas;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (qsizetype i = 0; i < m_shots.size(); ++i) {
        QColor colour = kHeatRed;
        colour.setAlpha(opacity[i]);
        painter.setBrush(colour);
        painter.drawEllipse(targetPlanePoint(m_shots[i], size, s), radius, radius);
    }
    painter.restore();
}

bool ShotHeatmap::shouldRepaint(const ShotHeatmap& previous) const
{
    // The opacities need no comparison, as they follow from the shots alone.
    return previous.m_event != m_event || previous.m_zoom != m_zoom || previous.m_shots != m_shots;
}

} // namespace tarvex::analysis
