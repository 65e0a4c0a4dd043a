/*
 * Shared drawing helpers for the charts: dashed lines, a focus axis range, text and font
 * shortcuts, and the stroke of a live trace. They are free functions that keep no state between
 * calls. The two that draw lines save and restore the painter; drawTextAt uses whatever font and
 * pen are already set.
 */
#include "biometrics/painters/chart_drawing.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace tarvex::biometrics
{

void drawDashedLine(QPainter& painter, QPointF from, QPointF to, const QPen& stroke, double dash, double gap)
{
    const double length = QLineF(from, to).length();
    if (length <= 0 || dash <= 0 || dash + gap <= 0) {
        return;
    }
    const QPointF unit = (to - from) / length;
    painter.save();
    painter.setPen(stroke);
    // Steps by one dash plus one gap. A line of length 25 with dash 6 and gap 4 gets 0-6, 10-16
    // and 20-25, the last one cut by the min.
    for (double s = 0; s < length; s += dash + gap) {
        painter.drawLine(from + unit * s, from + unit * std::min(s + dash, length));
    }
    painter.restore();
}

FocusRange focusDisplayRange(const QList<double>& focusValues)
{
    double highest = 0;
    for (const double value : focusValues) {
        highest = std::max(highest, value);
    }
    if (highest <= 0 || highest >= 40) {
        return { 100, 0 };
    }
    // 30% of headroom, rounded up to a multiple of 5: a highest value of 20 gives 26 and so 30,
    // while 3 gives 5, which the clamp lifts to 10.
    return { std::clamp(std::ceil(highest * 1.3 / 5) * 5, 10.0, 100.0), 0 };
}

QColor chartAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

void drawTextAt(QPainter& painter, double left, double top, const QString& text)
{
    const QFontMetricsF metrics(painter.font());
    painter.drawText(QRectF(left, top, metrics.horizontalAdvance(text) + 1, metrics.height()), Qt::AlignLeft | Qt::AlignTop, text);
}

QFont chartFont(const QPainter& painter, double pixelSize, int weight)
{
    QFont font = painter.font();
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

void strokeLiveTrace(QPainter& painter, QSizeF size, const std::deque<double>& buffer,
    const std::function<double(double value)>& yOf, const QColor& colour, double width)
{
    // With a single value, n - 1 below would divide by zero.
    const std::size_t n = buffer.size();
    if (n < 2) {
        return;
    }
    QPainterPath path;
    std::size_t i = 0;
    for (const double v : buffer) {
        const QPointF point(size.width() / double(n - 1) * double(i), yOf(v));
        if (i == 0) {
            path.moveTo(point);
        } else {
            path.lineTo(point);
        }
        ++i;
    }
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.save();
    painter.setClipRect(QRectF(QPointF(0, 0), size), Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

} // namespace tarvex::biometrics
