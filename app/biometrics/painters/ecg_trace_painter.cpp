#include "biometrics/painters/ecg_trace_painter.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace tarvex::biometrics
{

EcgTracePainter::EcgTracePainter(const std::deque<double>& buffer)
    : m_buffer(buffer)
{
}

void EcgTracePainter::paint(QPainter& painter, QSizeF size) const
{
    const std::size_t n = m_buffer.size();
    if (n < 2) {
        return;
    }
    // A floor of 1 keeps a quiet signal flat instead of stretching its noise.
    double scale = 1;
    for (const double v : m_buffer) {
        scale = std::max(scale, std::abs(v));
    }
    const double w = size.width();
    const double h = size.height();
    QPainterPath path;
    std::size_t i = 0;
    for (const double v : m_buffer) {
        const QPointF point(w / double(n - 1) * double(i), h / 2 - 0.45 * h / scale * v);
        if (i == 0) {
            path.moveTo(point);
        } else {
            path.lineTo(point);
        }
        ++i;
    }
    QPen pen(QColor(0x38, 0xBD, 0xF8), 1.2);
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
