/*
 * Draws a set of curves over each other on one vertical scale. paint first gets that scale from
 * sharedRange over the earlier curves and the latest together, then strokes the earlier ones, the
 * latest, and last the vertical break line. Nothing is cached between calls, so shouldRepaint only
 * has to compare the constructor's values.
 */
#include "biometrics/painters/window_ghosts_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>
#include <limits>

namespace tarvex::biometrics
{

WindowGhostsPainter::WindowGhostsPainter(QList<QList<double>> earlier, QList<double> latest, int breakIndex, QColor colour)
    : m_earlier(std::move(earlier))
    , m_latest(std::move(latest))
    , m_breakIndex(breakIndex)
    , m_colour(colour)
{
}

GhostRange WindowGhostsPainter::sharedRange(const QList<QList<double>>& curves)
{
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    for (const QList<double>& curve : curves) {
        for (double value : curve) {
            if (std::isfinite(value)) {
                low = std::min(low, value);
                high = std::max(high, value);
            }
        }
    }
    // low is still infinite only when no finite value was met.
    if (!std::isfinite(low)) {
        return {};
    }
    if (high <= low) {
        return { low, low + 1 };
    }
    // Values from 2 to 12 give a margin of 0.8 and a range of 1.2 to 12.8.
    const double margin = (high - low) * 0.08;
    return { low - margin, high + margin };
}

void WindowGhostsPainter::paint(QPainter& painter, QSizeF size) const
{
    QList<QList<double>> all = m_earlier;
    all.append(m_latest);
    const GhostRange range = sharedRange(all);
    const double width = size.width();
    const double height = size.height();
    // Painter y grows downwards, so range.high maps to 0 and range.low to the full height.
    const auto yOf = [&](double value) { return height - (value - range.low) / (range.high - range.low) * height; };
    const auto stroke = [&](const QList<double>& curve, const QPen& pen) {
        if (curve.size() < 2) {
            return;
        }
        QPainterPath path;
        bool open = false;
        for (qsizetype i = 0; i < curve.size(); ++i) {
            // A non-finite sample ends the line, and the next finite one starts a new piece with
            // moveTo, so gaps are not bridged.
            if (!std::isfinite(curve[i])) {
                open = false;
                continue;
            }
            // Each curve fills the whole width whatever its length: 5 samples on a width of 400
            // stand 100 apart. The size check above keeps the divisor from being zero.
            const QPointF at(double(i) * width / double(curve.size() - 1), yOf(curve[i]));
            open ? path.lineTo(at) : path.moveTo(at);
            open = true;
        }
        painter.setPen(pen);
        painter.drawPath(path);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    QColor faint = m_colour;
    faint.setAlphaF(0.18);
    for (const QList<double>& curve : m_earlier) {
        stroke(curve, QPen(faint, 1));
    }
    stroke(m_latest, QPen(m_colour, 2));
    if (m_latest.size() > 1) {
        const double x = width * m_breakIndex / double(m_latest.size() - 1);
        painter.setPen(QPen(QColor(255, 0, 0, 102), 1.5));
        painter.drawLine(QPointF(x, 0), QPointF(x, height));
    }
    painter.restore();
}

bool WindowGhostsPainter::shouldRepaint(const WindowGhostsPainter& previous) const
{
    return m_earlier != previous.m_earlier || m_latest != previous.m_latest || m_breakIndex != previous.m_breakIndex
        || m_colour != previous.m_colour;
}

} // namespace tarvex::biometrics
