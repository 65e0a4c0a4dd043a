#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace tarvex::target
{

// The blue corner triangle that marks a sighting view: the box's top-left,
// top-right and bottom-right corners.
void paintSightingCornerBadge(QPainter& painter, const QRectF& box);

inline const QColor kSightingBlue { 0x3B, 0x82, 0xF6 };

} // namespace tarvex::target
