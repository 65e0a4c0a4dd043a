/*
 * Lays several sets of shots over one target face, each set in its own colour. All sets share one
 * scale and one disc radius, half the event's calibre in pixels, so they can be compared directly.
 */
#include "analysis/painters/shot_overlay_chart.h"

#include "analysis/painters/target_plane_scale.h"

#include <QPainter>

namespace tarvex::analysis
{

ShotOverlayChart::ShotOverlayChart(QList<OverlayShotSet> sets, training::EventType event, double zoom)
    : m_sets(std::move(sets))
    , m_event(event)
    , m_zoom(zoom)
{
}

void ShotOverlayChart::paint(QPainter& painter, QSizeF size) const
{
    if (m_sets.isEmpty()) {
        return;
    }
    const double s = pixelsPerMm(m_event, size.width(), m_zoom);
    const double radius = shotCalibreMm(m_event) / 2.0 * s;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Sets are painted in list order, so where discs overlap a later set lies over an earlier one.
    // The fill's opacity of 140 lets the lower discs show through.
    for (const OverlayShotSet& set : m_sets) {
        QColor fill = set.colour;
        fill.setAlpha(140);
        QColor outline = set.colour;
        outline.setAlpha(200);
        for (const QPointF& shot : set.shots) {
            const QPointF centre = targetPlanePoint(shot, size, s);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawEllipse(centre, radius, radius);
            // The stronger outline, at 200, keeps single shots distinguishable within a tight
            // group.
            painter.setPen(QPen(outline, 0.8));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(centre, radius, radius);
        }
    }
    painter.restore();
}

bool ShotOverlayChart::shouldRepaint(const ShotOverlayChart& previous) const
{
    return previous.m_event != m_event || previous.m_zoom != m_zoom || previous.m_sets != m_sets;
}

} // namespace tarvex::analysis
