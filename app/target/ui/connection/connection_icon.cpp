#include "target/ui/connection/connection_icon.h"

#include "shell/ui/line_icon.h"
#include "target/connection/connection_labels.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tarvex::target
{

namespace
{

QPainterPath starPath()
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const double radius = i % 2 == 0 ? 10.0 : 4.2;
        const QPointF point(12 + radius * std::cos(angle), 12.5 + radius * std::sin(angle));
        if (i == 0) {
            path.moveTo(point);
        } else {
            path.lineTo(point);
        }
    }
    path.closeSubpath();
    return path;
}

void wifiArcs(QPainter& p, int arcs)
{
    for (int i = 0; i < arcs; ++i) {
        const double r = 4.0 + 4.0 * i;
        p.drawArc(QRectF(12 - r, 19 - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
    }
    p.drawEllipse(QPointF(12, 19), 1.2, 1.2);
}

void arrowHead(QPainter& p, QPointF tip, double dx, double dy)
{
    p.drawLine(tip, tip + QPointF(-dx - dy, -dy + dx));
    p.drawLine(tip, tip + QPointF(-dx + dy, -dy - dx));
}

void paintOnGrid(QPainter& p, ConnectionIcon icon, const QColor& colour)
{
    switch (icon) {
    case ConnectionIcon::lan:
        p.drawRect(QRectF(9, 2, 6, 5));
        p.drawRect(QRectF(2, 17, 6, 5));
        p.drawRect(QRectF(16, 17, 6, 5));
        p.drawLine(QPointF(12, 7), QPointF(12, 12));
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        p.drawLine(QPointF(5, 12), QPointF(5, 17));
        p.drawLine(QPointF(19, 12), QPointF(19, 17));
        break;
    case ConnectionIcon::router:
        p.drawRoundedRect(QRectF(2, 13, 20, 7), 1.5, 1.5);
        p.drawLine(QPointF(17, 13), QPointF(17, 8));
        p.drawArc(QRectF(13, 3, 8, 8), 30 * 16, 120 * 16);
        p.drawEllipse(QPointF(6, 16.5), 0.8, 0.8);
        p.drawEllipse(QPointF(9, 16.5), 0.8, 0.8);
        break;
    case ConnectionIcon::accessPoint:
        p.drawEllipse(QPointF(12, 12), 2, 2);
        p.drawArc(QRectF(6, 6, 12, 12), -45 * 16, 90 * 16);
        p.drawArc(QRectF(6, 6, 12, 12), 135 * 16, 90 * 16);
        p.drawArc(QRectF(2, 2, 20, 20), -45 * 16, 90 * 16);
        p.drawArc(QRectF(2, 2, 20, 20), 135 * 16, 90 * 16);
        break;
    case ConnectionIcon::hub:
        p.drawEllipse(QPointF(12, 12), 3, 3);
        for (const QPointF& end : { QPointF(12, 3), QPointF(20, 17), QPointF(4, 17) }) {
            p.drawLine(QPointF(12, 12) + (end - QPointF(12, 12)) * 0.35, end);
            p.drawEllipse(end, 1.5, 1.5);
        }
        break;
    case ConnectionIcon::radar:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawEllipse(QPointF(12, 12), 5, 5);
        p.drawLine(QPointF(12, 12), QPointF(18.5, 5.5));
        p.drawEllipse(QPointF(12, 12), 1, 1);
        break;
    case ConnectionIcon::star: {
        p.save();
        p.setBrush(colour);
        p.drawPath(starPath());
        p.restore();
        break;
    }
    case ConnectionIcon::starOutline:
        p.drawPath(starPath());
        break;
    case ConnectionIcon::wifi:
        wifiArcs(p, 3);
        break;
    case ConnectionIcon::wifiOff:
        wifiArcs(p, 3);
        p.drawLine(QPointF(3, 3), QPointF(21, 21));
        break;
    case ConnectionIcon::wifiSearch:
        wifiArcs(p, 2);
        p.drawEllipse(QPointF(17, 7), 3, 3);
        p.drawLine(QPointF(19.2, 9.2), QPointF(22, 12));
        break;
    case ConnectionIcon::lock:
        p.drawRoundedRect(QRectF(5, 10, 14, 11), 2, 2);
        p.drawArc(QRectF(8, 3, 8, 10), 0, 180 * 16);
        p.drawLine(QPointF(8, 8), QPointF(8, 10));
        p.drawLine(QPointF(16, 8), QPointF(16, 10));
        break;
    case ConnectionIcon::eye:
    case ConnectionIcon::eyeOff: {
        QPainterPath eye;
        eye.moveTo(2, 12);
        eye.quadTo(12, 2, 22, 12);
        eye.quadTo(12, 22, 2, 12);
        p.drawPath(eye);
        p.drawEllipse(QPointF(12, 12), 3, 3);
        if (icon == ConnectionIcon::eyeOff) {
            p.drawLine(QPointF(3, 3), QPointF(21, 21));
        }
        break;
    }
    case ConnectionIcon::send: {
        QPainterPath plane;
        plane.moveTo(2, 3);
        plane.lineTo(22, 12);
        plane.lineTo(2, 21);
        plane.lineTo(5, 12);
        plane.closeSubpath();
        p.drawPath(plane);
        p.drawLine(QPointF(5, 12), QPointF(13, 12));
        break;
    }
    case ConnectionIcon::info:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(12, 11), QPointF(12, 17));
        p.drawPoint(QPointF(12, 7.5));
        break;
    case ConnectionIcon::check:
        p.drawLine(QPointF(4, 12.5), QPointF(9.5, 18));
        p.drawLine(QPointF(9.5, 18), QPointF(20, 6.5));
        break;
    case ConnectionIcon::checkCircle:
        p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        p.drawLine(QPointF(7.5, 12.5), QPointF(10.5, 15.5));
        p.drawLine(QPointF(10.5, 15.5), QPointF(16.5, 9));
        break;
    case ConnectionIcon::close:
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case ConnectionIcon::refresh:
        p.drawArc(QRectF(4, 4, 16, 16), 60 * 16, 300 * 16);
        arrowHead(p, QPointF(16, 5.1), -2.2, 1.2);
        break;
    case ConnectionIcon::arrowForward:
        p.drawLine(QPointF(4, 12), QPointF(20, 12));
        arrowHead(p, QPointF(20, 12), 5, 0);
        break;
    case ConnectionIcon::arrowBack:
        p.drawLine(QPointF(4, 12), QPointF(20, 12));
        arrowHead(p, QPointF(4, 12), -5, 0);
        break;
    case ConnectionIcon::chevronRight:
        p.drawLine(QPointF(9, 6), QPointF(15, 12));
        p.drawLine(QPointF(15, 12), QPointF(9, 18));
        break;
    case ConnectionIcon::dropDown: {
        QPainterPath triangle;
        triangle.moveTo(7, 10);
        triangle.lineTo(17, 10);
        triangle.lineTo(12, 15);
        triangle.closeSubpath();
        p.save();
        p.setBrush(colour);
        p.drawPath(triangle);
        p.restore();
        break;
    }
    case ConnectionIcon::expandMore:
        p.drawLine(QPointF(6, 9), QPointF(12, 15));
        p.drawLine(QPointF(12, 15), QPointF(18, 9));
        break;
    case ConnectionIcon::expandLess:
        p.drawLine(QPointF(6, 15), QPointF(12, 9));
        p.drawLine(QPointF(12, 9), QPointF(18, 15));
        break;
    case ConnectionIcon::history:
        p.drawArc(QRectF(3, 3, 18, 18), -200 * 16, 310 * 16);
        p.drawLine(QPointF(12, 7), QPointF(12, 12));
        p.drawLine(QPointF(12, 12), QPointF(15.5, 14));
        arrowHead(p, QPointF(3.8, 15), -0.5, 3);
        break;
    case ConnectionIcon::devices:
        p.drawRoundedRect(QRectF(2, 5, 14, 10), 1, 1);
        p.drawLine(QPointF(5, 18), QPointF(13, 18));
        p.drawRoundedRect(QRectF(17, 8, 5, 11), 1, 1);
        break;
    case ConnectionIcon::warning: {
        QPainterPath triangle;
        triangle.moveTo(12, 2.5);
        triangle.lineTo(22, 20.5);
        triangle.lineTo(2, 20.5);
        triangle.closeSubpath();
        p.drawPath(triangle);
        p.drawLine(QPointF(12, 9), QPointF(12, 14.5));
        p.drawPoint(QPointF(12, 17.5));
        break;
    }
    case ConnectionIcon::error:
        p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        p.drawLine(QPointF(12, 7), QPointF(12, 13));
        p.drawPoint(QPointF(12, 16.5));
        break;
    case ConnectionIcon::power:
        p.drawArc(QRectF(4, 5, 16, 16), 120 * 16, -240 * 16);
        p.drawLine(QPointF(12, 2), QPointF(12, 11));
        break;
    case ConnectionIcon::linkOff:
        p.drawRoundedRect(QRectF(2, 9, 8, 6), 3, 3);
        p.drawRoundedRect(QRectF(14, 9, 8, 6), 3, 3);
        p.drawLine(QPointF(4, 4), QPointF(20, 20));
        break;
    case ConnectionIcon::tools:
        p.drawLine(QPointF(4, 20), QPointF(13, 11));
        p.drawEllipse(QPointF(16, 8), 4, 4);
        p.drawLine(QPointF(4, 4), QPointF(20, 20));
        break;
    case ConnectionIcon::search:
        p.drawEllipse(QPointF(10, 10), 6, 6);
        p.drawLine(QPointF(14.5, 14.5), QPointF(21, 21));
        break;
    case ConnectionIcon::label: {
        QPainterPath tag;
        tag.moveTo(3, 6);
        tag.lineTo(15, 6);
        tag.lineTo(21, 12);
        tag.lineTo(15, 18);
        tag.lineTo(3, 18);
        tag.closeSubpath();
        p.drawPath(tag);
        break;
    }
    case ConnectionIcon::add:
        p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        p.drawLine(QPointF(12, 7), QPointF(12, 17));
        p.drawLine(QPointF(7, 12), QPointF(17, 12));
        break;
    case ConnectionIcon::remove:
        p.drawRect(QRectF(6, 7, 12, 14));
        p.drawLine(QPointF(4, 7), QPointF(20, 7));
        p.drawLine(QPointF(9, 4), QPointF(15, 4));
        p.drawLine(QPointF(10, 10), QPointF(10, 18));
        p.drawLine(QPointF(14, 10), QPointF(14, 18));
        break;
    }
}

} // namespace

