#include "biometrics/painters/ecg_trace_painter.h"

#include "biometrics/painters/chart_drawing.h"

#include <QColor>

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
    // A floor of 1 keeps a quiet signal flat instead of stretching its noise.
    double scale = 1;
    for (const double v : m_buffer) {
        scale = std::max(scale, std::abs(v));
    }
    const double h = size.height();
    strokeLiveTrace(
        painter, size, m_buffer, [h, scale](double v) { return h / 2 - 0.45 * h / scale * v; },
        QColor(0x38, 0xBD, 0xF8), 1.2);
}

} // namespace tarvex::biometrics
