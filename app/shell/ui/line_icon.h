#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>

#include <functional>

class QPainter;

namespace tarvex::shell
{

// How a line icon sits in its box: shapes are drawn on a 24 x 24 grid with
// round-capped lines of penWidth grid units and no brush.
struct LineIconGrid {
    double penWidth = 1.8;
    // Scale by the shorter side and centre; otherwise stretch over the box.
    bool square = true;
};

using LineIconShape = std::function<void(QPainter&)>;

void paintLineIcon(QPainter& painter, const QRectF& box, const QColor& colour, LineIconGrid grid,
    const LineIconShape& shape);

// A drawing of size x size as a QIcon, painted at twice the pixels for sharp edges.
QIcon lineIcon(int size, const std::function<void(QPainter&, const QRectF&)>& paint);

} // namespace tarvex::shell
