#pragma once

#include "target/ui/faces/target_painter.h"
#include "training/shot.h"

#include <QColor>
#include <QImage>
#include <QPainter>

namespace tarvex::target::test
{

// A scored shot at a point of the face, millimetres from the centre.
inline training::Shot shotAt(
    double x, double y, training::ShotType type = training::ShotType::match, int score = 9)
{
    training::Shot shot;
    shot.x = x;
    shot.y = y;
    shot.type = type;
    shot.score = score;
    return shot;
}

// What a painter draws into a picture of the given size, over a plain colour.
inline QImage render(const TargetPainter& painter, QSize size, QColor under = Qt::transparent)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(under);
    QPainter p(&image);
    painter.paint(p, QSizeF(size));
    p.end();
    return image;
}

} // namespace tarvex::target::test
