#include "target/ui/faces/spread_rings_painter.h"

#include "target/ui/faces/face_drawing.h"
#include "target/ui/faces/spread_backdrop_painter.h"

#include <QPainter>

namespace tarvex::target
{

SpreadRingsPainter::SpreadRingsPainter(training::EventType event, QList<training::Shot> groupShots,
    std::optional<double> thresholdMm, double zoom)
    : m_event(event)
    , m_groupShots(std::move(groupShots))
    , m_threshold(thresholdMm)
    , m_zoom(zoom)
    , m_circle(training::minEnclosingCircle(m_groupShots, false))
{
}

void SpreadRingsPainter::paint(QPainter& painter, QSizeF size) const
{
    if (!m_threshold || m_groupShots.isEmpty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = spreadScale(m_event, size.width(), m_zoom);
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    face_drawing::drawGroupTarget(painter, centre, s, m_circle, *m_threshold, m_groupShots.size() >= 2);
    painter.restore();
}

bool SpreadRingsPainter::differsFrom(const TargetPainter& previous) const
{
    const auto* other = dynamic_cast<const SpreadRingsPainter*>(&previous);
    return !other || other->m_event != m_event || other->m_threshold != m_threshold
        || other->m_groupShots != m_groupShots || other->m_zoom != m_zoom;
}

} // namespace tarvex::target
