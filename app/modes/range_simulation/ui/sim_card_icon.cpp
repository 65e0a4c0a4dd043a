#include "modes/range_simulation/ui/sim_card_icon.h"

#include "shell/ui/line_icon.h"
#include "shell/ui/shell_icon.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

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

void paintStar(QPainter& p)
{
    QPainterPath star;
    for (int point = 0; point < 10; ++point) {
        const double radius = point % 2 == 0 ? 9.5 : 4.0;
        const double angle = -std::numbers::pi / 2 + point * std::numbers::pi / 5;
        const QPointF at(12 + radius * std::cos(angle), 12.5 + radius * std::sin(angle));
        point == 0 ? star.moveTo(at) : star.lineTo(at);
    }
    star.closeSubpath();
    p.setBrush(p.pen().color());
    p.drawPath(star);
}

void paintPlus(QPainter& p, const QPointF& centre, double half)
{
    p.drawLine(centre - QPointF(half, 0), centre + QPointF(half, 0));
    p.drawLine(centre - QPointF(0, half), centre + QPointF(0, half));
}

void paintPersonAdd(QPainter& p)
{
    p.drawEllipse(QPointF(9, 8), 3.5, 3.5);
    p.drawArc(QRectF(2.5, 14, 13, 10), 0, 180 * 16);
    paintPlus(p, QPointF(19, 10), 3);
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
    case SimCardIcon::star:
        shell::paintLineIcon(painter, box, colour, {}, paintStar);
        break;
    case SimCardIcon::person:
        shell::paintShellIcon(painter, shell::ShellIcon::person, box, colour);
        break;
    case SimCardIcon::personAdd:
        shell::paintLineIcon(painter, box, colour, {}, paintPersonAdd);
        break;
    case SimCardIcon::add:
        shell::paintLineIcon(painter, box, colour, {}, [](QPainter& p) { paintPlus(p, QPointF(12, 12), 7); });
        break;
    }
    return pixmap;
}

QIcon simButtonIcon(SimCardIcon icon, const QColor& colour, int size)
{
    return QIcon(simCardIcon(icon, colour, size));
}

} // namespace tarvex::simulation
