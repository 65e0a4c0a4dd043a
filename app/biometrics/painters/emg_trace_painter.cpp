/*
 * Scales a buffer of envelope values up from the bottom edge and strokes it as one line in one of
 * two colours. As with the ECG trace, the constructor decides whether a paint strokes the whole
 * buffer or goes through a kept ScrollingTrace.
 */
#include "biometrics/painters/emg_trace_painter.h"

#include "biometrics/painters/chart_drawing.h"
#include "biometrics/painters/scrolling_trace.h"

#include <QColor>

#include <algorithm>

namespace tarvex::biometrics
{

EmgTracePainter::EmgTracePainter(const std::deque<double>& buffer, bool dim)
    : m_buffer(buffer)
    , m_dim(dim)
{
}

// Both the buffer and the revision are held by address, so they must outlive the painter and its
// copies.
EmgTracePainter::EmgTracePainter(const std::deque<double>& buffer, bool dim, const quint64& revision)
    : m_buffer(buffer)
    , m_dim(dim)
    , m_revision(&revision)
    , m_kept(std::make_shared<ScrollingTrace>())
{
}

EmgTracePainter EmgTracePainter::withDim(bool dim) const
{
    // The copy takes the same shared pointer, so both painters work on one ScrollingTrace and
    // differ only in the colour they pass to it.
    EmgTracePainter painter = *this;
    painter.m_dim = dim;
    return painter;
}

void EmgTracePainter::paint(QPainter& painter, QSizeF size) const
{
    // The envelope is never negative; the floor of 1 keeps a quiet finger flat.
    double scale = 1;
    for (const double v : m_buffer) {
        scale = std::max(scale, v);
    }
    const double h = size.height();
    // Zero lies on the bottom edge and the peak at 90% of the height: with h = 100, v = scale
    // lands at y = 10.
    const auto yOf = [h, scale](double v) { return h - 0.9 * h / scale * v; };
    const QColor colour = m_dim ? QColor(0x61, 0x61, 0x61) : QColor(0x2D, 0xD4, 0xBF);
    constexpr double kWidth = 1.4;
    if (m_kept) {
        m_kept->paint(painter, size, m_buffer, *m_revision, scale, yOf, colour, kWidth);
        return;
    }
    strokeLiveTrace(painter, size, m_buffer, yOf, colour, kWidth);
}

} // namespace tarvex::biometrics
