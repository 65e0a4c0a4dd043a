/*
 * Draws one signal as a thin strip under a header line, either as a curve scaled to its own lowest
 * and highest value or, in tick mode, as one vertical stroke per point. The points are cut to the
 * time span first, and the header's summary and the drawing both work from that cut, so the
 * printed range is the range the curve fills. Times map linearly from the span to the width
 * between the side margins.
 */
#include "biometrics/painters/signal_strip_painter.h"

#include "biometrics/painters/chart_drawing.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tarvex::biometrics
{

namespace
{

// Whole numbers from 10 up in magnitude, one decimal below: 72.6 gives "73" and 3.14 gives "3.1".
// The choice looks at the unrounded value, yet 9.96 still reads "10", since a trailing zero is not
// printed.
QString stripNumber(double value)
{
    return QString::number(std::abs(value) >= 10 ? double(std::lround(value)) : std::round(value * 10) / 10);
}

} // namespace

SignalStripPainter::SignalStripPainter(QString label, QColor colour, QList<TimeValue> points, qint64 startMs, qint64 endMs,
    double fontSize, QString rightText, QList<qint64> shotTimes, bool tickMode)
    : m_label(std::move(label))
    , m_colour(std::move(colour))
    , m_points(std::move(points))
    , m_startMs(startMs)
    , m_endMs(endMs)
    , m_fontSize(fontSize)
    , m_rightText(std::move(rightText))
    , m_shotTimes(std::move(shotTimes))
    , m_tickMode(tickMode)
{
}

// Both ends of the span are included. The order of the points is kept, and the curve joins them in
// that order.
QList<TimeValue> SignalStripPainter::inSpan() const
{
    QList<TimeValue> kept;
    for (const TimeValue& point : m_points) {
        if (point.timeMs >= m_startMs && point.timeMs <= m_endMs) {
            kept.append(point);
        }
    }
    return kept;
}

QString SignalStripPainter::summaryText() const
{
    const QList<TimeValue> points = inSpan();
    if (points.size() < 2) {
        return QStringLiteral("no data");
    }
    // Ticks show only when something happened, so no value range is put before the right text.
    if (m_tickMode) {
        return m_rightText;
    }
    // The size check above guarantees two elements, so both iterators can be dereferenced. Values
    // 61.7 and 88.2 with the right text "bpm" give "62–88 bpm".
    const auto [low, high] = std::minmax_element(
        points.cbegin(), points.cend(), [](const TimeValue& a, const TimeValue& b) { return a.value < b.value; });
    QString text = stripNumber(low->value) + QStringLiteral("–") + stripNumber(high->value);
    if (!m_rightText.isEmpty()) {
        text += QLatin1Char(' ') + m_rightText;
    }
    return text;
}

void SignalStripPainter::paint(QPainter& painter, QSizeF size) const
{
    // An empty or reversed span would make xOf divide by zero or run backwards. Returning before
    // save() keeps the save and restore calls paired.
    if (m_endMs <= m_startMs || size.width() <= 0 || size.height() <= 0) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double left = 40;
    const double right = size.width() - 15;
    const double top = m_fontSize + 6;
    const double bottom = size.height() - 4;
    const auto xOf = [&](qint64 t) { return left + (right - left) * double(t - m_startMs) / double(m_endMs - m_startMs); };

    painter.setFont(chartFont(painter, m_fontSize, QFont::Bold));
    painter.setPen(m_colour);
    painter.drawText(QRectF(0, 0, size.width() / 2, top), Qt::AlignLeft | Qt::AlignVCenter, m_label);
    painter.setFont(chartFont(painter, m_fontSize, QFont::Normal));
    painter.setPen(QColor(0x9E, 0x9E, 0x9E));
    painter.drawText(QRectF(size.width() / 2, 0, size.width() / 2 - 15, top), Qt::AlignRight | Qt::AlignVCenter, summaryText());

    // The shot lines come before the signal, so the signal lies over them.
    painter.setPen(QPen(QColor(255, 255, 255, 90), 1));
    for (qint64 shot : m_shotTimes) {
        if (shot >= m_startMs && shot <= m_endMs) {
            painter.drawLine(QPointF(xOf(shot), top), QPointF(xOf(shot), bottom));
        }
    }
    const QList<TimeValue> points = inSpan();
    if (points.size() >= 2) {
        if (m_tickMode) {
            painter.setPen(QPen(m_colour, 1.5));
            // Ticks leave the top quarter of the plot free: from top 16 to bottom 36 they start at
            // 21.
            const double tickTop = top + (bottom - top) * 0.25;
            for (const TimeValue& point : points) {
                painter.drawLine(QPointF(xOf(point.timeMs), tickTop), QPointF(xOf(point.timeMs), bottom));
            }
        } else {
            const auto [low, high] = std::minmax_element(
                points.cbegin(), points.cend(), [](const TimeValue& a, const TimeValue& b) { return a.value < b.value; });
            const double lowest = low->value;
            const double span = high->value - lowest;
            // A flat signal has no span to divide by and runs through the middle.
            const auto yOf = [&](double v) { return span > 0 ? bottom - (bottom - top) * (v - lowest) / span : (top + bottom) / 2; };
            QPainterPath line;
            line.moveTo(xOf(points.first().timeMs), yOf(points.first().value));
            for (qsizetype i = 1; i < points.size(); ++i) {
                line.lineTo(xOf(points[i].timeMs), yOf(points[i].value));
            }
            painter.setPen(QPen(m_colour, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // Without this, a brush set by the caller would fill the area under the open path.
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(line);
        }
    }
    painter.restore();
}

} // namespace tarvex::biometrics
