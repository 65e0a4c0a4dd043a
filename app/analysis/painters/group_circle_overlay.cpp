/*
 * Turns groups of shots into circles and paints them over a target face. shotGroupCircle works in
 * millimetres; the conversion to pixels waits until paint, where one scale from event, box width
 * and zoom serves centres and radii alike. The same circles can therefore be drawn at another size
 * without being computed again.
 */
#include "analysis/painters/group_circle_overlay.h"

#include "training/enclosing_circle.h"
#include "analysis/painters/target_plane_scale.h"

#include <QPainter>

namespace tarvex::analysis
{

GroupCircle shotGroupCircle(const QList<QPointF>& points, const QColor& colour)
{
    const training::EnclosingCircle circle = training::smallestEnclosingCircle(points);
    return { circle.centreX, circle.centreY, circle.radius, colour };
}

GroupCircleOverlay::GroupCircleOverlay(QList<GroupCircle> circles, training::EventType event, double zoom)
    : m_circles(std::move(circles))
    , m_event(event)
    , m_zoom(zoom)
{
}

void GroupCircleOverlay::paint(QPainter& painter, QSizeF size) const
{
    if (m_circles.isEmpty()) {
        return;
    }
    const double s = pixelsPerMm(m_event, size.width(), m_zoom);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor cross(Qt::white);
    cross.setAlpha(220);
    for (const GroupCircle& circle : m_circles) {
        const QPointF c = targetPlanePoint(QPointF(circle.centreX, circle.centreY), size, s);
        const double r = circle.radius * s;
        // A group of a single shot has radius 0 and shows only its cross.
        if (r > 0) {
            QColor fill = circle.colour;
            fill.setAlpha(20);
            QColor outline = circle.colour;
            outline.setAlpha(179);
            // Fill and outline are separate passes, each with its own opacity: a faint 20 of 255
            // inside, 179 for the line.
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawEllipse(c, r, r);
            painter.setPen(QPen(outline, 2.0));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(c, r, r);
        }
        // The cross comes after its circle and reaches 4 pixels each way at every zoom.
        painter.setPen(QPen(cross, 1.5));
        painter.drawLine(c - QPointF(4, 0), c + QPointF(4, 0));
        painter.drawLine(c - QPointF(0, 4), c + QPointF(0, 4));
    }
    painter.restore();
}

bool GroupCircleOverlay::shouldRepaint(const GroupCircleOverlay& previous) const
{
    return previous.m_event != m_event || previous.m_zoom != m_zoom || previous.m_circles != m_circles;
}

} // namespace tarvex::analysis
