/*
 * Draws an arrow of fixed size, turned to the angle of a position given once at construction. The
 * outline is laid out pointing right around the origin, and the painter is moved and rotated
 * before filling it.
 */
#include "solo/views/direction_arrow.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace tarvex::solo
{

// x = 0, y = 1 gives 90 degrees, an arrow pointing down; 0, 0 gives 0, pointing right.
DirectionArrow::DirectionArrow(double x, double y, double side, const QColor& colour, QWidget* parent)
    : QWidget(parent)
    , m_degrees(std::atan2(y, x) * 180.0 / std::numbers::pi)
    , m_side(side)
    , m_colour(colour)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // sizeHint() reads m_side, which the initialiser list has already set.
    setFixedSize(sizeHint());
}

QSize DirectionArrow::sizeHint() const
{
    const int side = std::max(8, qRound(m_side));
    return { side, side };
}

void DirectionArrow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = std::min(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(m_degrees);
    QPainterPath path;
    // No point lies farther than 0.4 s from the centre, so no rotation clips the arrow.
    path.moveTo(-s * 0.38, -s * 0.07);
    path.lineTo(s * 0.08, -s * 0.07);
    path.lineTo(s * 0.08, -s * 0.25);
    path.lineTo(s * 0.4, 0.0);
    path.lineTo(s * 0.08, s * 0.25);
    path.lineTo(s * 0.08, s * 0.07);
    path.lineTo(-s * 0.38, s * 0.07);
    path.closeSubpath();
    painter.fillPath(path, m_colour);
}

} // namespace tarvex::solo

#include "moc_direction_arrow.cpp"
