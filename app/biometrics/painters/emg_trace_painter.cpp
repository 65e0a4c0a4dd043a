#include "biometrics/painters/emg_trace_painter.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>

namespace tarvex::biometrics
{

EmgTracePainter::EmgTracePainter(const std::deque<double>& buffer, bool dim)
    : m_buffer(buffer)
    , m_dim(dim)
{
}

void EmgTracePainter::paint(QPainter& painter, QSizeF size) const
{
    const std::size_t n = m_buffer.size();
    if (n < 2) {
        return;
    }
    // The envelope is never negative; the floor of 1 keeps a quiet finger flat.
    double scale = 1;
    for (const double v : m_buffer) {
        scale = std::max(scale, v);
    }
    const double w = size.width();
    const double h = size.height();
    QPainterPath path;
    std::size_t i = 0;
    for (const double v : m_buffer) {
        const QPointF point(w / double(n - 1) * double(i), h - 0.9 * h / scale * v);
        if (i == 0) {
            path.moveTo(point);
        } else {
            path.lineTo(point);
        }
        ++i;
    }
    QPen pen(m_dim ? QColor(0x61, 0x61, 0x61) : QColor(0x2D, 0xD4, 0xBF), 1.4);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.save();
    painter.setClipRect(QRectF(QPointF(0, 0), size), Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

} // namespace tarvex::biometrics
