/*
 * Draws line icons from shapes given in 24-unit coordinates and turns a drawing into a QIcon.
 * paintLineIcon() maps the grid onto the box and sets the pen before it calls the shape, so shapes
 * hold only geometry. lineIcon() supplies just the canvas and a rectangle, which its callback can
 * pass on to paintLineIcon().
 */
#include "shell/ui/line_icon.h"

#include <QPainter>
#include <QPen>
#include <QPixmap>

#include <algorithm>

namespace tarvex::shell
{

void paintLineIcon(
    QPainter& painter, const QRectF& box, const QColor& colour, LineIconGrid grid, const LineIconShape& shape)
{
    if (box.isEmpty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (grid.square) {
        // A 48 x 30 box gives a side of 30, an offset of 9 from the left and a scale of 1.25, so a
        // pen of 1.8 grid units comes out 2.25 wide.
        const double side = std::min(box.width(), box.height());
        painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
        painter.scale(side / 24.0, side / 24.0);
    } else {
        painter.translate(box.topLeft());
        painter.scale(box.width() / 24.0, box.height() / 24.0);
    }
    QPen pen(colour, grid.penWidth);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    shape(painter);
    painter.restore();
}

QIcon lineIcon(int size, const std::function<void(QPainter&, const QRectF&)>& paint)
{
    // With the pixel ratio of 2, the painter still works in coordinates from 0 to size: a size of
    // 24 makes 48 x 48 pixels.
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2.0);
    // A new pixmap starts with undefined content, so it has to be cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(painter, QRectF(0, 0, size, size));
    painter.end();
    return QIcon(pixmap);
}

} // namespace tarvex::shell
