#include "modes/range_simulation/ui/sim_card_icon.h"

#include "shell/ui/line_icon.h"
#include "shell/ui/shell_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace tarvex::simulation
{

namespace
{

QPainterPath cupPath()
{
    QPainterPath cup;
    cup.moveTo(7, 3);
    cup.lineTo(17, 3);
    cup.lineTo(17, 9);
    cup.cubicTo(17, 13, 14.5, 15, 12, 15);
    cup.cubicTo(9.5, 15, 7, 13, 7, 9);
    cup.closeSubpath();
    return cup;
}

void paintAccessibility(QPainter& p)
{
    p.drawEllipse(QPointF(12, 4), 1.8, 1.8);
    p.drawLine(QPointF(6, 8), QPointF(18, 8));
    p.drawLine(QPointF(12, 8), QPointF(12, 13));
    p.drawLine(QPointF(12, 13), QPointF(9, 20));
    p.drawLine(QPointF(12, 13), QPointF(15, 20));
}

} // namespace

QPixmap simCardIcon(SimCardIcon icon, const QColor& colour, int size)
{
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, size, size);
    switch (icon) {
    case SimCardIcon::trophyOutline:
        shell::paintShellIcon(painter, shell::ShellIcon::trophy, box, colour);
        break;
    case SimCardIcon::trophy:
        // The medal final's cup is solid, the qualification's only outlined.
        shell::paintLineIcon(painter, box, colour, {}, [colour](QPainter& p) {
            p.setBrush(colour);
            p.drawPath(cupPath());
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(3, 4, 5, 6), 90 * 16, 180 * 16);
            p.drawArc(QRectF(16, 4, 5, 6), 270 * 16, 180 * 16);
            p.drawLine(QPointF(12, 15), QPointF(12, 19));
            p.drawLine(QPointF(8, 21), QPointF(16, 21));
        });
        break;
    case SimCardIcon::accessibility:
        shell::paintLineIcon(painter, box, colour, {}, paintAccessibility);
        break;
    }
    return pixmap;
}

} // namespace tarvex::simulation
