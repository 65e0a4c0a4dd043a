/*
 * Paints one small mark, in one of five shapes and a single colour, either as a widget or straight
 * into a caller's painter. The widget keeps the kind, colour and scale; setLook replaces them and
 * asks for a repaint, and paintEvent hands them to the static paintMark. The geometry lives there
 * as fractions of the box, so both ways of drawing give the same picture.
 */
#include "target/ui/tv_bio_mark.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tarvex::target
{

TvBioMark::TvBioMark(Kind kind, const QColor& colour, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_colour(colour)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TvBioMark::setLook(Kind kind, const QColor& colour, double scale)
{
    // An unchanged look costs no repaint, which matters when an animation calls this at each step.
    // Leaving out scale sets it back to 1.0.
    if (kind == m_kind && colour == m_colour && scale == m_scale) {
        return;
    }
    m_kind = kind;
    m_colour = colour;
    m_scale = scale;
    update();
}

void TvBioMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintMark(painter, m_kind, QRectF(rect()), m_colour, m_scale);
}

void TvBioMark::paintMark(QPainter& painter, Kind kind, const QRectF& box, const QColor& colour, double scale)
{
    // The smaller side rules, so a wide box does not stretch the mark. A 20 by 10 box at scale 1.0
    // gives side 10 and r 5; the line would be 0.9 wide and is raised to 1.0.
    const double side = std::min(box.width(), box.height()) * scale;
    if (side <= 0) {
        return;
    }
    // The origin, pen and brush change below, so the caller's state is saved here and restored at
    // the end. The empty-box return comes before this, which keeps the two calls paired.
    painter.save();
    painter.translate(box.center());
    const double r = side / 2;
    QPen pen(colour, std::max(1.0, side * 0.09));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    switch (kind) {
    case Kind::focus:
        // A ring around a dot: a target's centre.
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(0, 0), r * 0.78, r * 0.78);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QPointF(0, 0), r * 0.26, r * 0.26);
        break;
    case Kind::heart: {
        const double h = r * 0.84;
        QPainterPath heart;
        heart.moveTo(0, h);
        heart.cubicTo(-1.4 * h, 0, -0.9 * h, -1.1 * h, 0, -0.45 * h);
        heart.cubicTo(0.9 * h, -1.1 * h, 1.4 * h, 0, 0, h);
        painter.fillPath(heart, colour);
        break;
    }
    case Kind::eyeOpen:
    case Kind::eyeClosed: {
        const double w = r * 0.8;
        const double h = w * 0.55;
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        QPainterPath lid;
        lid.moveTo(-w, 0);
        lid.quadTo(0, h, w, 0);
        // A closed eye keeps just the lower lid, a curve sagging by h / 2; the open eye adds the
        // upper lid back to the start.
        if (kind == Kind::eyeOpen) {
            lid.quadTo(0, -h, -w, 0);
        }
        painter.drawPath(lid);
        if (kind == Kind::eyeOpen) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawEllipse(QPointF(0, 0), h * 0.45, h * 0.45);
        }
        break;
    }
    case Kind::touch: {
        // A fingertip pressing down on a line: the trigger was touched cleanly.
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        QPainterPath finger;
        finger.moveTo(-r * 0.32, r * 0.45);
        finger.lineTo(-r * 0.32, -r * 0.35);
        // Starts at the left edge and sweeps clockwise over the top to the right edge, joining the
        // two sides of the finger.
        finger.arcTo(QRectF(-r * 0.32, -r * 0.67, r * 0.64, r * 0.64), 180, -180);
        finger.lineTo(r * 0.32, r * 0.45);
        painter.drawPath(finger);
        painter.drawLine(QPointF(-r * 0.8, r * 0.72), QPointF(r * 0.8, r * 0.72));
        break;
    }
    }
    painter.restore();
}

} // namespace tarvex::target

#include "moc_tv_bio_mark.cpp"
