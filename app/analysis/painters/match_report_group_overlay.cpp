/*
 * Marks the mean point of impact of a report's shots with a red dot and rings it in green at their
 * mean radius. The statistics are computed in the constructor, so paint only converts them from
 * millimetres to pixels.
 */
#include "analysis/painters/match_report_group_overlay.h"

#include "analysis/painters/target_plane_scale.h"

#include <QPainter>

#include <algorithm>

namespace tarvex::analysis
{

// The initialisers run in the order the members are declared. m_hasHit must stay declared after
// m_stats, because it reads the shots from there; the parameter has been moved from by then.
MatchReportGroupOverlay::MatchReportGroupOverlay(
    QList<training::Shot> shots, double zoom, training::TargetType targetType)
    : m_zoom(zoom)
    , m_targetType(targetType)
    , m_stats(std::move(shots))
    , m_hasHit(std::any_of(
          m_stats.shots.cbegin(), m_stats.shots.cend(), [](const training::Shot& shot) { return shot.score > 0; }))
{
}

void MatchReportGroupOverlay::paint(QPainter& painter, QSizeF size) const
{
    if (!m_hasHit) {
        return;
    }
    const double s = pixelsPerMmForTarget(m_targetType, size.width(), m_zoom);
    const QPointF p = targetPlanePoint(QPointF(m_stats.mpiX, m_stats.mpiY), size, s);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xF4, 0x43, 0x36, 220));
    painter.drawEllipse(p, 1.2, 1.2);
    // The ring grows with the scale, 6 mm at 3 pixels per millimetre giving 18 pixels, while the
    // dot stays at 1.2.
    const double r = m_stats.meanRadiusMm * s;
    painter.setPen(QPen(QColor(0x4C, 0xAF, 0x50, 140), 0.4));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(p, r, r);
    painter.restore();
}

bool MatchReportGroupOverlay::shouldRepaint(const MatchReportGroupOverlay& previous) const
{
    // Shot positions reach the drawing only through the mean point and mean radius, so comparing
    // these and the number of shots stands in for comparing every shot.
    return previous.m_zoom != m_zoom || previous.m_targetType != m_targetType
        || previous.m_stats.shots.size() != m_stats.shots.size() || previous.m_stats.mpiX != m_stats.mpiX
        || previous.m_stats.mpiY != m_stats.mpiY || previous.m_stats.meanRadiusMm != m_stats.meanRadiusMm;
}

} // namespace tarvex::analysis
