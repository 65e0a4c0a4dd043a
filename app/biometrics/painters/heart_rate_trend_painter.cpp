/*
 * Draws heart rate as one line between its first and last sample, over three labelled levels and
 * dashed lines at the shots. rateScale picks the vertical scale from the samples and paint maps
 * both axes from it and from the first and last times, so the samples must come in time order.
 * With fewer than two samples, or no time between the first and last, paint returns before it
 * touches the painter.
 */
#include "biometrics/painters/heart_rate_trend_painter.h"

#include "biometrics/painters/chart_drawing.h"
#include "platform/decimal_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>

namespace tarvex::biometrics
{

HeartRateTrendPainter::HeartRateTrendPainter(QList<HeartRatePoint> points, QList<qint64> shotTimes, double fontSize)
    : m_points(std::move(points))
    , m_shotTimes(std::move(shotTimes))
    , m_fontSize(fontSize)
{
}

// An empty list counts as a rate of 0, which gives the scale 30 to 40.
RateScale HeartRateTrendPainter::rateScale(const QList<HeartRatePoint>& points)
{
    double lowest = points.isEmpty() ? 0.0 : points.first().bpm;
    double highest = lowest;
    for (const HeartRatePoint& point : points) {
        lowest = std::min(lowest, point.bpm);
        highest = std::max(highest, point.bpm);
    }
    // The scale stays 10 bpm tall inside 30-240; a session whose every rate sits near the top keeps
    // its ten bpm below 240 rather than reaching past it.
    const double low = std::clamp(lowest - 8, 30.0, 230.0);
    // Rates from 62 to 88 give 54 to 96. If all are 250, low stops at 230 and high at 240. Holding
    // low to 230 also keeps the lower bound, low + 10, from passing 240, which std::clamp
    // requires.
    return { low, std::clamp(highest + 8, low + 10, 240.0) };
}

void HeartRateTrendPainter::paint(QPainter& painter, QSizeF size) const
{
    if (m_points.size() < 2) {
        return;
    }
    const qint64 start = m_points.first().timeMs;
    const double span = double(m_points.last().timeMs - start);
    // Samples that share one time leave no span to divide by.
    if (span <= 0) {
        return;
    }
    const double width = size.width();
    const double height = size.height();
    // 52 is the left margin of 40 plus the right one of 12, and 36 is 12 above plus 24 below, the
    // same edges the axis lines use.
    const double plotWidth = width - 52;
    const double plotHeight = height - 36;
    const RateScale scale = rateScale(m_points);
    // The scale's high lies at y = 12 and its low on the time axis; the scale is at least 10 tall,
    // so the division holds.
    const auto yOf = [&](double bpm) { return 12 + (1 - (bpm - scale.low) / (scale.high - scale.low)) * plotHeight; };
    const auto xOf = [&](qint64 time) { return 40 + double(time - start) / span * plotWidth; };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x9E, 0x9E, 0x9E, 100), 1));
    painter.drawLine(QPointF(40, height - 24), QPointF(width - 12, height - 24));
    painter.drawLine(QPointF(40, 12), QPointF(40, height - 24));
    painter.setFont(chartFont(painter, m_fontSize, QFont::Normal));
    const QFontMetricsF metrics(painter.font());
    // The outer two levels fall on the plot's edges. The pen changes twice in each round because
    // the line is faint and the label is not.
    for (double level : { scale.low, (scale.low + scale.high) / 2, scale.high }) {
        painter.setPen(QPen(QColor(0x9E, 0x9E, 0x9E, 40), 0.5));
        painter.drawLine(QPointF(40, yOf(level)), QPointF(width - 12, yOf(level)));
        const QString text = fixedDecimalText(level, 0);
        const double textWidth = metrics.horizontalAdvance(text);
        painter.setPen(QColor(0x9E, 0x9E, 0x9E));
        painter.drawText(QRectF(40 - textWidth - 4, yOf(level) - metrics.height() / 2, textWidth, metrics.height()),
            Qt::AlignRight | Qt::AlignVCenter, text);
    }
    const QPen shotPen(QColor(255, 255, 255, 70), 1);
    for (qint64 shot : m_shotTimes) {
        const double x = xOf(shot);
        // Shots before the first sample or after the last fall outside the plot and are skipped.
        if (x >= 40 && x <= width - 12) {
            drawDashedLine(painter, QPointF(x, 12), QPointF(x, height - 24), shotPen, 5, 4);
        }
    }
    QPainterPath line;
    line.moveTo(xOf(m_points.first().timeMs), yOf(m_points.first().bpm));
    for (qsizetype i = 1; i < m_points.size(); ++i) {
        line.lineTo(xOf(m_points[i].timeMs), yOf(m_points[i].bpm));
    }
    QPen rate(QColor(0xFF, 0x52, 0x52), 1.8);
    rate.setCapStyle(Qt::RoundCap);
    rate.setJoinStyle(Qt::RoundJoin);
    painter.setPen(rate);
    // drawPath also fills with the current brush, so one left by the caller would colour the area
    // under the curve.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(line);
    painter.restore();
}

bool HeartRateTrendPainter::shouldRepaint(const HeartRateTrendPainter& previous) const
{
    return m_points.size() != previous.m_points.size() || m_shotTimes.size() != previous.m_shotTimes.size();
}

} // namespace tarvex::biometrics