void paintConnectionIcon(QPainter& painter, ConnectionIcon icon, const QRectF& box, const QColor& colour)
{
    constexpr shell::LineIconGrid kGrid { 2.0, false };
    shell::paintLineIcon(
        painter, box, colour, kGrid, [icon, colour](QPainter& p) { paintOnGrid(p, icon, colour); });
}

QIcon connectionIcon(ConnectionIcon icon, const QColor& colour, int size)
{
    return shell::lineIcon(
        size, [&](QPainter& p, const QRectF& box) { paintConnectionIcon(p, icon, box, colour); });
}

ConnectionIcon networkModeIcon(std::optional<NetworkMode> mode)
{
    if (!mode) {
        return ConnectionIcon::hub;
    }
    switch (*mode) {
    case NetworkMode::lan:
        return ConnectionIcon::lan;
    case NetworkMode::range:
        return ConnectionIcon::router;
    case NetworkMode::direct:
        return ConnectionIcon::accessPoint;
    }
    return ConnectionIcon::hub;
}

QColor networkModeQColor(std::optional<NetworkMode> mode)
{
    return QColor::fromRgb(mode ? networkModeColor(*mode) : kUnknownModeColor);
}

ConnectionIconView::ConnectionIconView(ConnectionIcon icon, const QColor& colour, int size, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_colour(colour)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TranslucentBackground, true);
}

void ConnectionIconView::setIcon(ConnectionIcon icon, const QColor& colour)
{
    m_icon = icon;
    m_colour = colour;
    update();
}

void ConnectionIconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintConnectionIcon(painter, m_icon, QRectF(rect()), m_colour);
}

} // namespace tarvex::target

#include "moc_connection_icon.cpp"
