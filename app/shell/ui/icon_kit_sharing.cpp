#include "shell/ui/icon_kit_sharing.h"

#include <QPainter>
#include <QPainterPath>

namespace tarvex::shell
{

namespace
{

QPainterPath cloudOutline()
{
    QPainterPath puffs;
    // The puffs make one outline: where they overlap is inside, not a hole.
    puffs.setFillRule(Qt::WindingFill);
    puffs.addEllipse(QPointF(8.5, 14.5), 4.5, 4.5);
    puffs.addEllipse(QPointF(13.5, 10.5), 6, 6);
    puffs.addEllipse(QPointF(18, 15), 4, 4);
    puffs.addRect(QRectF(8.5, 14.5, 9.5, 4.5));
    return puffs.simplified();
}

} // namespace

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
    case KitIcon::cloud:
        p.drawPath(cloudOutline());
        break;
    case KitIcon::cloudUpload:
        // The arrow rises from below the cloud into its middle.
        p.drawPath(cloudOutline());
        p.drawLine(QPointF(13, 22), QPointF(13, 11));
        p.drawPolyline(QPolygonF({ QPointF(10, 14), QPointF(13, 11), QPointF(16, 14) }));
        break;
    case KitIcon::picture:
        p.drawRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
        p.drawEllipse(QPointF(8.5, 9.5), 1.5, 1.5);
        p.drawPolyline(QPolygonF({ QPointF(3.5, 17), QPointF(9, 12.5), QPointF(12.5, 15.5),
            QPointF(15.5, 12.5), QPointF(20.5, 17) }));
        break;
    case KitIcon::camera:
        // The body with its viewfinder hump, the lens and the flash.
        p.drawPolyline(QPolygonF({ QPointF(8, 7), QPointF(9.5, 4.5), QPointF(14.5, 4.5), QPointF(16, 7) }));
        p.drawRoundedRect(QRectF(3, 7, 18, 13), 2, 2);
        p.drawEllipse(QPointF(12, 13.5), 3.5, 3.5);
        p.drawEllipse(QPointF(17.8, 9.8), 0.5, 0.5);
        break;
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
