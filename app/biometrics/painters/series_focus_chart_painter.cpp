/*
 * Draws one series' focus as a single line over its span, with reference levels, blink ticks, a
 * dashed mean and the scored shots. The constructor stores the data and paint derives the scale
 * and the label step from it each time. Times and focus values go through two mappings shared by
 * all the layers, which keeps curve, marks and labels in line. The shots come last and so lie over
 * the curve.
 */
#include "biometrics/painters/series_focus_chart_painter.h"

#include "biometrics/painters/chart_drawing.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tarvex::biometrics
{

namespace
{

const QColor kSeriesFocusLine(0x5C, 0x6B, 0xC0);
const QColor kSeriesMeanLine(0x9F, 0xA8, 0xDA);
const QColor kSeriesBlink(0x4D, 0xD0, 0xE1);
const QColor kSeriesShot(0xFF, 0xD5, 0x4F);

} // namespace

SeriesFocusChartPainter::SeriesFocusChartPainter(QList<FocusSample> points, QList<SeriesShotMarker> shots,
    QList<qint64> blinkTimes, qint64 startMs, qint64 endMs, double meanFocus, double fontSize)
    : m_points(std::move(points))
    , m_shots(std::move(shots))
    , m_blinkTimes(std::move(blinkTimes))
    , m_startMs(startMs)
    , m_endMs(endMs)
    , m_meanFocus(meanFocus)
    , m_fontSize(fontSize)
{
}

bool SeriesFocusChartPainter::shouldRepaint(const SeriesFocusChartPainter& previous) const
{
    // A NaN mean never equals itself, so a series without one repaints each time.
    return m_points.size() != previous.m_points.size() || m_shots.size() != previous.m_shots.size()
        || !(m_meanFocus == previous.m_meanFocus);
}

double SeriesFocusChartPainter::focusScaleTop(const QList<FocusSample>& points)
{
    QList<double> values;
    values.reserve(points.size());
    for (const FocusSample& point : points) {
        values.append(point.focus);
    }
    // The top follows the focus values alone, and the curve, the levels and the percent labels are
    // all placed against it.
    return focusDisplayRange(values).maximum;
}

qint64 SeriesFocusChartPainter::timeStepSeconds(qint64 spanMs)
{
    const double seconds = double(spanMs) / 1000;
    return seconds <= 30 ? 5 : seconds <= 120 ? 15 : 30;
}

void SeriesFocusChartPainter::paint(QPainter& painter, QSizeF size) const
{
    // Rules out a division by a zero span and the first sample of an empty list, both used below.
    if (m_points.isEmpty() || m_endMs <= m_startMs) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Margins are 40 left, 15 right, 15 above and 30 below: a size of 355 by 145 leaves a plot 300
    // wide and 100 high.
    const QRectF plot(40, 15, size.width() - 55, size.height() - 45);
    const double top = focusScaleTop(m_points);
    const auto xOf = [&](qint64 t) { return plot.left() + plot.width() * double(t - m_startMs) / double(m_endMs - m_startMs); };
    // Clamped, so a focus or mean beyond the scale stays on the plot's edge. With that plot and a
    // top of 50, a focus of 25 lies at 115 - 50 = 65.
    const auto yOf = [&](double focus) { return plot.bottom() - plot.height() * std::clamp(focus, 0.0, top) / top; };

    painter.setFont(chartFont(painter, m_fontSize, QFont::Normal));
    // The reference levels stay at 25, 50 and 75 % on a zoomed scale, so those above its top are left out
    // rather than drawn over whatever lies above the chart.
    painter.setPen(QPen(QColor(255, 255, 255, 30), 1));
    // A level equal to the top is left out too, as it would lie on the upper edge: a top of 50
    // draws just the line at 25.
    for (int level = 25; level < 100 && level < top; level += 25) {
        painter.drawLine(QPointF(plot.left(), yOf(level)), QPointF(plot.right(), yOf(level)));
    }
    painter.setPen(QColor(0x9E, 0x9E, 0x9E));
    // Five labels at quarters of the top, so a top of 60 reads 0, 15, 30, 45 and 60. Each box is
    // two font sizes tall and centred on its level.
    for (int quarter = 0; quarter <= 4; ++quarter) {
        const double value = top * quarter / 4;
        painter.drawText(QRectF(0, yOf(value) - m_fontSize, plot.left() - 4, 2 * m_fontSize), Qt::AlignRight | Qt::AlignVCenter,
            QString::number(std::lround(value)) + QStringLiteral("%"));
    }
    // The division drops a started second, so 47900 ms counts as 47 and the labels at a step of 15
    // end at 45.
    const qint64 seconds = (m_endMs - m_startMs) / 1000;
    const qint64 step = timeStepSeconds(m_endMs - m_startMs);
    for (qint64 s = 0; s <= seconds; s += step) {
        // Goes back through xOf so the labels line up with the samples.
        const double x = xOf(m_startMs + s * 1000);
        painter.drawText(QRectF(x - 30, plot.bottom() + 4, 60, m_fontSize + 6), Qt::AlignHCenter | Qt::AlignTop,
            QString::number(s) + QStringLiteral("s"));
    }

    painter.setPen(QPen(kSeriesBlink, 1));
    for (qint64 blink : m_blinkTimes) {
        // xOf does not clamp, so times are tested here, both ends included.
        if (blink >= m_startMs && blink <= m_endMs) {
            painter.drawLine(QPointF(xOf(blink), plot.bottom() - 8), QPointF(xOf(blink), plot.bottom()));
        }
    }

    QPainterPath line;
    line.moveTo(xOf(m_points.first().timeMs), yOf(m_points.first().focus));
    for (qsizetype i = 1; i < m_points.size(); ++i) {
        line.lineTo(xOf(m_points[i].timeMs), yOf(m_points[i].focus));
    }
    painter.setPen(QPen(kSeriesFocusLine, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(line);

    // A mean that is not finite has no place on the scale and nothing to round.
    if (std::isfinite(m_meanFocus)) {
        drawDashedLine(painter, QPointF(plot.left(), yOf(m_meanFocus)), QPointF(plot.right(), yOf(m_meanFocus)),
            QPen(kSeriesMeanLine, 1));
        painter.setPen(kSeriesMeanLine);
        painter.drawText(QRectF(plot.right() - 120, yOf(m_meanFocus) - m_fontSize - 4, 120, m_fontSize + 4),
            Qt::AlignRight | Qt::AlignBottom, QStringLiteral("avg ") + QString::number(std::lround(m_meanFocus)) + QStringLiteral("%"));
    }

    for (const SeriesShotMarker& shot : m_shots) {
        // Skips the line and the score together for a shot outside the span.
        if (shot.timeMs < m_startMs || shot.timeMs > m_endMs) {
            continue;
        }
        const double x = xOf(shot.timeMs);
        painter.setPen(QPen(kSeriesShot, 1.5));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        // The score stands in the strip above the plot, as wide as 20 on either side of the line;
        // an inner ten adds an asterisk, so 10 reads "10*".
        painter.drawText(QRectF(x - 20, 0, 40, plot.top()), Qt::AlignHCenter | Qt::AlignVCenter,
            QString::number(shot.score) + (shot.innerTen ? QStringLiteral("*") : QString()));
    }
    painter.restore();
}

} // namespace tarvex::biometrics
