/*
 * Scales a buffer of signal values to the given height around its middle and strokes it as one
 * line. Depending on the constructor, each paint strokes the whole buffer or hands it to a kept
 * ScrollingTrace.
 */
#include "biometrics/painters/ecg_trace_painter.h"

#include "biometrics/painters/chart_drawing.h"
#include "biometrics/painters/scrolling_trace.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace tarvex::biometrics
{

// Only a reference is held, so the buffer must outlive the painter and its copies.
EcgTracePainter::EcgTracePainter(const std::deque<double>& buffer)
    : m_buffer(buffer)
{
}

EcgTracePainter::EcgTracePainter(const std::deque<double>& buffer, const quint64& revision)
    : m_buffer(buffer)
    , m_revision(&revision)
    , m_kept(std::make_shared<ScrollingTrace>())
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
    // The largest magnitude reaches 45% of the height from the middle: with h = 100, +scale lands
    // at y = 5 and -scale at 95.
    const auto yOf = [h, scale](double v) { return h / 2 - 0.45 * h / scale * v; };
    const QColor colour(0x38, 0xBD, 0xF8);
    constexpr double kWidth = 1.2;
    if (m_kept) {
        m_kept->paint(painter, size, m_buffer, *m_revision, scale, yOf, colour, kWidth);
        return;
    }
    strokeLiveTrace(painter, size, m_buffer, yOf, colour, kWidth);
}

} // namespace tarvex::biometrics
