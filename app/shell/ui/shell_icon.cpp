#include "shell/ui/shell_icon.h"

#include "shell/ui/line_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace tarvex::shell
{

namespace
{

// Shapes are laid out on a 24 x 24 grid and scaled into the box.
void paintShellIcon(QPainter& p, ShellIcon icon)
{
    switch (icon) {
    case ShellIcon::targetCross:
        p.drawEllipse(QPointF(12, 12), 8, 8);
        p.drawEllipse(QPointF(12, 12), 3.5, 3.5);
        p.drawLine(QPointF(12, 1), QPointF(12, 6));
        p.drawLine(QPointF(12, 18), QPointF(12, 23));
        p.drawLine(QPointF(1, 12), QPointF(6, 12));
        p.drawLine(QPointF(18, 12), QPointF(23, 12));
        break;
    case ShellIcon::remoteControl:
        p.drawRoundedRect(QRectF(7, 2, 10, 20), 2.5, 2.5);
        p.drawEllipse(QPointF(12, 7), 2, 2);
        p.drawLine(QPointF(10, 12), QPointF(14, 12));
        p.drawLine(QPointF(10, 15), QPointF(14, 15));
        p.drawLine(QPointF(10, 18), QPointF(14, 18));
        break;
    case ShellIcon::tv:
        p.drawRoundedRect(QRectF(2, 4, 20, 13), 2, 2);
        p.drawLine(QPointF(8, 21), QPointF(16, 21));
        break;
    case ShellIcon::liveTv:
        p.drawRoundedRect(QRectF(2, 7, 20, 14), 2, 2);
        p.drawLine(QPointF(8, 2), QPointF(12, 7));
        p.drawLine(QPointF(16, 2), QPointF(12, 7));
        {
            QPainterPath play;
            play.moveTo(10, 11);
            play.lineTo(15, 14);
            play.lineTo(10, 17);
            play.closeSubpath();
            p.drawPath(play);
        }
        break;
    case ShellIcon::trophy: {
        QPainterPath cup;
        cup.moveTo(7, 3);
        cup.lineTo(17, 3);
        cup.lineTo(17, 9);
        cup.cubicTo(17, 13, 14.5, 15, 12, 15);
        cup.cubicTo(9.5, 15, 7, 13, 7, 9);
        cup.closeSubpath();
        p.drawPath(cup);
        p.drawArc(QRectF(3, 4, 5, 6), 90 * 16, 180 * 16);
        p.drawArc(QRectF(16, 4, 5, 6), 270 * 16, 180 * 16);
        p.drawLine(QPointF(12, 15), QPointF(12, 19));
        p.drawLine(QPointF(8, 21), QPointF(16, 21));
        break;
    }
    case ShellIcon::groups:
        p.drawEllipse(QPointF(12, 8), 3, 3);
        p.drawArc(QRectF(6, 13, 12, 10), 0, 180 * 16);
        p.drawEllipse(QPointF(5, 10), 2, 2);
        p.drawEllipse(QPointF(19, 10), 2, 2);
        p.drawArc(QRectF(1, 14, 7, 7), 30 * 16, 150 * 16);
        p.drawArc(QRectF(16, 14, 7, 7), 0, 150 * 16);
        break;
    case ShellIcon::dumbbell:
        p.drawLine(QPointF(6, 12), QPointF(18, 12));
        p.drawRoundedRect(QRectF(3, 7, 3, 10), 1, 1);
        p.drawRoundedRect(QRectF(18, 7, 3, 10), 1, 1);
        p.drawLine(QPointF(1.5, 10), QPointF(1.5, 14));
        p.drawLine(QPointF(22.5, 10), QPointF(22.5, 14));
        break;
    case ShellIcon::schoolCap: {
        QPainterPath board;
        board.moveTo(12, 4);
        board.lineTo(23, 9);
        board.lineTo(12, 14);
        board.lineTo(1, 9);
        board.closeSubpath();
        p.drawPath(board);
        p.drawArc(QRectF(6, 8, 12, 10), 180 * 16, 180 * 16);
        p.drawLine(QPointF(21, 10), QPointF(21, 16));
        break;
    }
    case ShellIcon::house: {
        QPainterPath roof;
        roof.moveTo(3, 11);
        roof.lineTo(12, 3);
        roof.lineTo(21, 11);
        p.drawPath(roof);
        p.drawRect(QRectF(6, 10, 12, 11));
        p.drawRect(QRectF(10.5, 15, 3, 6));
        break;
    }
    case ShellIcon::arrowBack:
        p.drawLine(QPointF(20, 12), QPointF(5, 12));
        p.drawLine(QPointF(11, 6), QPointF(5, 12));
        p.drawLine(QPointF(11, 18), QPointF(5, 12));
        break;
    case ShellIcon::person:
        p.drawEllipse(QPointF(12, 8), 4, 4);
        p.drawArc(QRectF(4, 14, 16, 14), 0, 180 * 16);
        break;
    }
}

} // namespace

void paintShellIcon(QPainter& painter, ShellIcon icon, const QRectF& box, const QColor& colour)
{
    paintLineIcon(painter, box, colour, {}, [icon](QPainter& p) { paintShellIcon(p, icon); });
}

QIcon shellIcon(ShellIcon icon, const QColor& colour, int size)
{
    return lineIcon(size, [&](QPainter& p, const QRectF& box) { paintShellIcon(p, icon, box, colour); });
}

} // namespace tarvex::shell
