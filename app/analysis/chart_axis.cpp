/*
 * Works out and draws the parts of a chart around its data: plot area, padded ranges, round ticks,
 * thinned labels, dashed lines and axis texts. drawValueTicks() turns a range into ticks, places
 * them through the frame and writes their labels. The two text functions leave their font and pen
 * set on the painter, so a caller that needs the old ones must save and restore it.
 */
#include "analysis/chart_axis.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarvex::analysis
{

ChartFrame::ChartFrame(QSizeF size)
    : width(size.width())
    , height(size.height())
    , plotWidth(size.width() - 56.0)
    , plotHeight(size.height() - 40.0)
    , plotBottom(size.height() - 24.0)
{
}

double ChartFrame::xOfPoint(int index, int count) const
{
    // A single point goes to the middle, which also avoids dividing by zero.
    if (count <= 1) {
        return kLeft + plotWidth / 2.0;
    }
    return kLeft + index * plotWidth / (count - 1);
}

ValueRange paddedRange(const QList<double>& values, double p, bool floorAtZero)
{
    if (values.isEmpty()) {
        return {};
    }
    const auto [low, high] = std::minmax_element(values.cbegin(), values.cend());
    const double spread = *high - *low;
    // Values from 80 to 90 with p 0.1 give 79 to 91. When all are equal, a pad of 1 keeps the
    // range from being empty: 85 gives 84 to 86.
    const double pad = spread > 0 ? spread * p : 1.0;
    ValueRange range { *low - pad, *high + pad };
    if (floorAtZero && range.lower < 0) {
        range.lower = 0;
    }
    return range;
}

double niceStep(double v)
{
    // Written as a negation so that NaN is caught along with zero and negatives.
    if (!(v > 0)) {
        return 1.0;
    }
    // Splits v into a power of ten and a factor, then rounds the factor to 1, 2, 5 or 10: 2.8
    // gives 2, 40 gives 50.
    const double m = std::pow(10.0, std::floor(std::log10(v)));
    const double n = v / m;
    if (n <= 1.5) {
        return m;
    }
    if (n <= 3) {
        return m * 2;
    }
    if (n <= 7) {
        return m * 5;
    }
    return m * 10;
}

QList<double> axisTicks(double lower, double upper)
{
    QList<double> ticks;
    // A range from 83 to 97 asks for 2.8 and gets 2. Candidates start at 82, which lies below the
    // range and is skipped, so the ticks run from 84 to 96.
    const double step = niceStep((upper - lower) / 5.0);
    // Counted from the first candidate so that long axes do not gather rounding drift.
    const double first = std::floor(lower / step) * step;
    for (int i = 0;; ++i) {
        const double tick = first + i * step;
        // The small tolerance keeps an end tick that rounding has pushed just outside; the count
        // limit bounds the loop.
        if (tick > upper + step * 1e-9 || i > 10000) {
            break;
        }
        if (tick >= lower - step * 1e-9) {
            ticks.append(tick);
        }
    }
    return ticks;
}

QString tickLabel(double value)
{
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    if (std::abs(value) >= 1e21) {
        return QString::number(value, 'e');
    }
    if (value == std::round(value)) {
        return QString::number(static_cast<qint64>(std::round(value)));
    }
    return QString::number(value, 'f', 1);
}

QList<int> thinnedLabelIndices(int labelCount, double plotWidth)
{
    QList<int> indices;
    if (labelCount <= 0) {
        return indices;
    }
    // Allows one label per 48 units of width. 30 labels on 400 allow 8, so the stride is 4: 0, 4
    // and so on to 28, with the last one, 29, added below. A single label is handled apart because
    // clamp needs its lower bound of 2 not to exceed the count.
    const int maxLabels = labelCount < 2 ? labelCount
                                         : std::clamp(static_cast<int>(std::floor(plotWidth / 48.0)), 2, labelCount);
    const int stride = maxLabels < labelCount ? (labelCount + maxLabels - 1) / maxLabels : 1;
    for (int i = 0; i < labelCount; i += stride) {
        indices.append(i);
    }
    if (labelCount >= 2 && (labelCount - 1) % stride != 0) {
        indices.append(labelCount - 1);
    }
    return indices;
}

void drawDashedLine(QPainter& painter, QPointF from, QPointF to)
{
    const QPointF delta = to - from;
    const double length = std::hypot(delta.x(), delta.y());
    if (length <= 0) {
        return;
    }
    const QPointF unit = delta / length;
    // A length of 25 gives dashes from 0 to 6, 10 to 16 and 20 to 25, the last one cut at the end.
    for (double start = 0; start < length; start += 10.0) {
        const double end = std::min(start + 6.0, length);
        painter.drawLine(from + unit * start, from + unit * end);
    }
}

void drawValueTicks(
    QPainter& painter, const ChartFrame& frame, const ValueRange& range, double fontSize, const QString& suffix)
{
    QFont font = painter.font();
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(fontSize))));
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    for (double tick : axisTicks(range.lower, range.upper)) {
        const double y = frame.yOf(tick, range.lower, range.upper);
        painter.setPen(QPen(QColor(0x9E, 0x9E, 0x9E, 51), 0.5));
        painter.drawLine(QPointF(ChartFrame::kLeft, y), QPointF(frame.width - 16.0, y));
        const QString text = tickLabel(tick) + suffix;
        const double textWidth = metrics.horizontalAdvance(text);
        painter.setPen(QColor(0x75, 0x75, 0x75));
        // drawText() takes the baseline, so half the height is subtracted and the ascent added to
        // centre the text on its line.
        painter.drawText(QPointF(ChartFrame::kLeft - 6.0 - textWidth, y - metrics.height() / 2 + metrics.ascent()), text);
    }
}

void drawXLabel(QPainter& painter, const ChartFrame& frame, double x, const QString& text, double fontSize)
{
    QFont font = painter.font();
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(fontSize))));
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const double textWidth = metrics.horizontalAdvance(text);
    // Centres the text on x but keeps it inside the frame. The inner max keeps the clamp's bounds
    // in order when the text is wider than the frame; it then starts at 0.
    const double left = std::clamp(x - textWidth / 2, 0.0, std::max(0.0, frame.width - textWidth));
    painter.setPen(QColor(0x75, 0x75, 0x75));
    painter.drawText(QPointF(left, frame.plotBottom + 4 + metrics.ascent()), text);
}

} // namespace tarvex::analysis
