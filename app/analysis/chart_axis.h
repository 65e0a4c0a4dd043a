#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace tarvex::analysis
{

// The frame, ticks and labels every axis chart of the analysis screens shares. The plot runs from
// x = 40 to width − 16 and from y = 16 to height − 24.
struct ChartFrame {
    explicit ChartFrame(QSizeF size);

    bool isUsable() const { return plotWidth > 0 && plotHeight > 0; }
    double yOf(double value, double lower, double upper) const
    {
        return plotBottom - (value - lower) / (upper - lower) * plotHeight;
    }
    // Per-session charts: one value in the middle, else spread from the left to the right edge.
    double xOfPoint(int index, int count) const;

    static constexpr double kLeft = 40.0;
    static constexpr double kTop = 16.0;
    double width = 0.0;
    double height = 0.0;
    double plotWidth = 0.0;
    double plotHeight = 0.0;
    double plotBottom = 0.0;
};

struct ValueRange {
    double lower = 0.0;
    double upper = 1.0;
};

// Padded by the share p of the spread (1 when the values are all equal); floorAtZero raises a negative
// lower bound to 0.
ValueRange paddedRange(const QList<double>& values, double p, bool floorAtZero);
// 1, 2 or 5 times a power of ten near v; 1 for v not above 0.
double niceStep(double v);
// The tick values within [lower, upper] on the nice step of a fifth of the range.
QList<double> axisTicks(double lower, double upper);
// An integer when the value equals its rounding, "NaN", exponent form from 1e21, else one decimal.
QString tickLabel(double value);
// The indices of the x labels drawn for a plot of the width: about one per 48 pixels, with the last.
QList<int> thinnedLabelIndices(int labelCount, double plotWidth);
// Dashes of 6 with gaps of 4 from the first point; nothing when the points coincide.
void drawDashedLine(QPainter& painter, QPointF from, QPointF to);
// Grid lines and right-aligned labels of the value axis.
void drawValueTicks(QPainter& painter, const ChartFrame& frame, const ValueRange& range, double fontSize,
    const QString& suffix = {});
// A label centred on x, kept inside the chart, its top at the plot bottom + 4.
void drawXLabel(QPainter& painter, const ChartFrame& frame, double x, const QString& text, double fontSize);

} // namespace tarvex::analysis
