#include "shell/ui/home_icon.h"

#include "shell/ui/line_icon.h"
#include "shell/ui/shell_icon.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>
#include <optional>

namespace tarvex::shell
{

namespace
{

std::optional<ShellIcon> sharedIcon(HomeIcon icon)
{
    switch (icon) {
    case HomeIcon::target:
        return ShellIcon::targetCross;
    case HomeIcon::trophy:
        return ShellIcon::trophy;
    case HomeIcon::schoolCap:
        return ShellIcon::schoolCap;
    case HomeIcon::person:
        return ShellIcon::person;
    case HomeIcon::group:
        return ShellIcon::groups;
    default:
        return std::nullopt;
    }
}

QPainterPath star(QPointF centre, double outer, double inner)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? outer : inner;
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        if (i == 0) {
            path.moveTo(point);
        } else {
            path.lineTo(point);
        }
    }
    path.closeSubpath();
    return path;
}

// Shapes are laid out on a 24 x 24 grid and scaled into the box.
void paintHomeIcon(QPainter& p, HomeIcon icon)
{
    switch (icon) {
    case HomeIcon::medal:
        p.drawLine(QPointF(8, 2), QPointF(11, 10));
        p.drawLine(QPointF(16, 2), QPointF(13, 10));
        p.drawEllipse(QPointF(12, 15), 6, 6);
        p.drawPath(star(QPointF(12, 15), 3, 1.3));
        break;
    case HomeIcon::stars:
        p.drawPath(star(QPointF(9, 13), 7, 3));
        p.drawPath(star(QPointF(19, 6), 3.5, 1.5));
        break;
    case HomeIcon::chart:
        p.drawLine(QPointF(3, 21), QPointF(21, 21));
        p.drawRect(QRectF(5, 13, 3, 8));
        p.drawRect(QRectF(10.5, 8, 3, 13));
        p.drawRect(QRectF(16, 4, 3, 17));
        break;
    case HomeIcon::book:
        p.drawRoundedRect(QRectF(5, 3, 14, 18), 1.5, 1.5);
        p.drawLine(QPointF(8, 3), QPointF(8, 21));
        p.drawLine(QPointF(11, 8), QPointF(16, 8));
        p.drawLine(QPointF(11, 11), QPointF(16, 11));
        break;
    case HomeIcon::history:
        p.drawArc(QRectF(3, 3, 18, 18), 200 * 16, -300 * 16);
        p.drawLine(QPointF(3.5, 9), QPointF(3.5, 14));
        p.drawLine(QPointF(3.5, 14), QPointF(8, 13));
        p.drawLine(QPointF(12, 7), QPointF(12, 12));
        p.drawLine(QPointF(12, 12), QPointF(15.5, 14));
        break;
    case HomeIcon::play: {
        QPainterPath triangle;
        triangle.moveTo(7, 4);
        triangle.lineTo(19, 12);
        triangle.lineTo(7, 20);
        triangle.closeSubpath();
        p.drawPath(triangle);
        break;
    }
    case HomeIcon::personAdd:
        p.drawEllipse(QPointF(10, 8), 4, 4);
        p.drawArc(QRectF(2, 14, 16, 14), 0, 180 * 16);
        p.drawLine(QPointF(20, 6), QPointF(20, 12));
        p.drawLine(QPointF(17, 9), QPointF(23, 9));
        break;
    case HomeIcon::arrowDown:
        p.drawLine(QPointF(6, 9), QPointF(12, 15));
        p.drawLine(QPointF(18, 9), QPointF(12, 15));
        break;
    case HomeIcon::info:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(12, 11), QPointF(12, 17));
        p.drawPoint(QPointF(12, 7.5));
        break;
    case HomeIcon::globe:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawEllipse(QPointF(12, 12), 4, 9);
        p.drawLine(QPointF(3, 12), QPointF(21, 12));
        break;
    case HomeIcon::envelope:
        p.drawRoundedRect(QRectF(3, 6, 18, 12), 1.5, 1.5);
        p.drawLine(QPointF(3, 7), QPointF(12, 13));
        p.drawLine(QPointF(21, 7), QPointF(12, 13));
        break;
    case HomeIcon::telephone: {
        QPainterPath handset;
        handset.moveTo(6, 3);
        handset.lineTo(9, 3);
        handset.lineTo(10.5, 8);
        handset.lineTo(8.5, 10);
        handset.cubicTo(10, 13, 11, 14, 14, 15.5);
        handset.lineTo(16, 13.5);
        handset.lineTo(21, 15);
        handset.lineTo(21, 18);
        handset.cubicTo(21, 20, 19, 21, 17, 21);
        handset.cubicTo(10, 20, 4, 14, 3, 7);
        handset.cubicTo(3, 5, 4, 3, 6, 3);
        p.drawPath(handset);
        break;
    }
    case HomeIcon::openExternal:
        p.drawLine(QPointF(13, 4), QPointF(20, 4));
        p.drawLine(QPointF(20, 4), QPointF(20, 11));
        p.drawLine(QPointF(20, 4), QPointF(11, 13));
        p.drawPolyline(
            QPolygonF({ QPointF(10, 5), QPointF(4, 5), QPointF(4, 20), QPointF(19, 20), QPointF(19, 14) }));
        break;
    default:
        break;
    }
}

} // namespace

void paintHomeIcon(QPainter& painter, HomeIcon icon, const QRectF& box, const QColor& colour)
{
    if (const auto shared = sharedIcon(icon)) {
        paintShellIcon(painter, *shared, box, colour);
        return;
    }
    paintLineIcon(painter, box, colour, {}, [icon](QPainter& p) { paintHomeIcon(p, icon); });
}

QIcon homeIcon(HomeIcon icon, const QColor& colour, int size)
{
    return lineIcon(size, [&](QPainter& p, const QRectF& box) { paintHomeIcon(p, icon, box, colour); });
}

} // namespace tarvex::shell
