/*
 * Draws one summary sign per call, chosen by the icon value. Each case only strokes lines or a
 * circle and changes no painter setting, so stroke width and colour stay the caller's. An icon
 * without a case here draws nothing.
 */
#include "shell/ui/icon_kit_figures.h"

#include <QPainter>

namespace tarvex::shell
{

void paintFigureIcon(QPainter& p, KitIcon icon)
{
    switch (icon) {
    case KitIcon::trendingDown:
        // The rising trend's line mirrored top to bottom.
        p.drawPolyline(QPolygonF({ QPointF(3, 7), QPointF(9, 13), QPointF(13, 9), QPointF(21, 17) }));
        p.drawPolyline(QPolygonF({ QPointF(15.5, 17), QPointF(21, 17), QPointF(21, 11.5) }));
        break;
    case KitIcon::arrowUp:
        p.drawLine(QPointF(12, 20), QPointF(12, 4));
        // Both barbs run 6 units back from the tip at (12, 4), where the shaft ends too.
        p.drawPolyline(QPolygonF({ QPointF(6, 10), QPointF(12, 4), QPointF(18, 10) }));
        break;
    case KitIcon::arrowDown:
        p.drawLine(QPointF(12, 4), QPointF(12, 20));
        p.drawPolyline(QPolygonF({ QPointF(6, 14), QPointF(12, 20), QPointF(18, 14) }));
        break;
    case KitIcon::average:
        // A circle struck through, the mean's sign.
        p.drawEllipse(QPointF(12, 12), 6.5, 6.5);
        p.drawLine(QPointF(5, 19), QPointF(19, 5));
        break;
    case KitIcon::dash:
        p.drawLine(QPointF(6, 12), QPointF(18, 12));
        break;
    default:
        break;
    }
}

} // namespace tarvex::shell
