#include "shell/ui/icon_kit_sharing.h"

#include <QPainter>
#include <QPainterPath>

namespace tarvex::shell
{

void paintSharingIcon(QPainter& p, KitIcon icon)
{
    switch (icon) {
    case KitIcon::printer:
        // The sheet going in at the top, the body with its light, the printed sheet out below.
        p.drawRect(QRectF(7, 3, 10, 5));
        p.drawRoundedRect(QRectF(3, 8, 18, 9), 2, 2);
        p.drawRect(QRectF(7, 14, 10, 7));
        p.drawEllipse(QPointF(17.5, 11), 0.6, 0.6);
        break;
    case KitIcon::cloud: {
        QPainterPath puffs;
        // The puffs make one outline: where they overlap is inside, not a hole.
        puffs.setFillRule(Qt::WindingFill);
        puffs.addEllipse(QPointF(8.5, 14.5), 4.5, 4.5);
        puffs.addEllipse(QPointF(13.5, 10.5), 6, 6);
        puffs.addEllipse(QPointF(18, 15), 4, 4);
        puffs.addRect(QRectF(8.5, 14.5, 9.5, 4.5));
        p.drawPath(puffs.simplified());
        break;
    }
    case KitIcon::qrCode:
        // Three finder squares with their eyes, and a scatter of modules in the fourth corner.
        for (const QPointF& corner : { QPointF(3, 3), QPointF(14, 3), QPointF(3, 14) }) {
            p.drawRect(QRectF(corner, QSizeF(7, 7)));
            p.fillRect(QRectF(corner + QPointF(2.5, 2.5), QSizeF(2, 2)), p.pen().color());
        }
        for (const QPointF& module :
            { QPointF(14, 14), QPointF(18, 14), QPointF(16, 17), QPointF(14, 19), QPointF(19, 19) }) {
            p.fillRect(QRectF(module, QSizeF(2.5, 2.5)), p.pen().color());
        }
        break;
    case KitIcon::copy:
        p.drawRoundedRect(QRectF(8, 7, 12, 14), 1.5, 1.5);
        p.drawPolyline(QPolygonF({ QPointF(5, 17), QPointF(5, 3), QPointF(16, 3) }));
        break;
    default:
        break;
    }
}

} // namespace tarvex::shell
