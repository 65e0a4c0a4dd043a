/*
 * Fills the half of the box above its diagonal from top-left to bottom-right in blue, with the
 * painter's state saved and restored around the antialiasing change.
 */
#include "target/ui/sighting_corner_badge.h"

#include <QPainter>
#include <QPainterPath>

namespace tarvex::target
{

void paintSightingCornerBadge(QPainter& painter, const QRectF& box)
{
    QPainterPath triangle;
    triangle.moveTo(box.topLeft());
    triangle.lineTo(box.topRight());
    triangle.lineTo(box.bottomRight());
    triangle.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(triangle, kSightingBlue);
    painter.restore();
}

} // namespace tarvex::target
