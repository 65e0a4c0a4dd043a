#include "target/ui/faces/split_target_face_painter.h"

#include "target/ui/faces/face_drawing.h"

#include <QPainter>

#include <initializer_list>

namespace tarvex::target
{

namespace
{

constexpr double kLineWidth = 0.3;

void drawHalf(QPainter& painter, QPointF centre, double s, double black,
    std::initializer_list<double> blackLines, std::initializer_list<double> whiteLines)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(centre, black / 2.0 * s, black / 2.0 * s);
    painter.setBrush(Qt::NoBrush);
    const auto stroke = [&](std::initializer_list<double> diameters, const QColor& colour) {
        painter.setPen(QPen(colour, kLineWidth * s));
        for (const double d : diameters) {
            painter.drawEllipse(centre, d / 2.0 * s, d / 2.0 * s);
        }
    };
    stroke(blackLines, Qt::black);
    stroke(whiteLines, Qt::white);
}

} // namespace

void SplitTargetFacePainter::paint(QPainter& painter, QSizeF size) const
{
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing);
    const double w = size.width();
    const double h = size.height();
    face_drawing::fillBackground(painter, size, true);
    const double s = w / (170.0 * 1.1);
    const QPointF centre(w / 2.0, h / 2.0);

    painter.save();
    painter.setClipRect(QRectF(0, 0, w / 2.0, h));
    drawHalf(painter, centre, s, 59.5, { 155.5, 139.5, 123.5, 107.5, 91.5, 75.5 }, { 43.5, 27.5, 11.5, 5.0 });
    painter.restore();

    painter.save();
    painter.setClipRect(QRectF(w / 2.0, 0, w / 2.0, h));
    drawHalf(painter, centre, s, 61.0, { 91.0, 81.0, 71.0 }, { 51.0, 41.0, 31.0, 21.0, 11.0 });
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(centre, 0.5 * s, 0.5 * s);
    painter.restore();

    painter.restore();
}

bool SplitTargetFacePainter::differsFrom(const TargetPainter& previous) const
{
    return dynamic_cast<const SplitTargetFacePainter*>(&previous) == nullptr;
}

} // namespace tarvex::target
