#include "shell/ui/icon_kit_choosers.h"

#include <QPainter>
#include <QPainterPath>

namespace tarvex::shell
{

namespace
{

// A figure's head, its body from the neck to the hips, and its two arms and two legs, each from
// its joint through one bend.
struct Figure {
    QPointF head;
    QPointF neck;
    QPointF hips;
    QPointF arms[2][2];
    QPointF legs[2][2];
};

void paintFigure(QPainter& p, const Figure& figure)
{
    p.drawEllipse(figure.head, 2, 2);
    p.drawLine(figure.neck, figure.hips);
    for (const auto& arm : figure.arms) {
        p.drawPolyline(QPolygonF({ figure.neck, arm[0], arm[1] }));
    }
    for (const auto& leg : figure.legs) {
        p.drawPolyline(QPolygonF({ figure.hips, leg[0], leg[1] }));
    }
}

} // namespace

void paintChooserIcon(QPainter& p, KitIcon icon)
{
    switch (icon) {
    case KitIcon::flag: {
        p.drawLine(QPointF(6, 3), QPointF(6, 21));
        QPainterPath cloth;
        cloth.moveTo(6, 4);
        cloth.lineTo(18, 4);
        cloth.lineTo(15, 8.5);
        cloth.lineTo(18, 13);
        cloth.lineTo(6, 13);
        p.drawPath(cloth);
        break;
    }
    case KitIcon::map:
        // Three panels folded in a zigzag.
        p.drawPolygon(QPolygonF({ QPointF(3, 6), QPointF(9, 4), QPointF(15, 6), QPointF(21, 4),
            QPointF(21, 18), QPointF(15, 20), QPointF(9, 18), QPointF(3, 20) }));
        p.drawLine(QPointF(9, 4), QPointF(9, 18));
        p.drawLine(QPointF(15, 6), QPointF(15, 20));
        break;
    case KitIcon::walking:
        // Upright, short steps, arms low.
        paintFigure(p,
            { QPointF(12.5, 4), QPointF(12, 8), QPointF(11.5, 14),
                { { QPointF(9.5, 11), QPointF(9, 14) }, { QPointF(14.5, 10.5), QPointF(15.5, 13.5) } },
                { { QPointF(10, 17.5), QPointF(8.5, 21) }, { QPointF(13, 17.5), QPointF(14.5, 21) } } });
        break;
    case KitIcon::running:
        // Leaning forward, a long stride, arms swung.
        paintFigure(p,
            { QPointF(16, 3.5), QPointF(14.5, 7.5), QPointF(11, 13),
                { { QPointF(11, 8), QPointF(8, 10) }, { QPointF(17.5, 10), QPointF(20, 8.5) } },
                { { QPointF(7, 15), QPointF(3.5, 14) }, { QPointF(14, 16.5), QPointF(13, 21) } } });
        break;
    case KitIcon::shuffle:
        // One path crossing under the other, both ending in arrowheads on the right.
        p.drawLine(QPointF(4, 18), QPointF(18, 6));
        p.drawPolyline(QPolygonF({ QPointF(14, 6), QPointF(18, 6), QPointF(18, 10) }));
        p.drawLine(QPointF(4, 6), QPointF(9.5, 11));
        p.drawLine(QPointF(13, 14), QPointF(18, 18));
        p.drawPolyline(QPolygonF({ QPointF(14, 18), QPointF(18, 18), QPointF(18, 14) }));
        break;
    case KitIcon::ball:
        // A ball with its middle patch and the seams running out of it.
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawPolygon(QPolygonF({ QPointF(12, 8.5), QPointF(15.3, 10.9), QPointF(14, 14.8), QPointF(10, 14.8),
            QPointF(8.7, 10.9) }));
        p.drawLine(QPointF(12, 8.5), QPointF(12, 3));
        p.drawLine(QPointF(15.3, 10.9), QPointF(20.5, 9.3));
        p.drawLine(QPointF(14, 14.8), QPointF(17.3, 19.3));
        p.drawLine(QPointF(10, 14.8), QPointF(6.7, 19.3));
        p.drawLine(QPointF(8.7, 10.9), QPointF(3.5, 9.3));
        break;
    default:
        break;
    }
}

} // namespace tarvex::shell
