/*
 * Draws a fixed example curve from a formula, coloured by level, with grid lines, dashed markers
 * and percent labels. sampleCurve() gives the same values on every call, and paint() only scales
 * them to the canvas, so the size alone changes the result.
 */
#include "biometrics/painters/focus_sample_chart_painter.h"

#include "biometrics/painters/chart_drawing.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace tarvex::biometrics
{

namespace
{

// Both limits belong to the upper zone: 70 is green and 50 is amber.
QColor sampleZoneColour(double value)
{
    if (value >= 70) {
        return QColor(0x4C, 0xAF, 0x50);
    }
    if (value >= 50) {
        return QColor(0xFF, 0xC1, 0x07);
    }
    return QColor(0xF4, 0x43, 0x36);
}

} // namespace

QList<double> FocusSampleChartPainter::sampleCurve()
{
    QList<double> values;
    for (int j = 0; j <= 100; ++j) {
        // The two waves add at most 23 either way, so values stay between 47 and 93, or from 17 up
        // inside the dip.
        double value = 70 + 15 * std::sin(0.15 * j) + 8 * std::cos(0.08 * j);
        // The dip turns a stretch of the curve red: at j = 45 the value falls from about 69.6 to
        // 39.6.
        if (j >= 41 && j <= 49) {
            value -= 30;
        }
        values.append(value);
    }
    return values;
}

void FocusSampleChartPainter::paint(QPainter& painter, QSizeF size) const
{
    const double width = size.width();
    const double height = size.height();
    const double plotWidth = width - 40;
    const double plotHeight = height - 40;
    // Maps 100 to y = 20 and 0 to 20 above the lower edge; at height 240, 75 lies at y = 70.
    const auto levelY = [plotHeight](double percent) { return 20 + (1 - percent / 100) * plotHeight; };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor grid(0x9E, 0x9E, 0x9E, 30);
    painter.setPen(QPen(grid, 0.5));
    for (double level : { 25.0, 50.0, 75.0 }) {
        painter.drawLine(QPointF(20, levelY(level)), QPointF(width - 20, levelY(level)));
    }
    const QList<double> curve = sampleCurve();
    const auto pointOf = [&](int j) {
        // The clamp has no effect on the present formula; it keeps the line inside the plot if the
        // formula changes.
        return QPointF(20 + plotWidth * j / 100.0, levelY(std::clamp(curve[j], 0.0, 100.0)));
    };
    // 101 samples make 100 segments, each coloured by its left end, so the loop must stop before
    // the last sample.
    for (int j = 0; j < 100; ++j) {
        QColor colour = sampleZoneColour(curve[j]);
        colour.setAlpha(150);
        QPen pen(colour, 2);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.drawLine(pointOf(j), pointOf(j + 1));
    }
    const QPen marker(QColor(255, 255, 255, 50), 1);
    for (double percent : { 10.0, 25.0, 42.0, 60.0, 78.0, 92.0 }) {
        const double x = 20 + plotWidth * percent / 100;
        drawDashedLine(painter, QPointF(x, 20), QPointF(x, height - 20), marker, 4, 4);
    }
    painter.setFont(chartFont(painter, 9, QFont::Normal));
    painter.setPen(QColor(0x9E, 0x9E, 0x9E, 80));
    const QFontMetricsF metrics(painter.font());
    for (double level : { 0.0, 50.0, 100.0 }) {
        const QString text = QString::number(level, 'f', 0) + QLatin1Char('%');
        const double textWidth = metrics.horizontalAdvance(text);
        // The labels end at x = 16, leaving a gap of 4 before the plot.
        const QRectF box(16 - textWidth, levelY(level) - metrics.height() / 2, textWidth, metrics.height());
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, text);
    }
    painter.restore();
}

bool FocusSampleChartPainter::shouldRepaint(const FocusSampleChartPainter&) const
{
    return false;
}

} // namespace tarvex::biometrics
