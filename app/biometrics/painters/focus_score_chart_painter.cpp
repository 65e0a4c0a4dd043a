/*
 * Draws a scatter chart of decimal score against focus, with a trend line and a correlation
 * caption once there are enough points. scoreRange() picks the vertical range from the points, and
 * that one range then drives the scale, the grid, the ticks and the clipping of the trend line.
 * The correlation is passed in ready-made and isn't checked against the points, so the caller must
 * keep the two in step. The number of points decides the extras: under 5 a notice, from 5 the
 * line, from 15 also the caption.
 */
#include "biometrics/painters/focus_score_chart_painter.h"

#include "biometrics/painters/chart_drawing.h"
#include "platform/decimal_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace tarvex::biometrics
{

namespace
{

QColor scoreChartGrey(int alpha = 255)
{
    return QColor(0x9E, 0x9E, 0x9E, alpha);
}

} // namespace

FocusScoreChartPainter::FocusScoreChartPainter(QList<FocusScorePoint> points, CorrelationResult correlation, double textSize)
    : m_points(std::move(points))
    , m_correlation(std::move(correlation))
    , m_textSize(textSize)
{
}

// Pads the scores by 0.5 below and 0.3 above, within 0 to 10.9. Scores of 9.8 and 10.7 give 9.3 to
// 10.9, as 11.0 is cut off. An empty list counts as a single score of 0.
ScoreRange FocusScoreChartPainter::scoreRange(const QList<FocusScorePoint>& points)
{
    double lowest = points.isEmpty() ? 0.0 : points.first().decimalScore;
    double highest = lowest;
    for (const FocusScorePoint& point : points) {
        lowest = std::min(lowest, point.decimalScore);
        highest = std::max(highest, point.decimalScore);
    }
    ScoreRange range { std::clamp(lowest - 0.5, 0.0, 10.9), std::clamp(highest + 0.3, 0.0, 10.9) };
    // Few or equal scores would stretch tiny differences over the full height, so the range is
    // widened downwards to 1: a lone 10.5 gives 10.0 to 10.8 at first, then 9.8 to 10.8. Near zero
    // the range can stay narrower, but for scores of 0 or more it is at least 0.3, which keeps the
    // division by the span in paint() valid.
    if (range.high - range.low < 1) {
        range.low = std::clamp(range.high - 1, 0.0, 10.9);
    }
    return range;
}

// Ticks start at the first whole score in the range, so 9.3 to 10.9 gives 10 and 10.5. A span
// above 3 uses whole steps to avoid crowding.
QList<double> FocusScoreChartPainter::scoreTicks(const ScoreRange& range)
{
    const double step = range.high - range.low > 3 ? 1.0 : 0.5;
    QList<double> ticks;
    // The ticks are counted, not summed, so 0.5 steps land on exact halves.
    const double first = std::ceil(range.low);
    // The small tolerance keeps a tick that falls on the upper end from being lost to rounding.
    for (int k = 0; first + k * step <= range.high + 1e-9; ++k) {
        ticks.append(first + k * step);
    }
    return ticks;
}

void FocusScoreChartPainter::paint(QPainter& painter, QSizeF size) const
{
    if (m_points.isEmpty()) {
        return;
    }
    const double width = size.width();
    const double height = size.height();
    // The 55 is 40 on the left plus 15 on the right, the 50 is 20 above plus 30 below; the same
    // numbers recur in the coordinates below and must change with them.
    const double plotWidth = width - 55;
    const double plotHeight = height - 50;
    const ScoreRange range = scoreRange(m_points);
    const double span = range.high - range.low;
    // At width 455 the plot is 400 wide, so a focus of 50 lies at x = 240.
    const auto xOf = [&](double focus) { return 40 + focus / 100 * plotWidth; };
    const auto yOf = [&](double score) { return 20 + plotHeight * (1 - (score - range.low) / span); };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    // The clip is meant for the grid alone. The inner restore() lifts it, since the labels lie
    // outside the plot and dots on its edge would be cut in half.
    painter.save();
    painter.setClipRect(QRectF(40, 20, plotWidth, plotHeight));
    const QPen grid(scoreChartGrey(40), 0.5);
    for (double level : { 8.0, 9.0, 10.0 }) {
        if (range.low <= level && level <= range.high) {
            drawDashedLine(painter, QPointF(40, yOf(level)), QPointF(width - 15, yOf(level)), grid, 6, 4);
        }
    }
    for (double focus : { 25.0, 50.0, 75.0 }) {
        drawDashedLine(painter, QPointF(xOf(focus), 20), QPointF(xOf(focus), height - 30), grid, 6, 4);
    }
    painter.restore();

    painter.setPen(QPen(scoreChartGrey(100), 1));
    painter.drawLine(QPointF(40, height - 30), QPointF(width - 15, height - 30));
    painter.drawLine(QPointF(40, 20), QPointF(40, height - 30));

    painter.setPen(Qt::NoPen);
    for (const FocusScorePoint& point : m_points) {
        // The inner ten flag is tested first, so it wins over the score; other shots from 10.0 up
        // are amber.
        QColor colour = point.isInnerTen ? QColor(0x4C, 0xAF, 0x50)
            : point.decimalScore >= 10.0 ? QColor(0xFF, 0xC1, 0x07)
                                         : scoreChartGrey();
        colour.setAlpha(200);
        painter.setBrush(colour);
        painter.drawEllipse(QPointF(xOf(point.focus), yOf(point.decimalScore)), 4, 4);
    }

    if (m_points.size() >= 5) {
        double focusMin = m_points.first().focus;
        double focusMax = focusMin;
        for (const FocusScorePoint& point : m_points) {
            focusMin = std::min(focusMin, point.focus);
            focusMax = std::max(focusMax, point.focus);
        }
        // With the same focus in every point the line would have no length, so it spans the whole
        // axis instead. This also ensures that the lower bound stays below the upper one for the
        // clamps that follow.
        if (focusMax <= focusMin) {
            focusMin = 0;
            focusMax = 100;
        }
        const double slope = m_correlation.slope;
        const double intercept = m_correlation.intercept;
        const double yA = slope * focusMin + intercept;
        const double yB = slope * focusMax + intercept;
        const double clampedA = std::clamp(yA, range.low, range.high);
        const double clampedB = std::clamp(yB, range.low, range.high);
        double xA = focusMin;
        double xB = focusMax;
        // Where the line leaves the score range, its end moves back along the line to the crossing
        // point; clamping y alone would change the slope. With a range up to 10.9, slope 0.02,
        // intercept 9.5 and focus up to 90, the end at 11.3 becomes 10.9 and its x becomes 1.4 /
        // 0.02 = 70. A flat line has no crossing and would divide by zero, so it keeps its ends.
        if (slope != 0) {
            if (clampedA != yA) {
                xA = std::clamp((clampedA - intercept) / slope, focusMin, focusMax);
            }
            if (clampedB != yB) {
                xB = std::clamp((clampedB - intercept) / slope, focusMin, focusMax);
            }
        }
        drawDashedLine(painter, QPointF(xOf(xA), yOf(clampedA)), QPointF(xOf(xB), yOf(clampedB)),
            QPen(QColor(0x21, 0x96, 0xF3, 120), 2), 8, 5);
    }

    painter.setFont(chartFont(painter, m_textSize, QFont::Normal));
    const QFontMetricsF tickMetrics(painter.font());
    painter.setPen(scoreChartGrey());
    for (double tick : scoreTicks(range)) {
        const QString text = fixedDecimalText(tick, 1);
        const double textWidth = tickMetrics.horizontalAdvance(text);
        painter.drawText(QRectF(40 - textWidth - 4, yOf(tick) - tickMetrics.height() / 2, textWidth, tickMetrics.height()),
            Qt::AlignRight | Qt::AlignVCenter, text);
    }
    // The labels step by 20 while the grid lines stand at 25, 50 and 75, so the two meet only at
    // 50.
    for (int focus = 0; focus <= 100; focus += 20) {
        const QString text = QString::number(focus) + QLatin1Char('%');
        const double textWidth = tickMetrics.horizontalAdvance(text);
        painter.drawText(QRectF(xOf(focus) - textWidth / 2, height - 20, textWidth, tickMetrics.height()), Qt::AlignCenter, text);
    }
    // Under the focus ticks, but moved up as far as needed to stay whole inside the canvas.
    painter.setFont(chartFont(painter, 0.9 * m_textSize, QFont::Medium));
    const QFontMetricsF titleMetrics(painter.font());
    const QString title = QStringLiteral("Focus %");
    const double titleWidth = titleMetrics.horizontalAdvance(title);
    // At height 300, with tick text 12 high and a title 11 high, the title would start at 292 and
    // is moved up to 289.
    const double titleTop = std::min(height - 20 + tickMetrics.height(), height - titleMetrics.height());
    painter.setPen(QColor(0xBD, 0xBD, 0xBD));
    painter.drawText(QRectF(40 + plotWidth / 2 - titleWidth / 2, titleTop, titleWidth, titleMetrics.height()), Qt::AlignCenter, title);

    // Points from 5 to 14 show the line without this figure.
    if (m_points.size() >= 15) {
        const double r = m_correlation.r;
        painter.setFont(chartFont(painter, m_textSize, QFont::Bold));
        const QFontMetricsF metrics(painter.font());
        const QString text = QStringLiteral("r = ") + fixedDecimalText(r, 2) + QStringLiteral(" (") + m_correlation.label + QLatin1Char(')');
        const double textWidth = metrics.horizontalAdvance(text);
        // The sign counts, so a strong negative r is grey like a weak one.
        painter.setPen(r >= 0.4 ? QColor(0x4C, 0xAF, 0x50) : r >= 0.2 ? QColor(0xFF, 0xC1, 0x07) : scoreChartGrey());
        painter.drawText(QRectF(width - 15 - textWidth, 20 - metrics.height() - 2, textWidth, metrics.height()), Qt::AlignCenter, text);
    }
    if (m_points.size() < 5) {
        QFont font = chartFont(painter, m_textSize + 1, QFont::Normal);
        font.setItalic(true);
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        const QString text = QStringLiteral("Insufficient data for correlation analysis");
        const double textWidth = metrics.horizontalAdvance(text);
        painter.setPen(scoreChartGrey());
        painter.drawText(QRectF(width / 2 - textWidth / 2, height / 2 - metrics.height() / 2, textWidth, metrics.height()),
            Qt::AlignCenter, text);
    }
    painter.restore();
}

bool FocusScoreChartPainter::shouldRepaint(const FocusScoreChartPainter& previous) const
{
    // The sizes must be compared first, because the loop below reads both lists with the same
    // index.
    if (m_points.size() != previous.m_points.size() || m_textSize != previous.m_textSize
        || m_correlation.r != previous.m_correlation.r || m_correlation.slope != previous.m_correlation.slope
        || m_correlation.intercept != previous.m_correlation.intercept || m_correlation.label != previous.m_correlation.label) {
        return true;
    }
    for (qsizetype i = 0; i < m_points.size(); ++i) {
        const FocusScorePoint& a = m_points[i];
        const FocusScorePoint& b = previous.m_points[i];
        if (a.focus != b.focus || a.decimalScore != b.decimalScore || a.isInnerTen != b.isInnerTen) {
            return true;
        }
    }
    return false;
}

} // namespace tarvex::biometrics
