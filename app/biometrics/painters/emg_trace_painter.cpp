#include "biometrics/painters/emg_trace_painter.h"

#include "biometrics/painters/chart_drawing.h"

#include <QColor>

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
    // The envelope is never negative; the floor of 1 keeps a quiet finger flat.
    double scale = 1;
    for (const double v : m_buffer) {
        scale = std::max(scale, v);
    }
    const double h = size.height();
    strokeLiveTrace(
        painter, size, m_buffer, [h, scale](double v) { return h - 0.9 * h / scale * v; },
        m_dim ? QColor(0x61, 0x61, 0x61) : QColor(0x2D, 0xD4, 0xBF), 1.4);
}

} // namespace tarvex::biometrics
