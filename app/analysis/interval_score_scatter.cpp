/*
 * Draws sessions as dots of score against mean shot interval, with labelled ticks on both axes.
 * xTicks and paint both take the horizontal range from intervalRange, so grid lines and dots share
 * one scale. paint lays down the value ticks first, then the interval grid with its labels, and
 * the dots last, on top.
 */
#include "analysis/interval_score_scatter.h"

#include "analysis/chart_axis.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarvex::analysis
{

namespace
{

ValueRange intervalRange(const QList<QPointF>& points)
{
    QList<double> xs;
    for (const QPointF& point : points) {
        xs.append(point.x());
    }
    return paddedRange(xs, 0.10, true);
}

} // namespace

IntervalScoreScatter::IntervalScoreScatter(QList<QPointF> points, double fontSize)
    : m_points(std::move(points))
    , m_fontSize(fontSize)
{
}

QList<double> IntervalScoreScatter::xTicks() const
{
    if (m_points.isEmpty()) {
        return {};
    }
    const ValueRange x = intervalRange(m_points);
    const double step = niceStep((x.upper - x.lower) / 5.0);
    QList<double> ticks;
    // Starts at the multiple of step at or below the lower bound and skips it if it lies outside.
    // With a range of 12 to 31 and a step of 5 it starts at 10, drops that and gives 15, 20, 25
    // and 30. The tolerance of a billionth of a step keeps an end tick that repeated addition has
    // moved slightly off.
    for (double t = std::floor(x.lower / step) * step; t <= x.upper + 1e-9 * step; t += step) {
        if (t >= x.lower - 1e-9 * step) {
            ticks.append(t);
        }
    }
    return ticks;
}

void IntervalScoreScatter::paint(QPainter& painter, QSizeF size) const
{
    const ChartFrame frame(size);
    if (m_points.isEmpty() || !frame.isUsable()) {
        return;
    }
    const ValueRange x = intervalRange(m_points);
    QList<double> ys;
    for (const QPointF& point : m_points) {
        ys.append(point.y());
    }
    const ValueRange y = paddedRange(ys, 0.10, false);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    drawValueTicks(painter, frame, y, m_fontSize);
    const auto xOf = [&](double value) {
        return ChartFrame::kLeft + (value - x.lower) / (x.upper - x.lower) * frame.plotWidth;
    };
    QFont font = painter.font();
    // Qt needs a pixel size above zero, so a tiny font size becomes 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(m_fontSize))));
    const QFontMetricsF metrics(font);
    for (double tick : xTicks()) {
        const double at = xOf(tick);
        painter.setPen(QPen(QColor(0x9E, 0x9E, 0x9E, 51), 0.5));
        painter.drawLine(QPointF(at, ChartFrame::kTop), QPointF(at, frame.plotBottom));
        const QString text = tickLabel(tick) + QStringLiteral("s");
        const double width = metrics.horizontalAdvance(text);
        // The label is centred on its tick, then pushed back inside the frame at either edge. The
        // inner max keeps the upper bound from going below 0 when a label is wider than the frame,
        // since std::clamp requires ordered bounds.
        const double left = std::clamp(at - width / 2.0, 0.0, std::max(0.0, frame.width - width));
        painter.setFont(font);
        painter.setPen(QColor(0x75, 0x75, 0x75));
        painter.drawText(QPointF(left, frame.plotBottom + 4 + metrics.ascent()), text);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x37, 0x41, 0x51));
    for (const QPointF& point : m_points) {
        painter.drawEllipse(QPointF(xOf(point.x()), frame.yOf(point.y(), y.lower, y.upper)), 4.0, 4.0);
    }
    painter.restore();
}

bool IntervalScoreScatter::shouldRepaint(const IntervalScoreScatter& previous) const
{
    return previous.m_points != m_points || previous.m_fontSize != m_fontSize;
}

} // namespace tarvex::analysis
