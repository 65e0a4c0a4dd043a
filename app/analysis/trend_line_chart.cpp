/*
 * Draws a series of values as a joined line with dots over a dashed least-squares trend. The
 * constructor stores the data and paint() derives everything else from it on each call, so no
 * state is kept between paints. Value ticks, trend, line and dots all map through one ChartFrame
 * and one ValueRange, which keeps them aligned.
 */
#include "analysis/trend_line_chart.h"

#include "analysis/chart_axis.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tarvex::analysis
{

namespace
{

const QColor kTrendSteelBlue(0x46, 0x82, 0xB4);

} // namespace

TrendLineChart::TrendLineChart(QList<double> values, QStringList labels, double fontSize)
    : m_values(std::move(values))
    , m_labels(std::move(labels))
    , m_fontSize(fontSize)
{
}

bool TrendLineChart::shouldRepaint(const TrendLineChart& previous) const
{
    return m_values != previous.m_values || m_labels != previous.m_labels || m_fontSize != previous.m_fontSize;
}

void TrendLineChart::paint(QPainter& painter, QSizeF size) const
{
    const ChartFrame frame(size);
    if (m_values.isEmpty() || !frame.isUsable()) {
        return;
    }
    // Pairs with restore() below, so the caller gets its pen, brush and hints back; the early
    // return above happens before any state is saved.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const ValueRange range = paddedRange(m_values, 0.15, true);
    drawValueTicks(painter, frame, range, m_fontSize);
    const int n = static_cast<int>(m_values.size());
    for (int index : thinnedLabelIndices(static_cast<int>(m_labels.size()), frame.plotWidth)) {
        drawXLabel(painter, frame, frame.xOfPoint(index, n), m_labels[index], 0.9 * m_fontSize);
    }
    QList<QPointF> points;
    for (int j = 0; j < n; ++j) {
        points.append(QPointF(frame.xOfPoint(j, n), frame.yOf(m_values[j], range.lower, range.upper)));
    }
    // A slope needs two points, so a single value is drawn as a dot alone.
    if (n >= 2) {
        double sumJ = 0, sumJ2 = 0, sumV = 0, sumJV = 0;
        for (int j = 0; j < n; ++j) {
            sumJ += j;
            sumJ2 += double(j) * j;
            sumV += m_values[j];
            sumJV += j * m_values[j];
        }
        // Values 1, 3, 5 at places 0, 1, 2 give d = 3*5 - 3*3 = 6, slope = (3*13 - 3*9) / 6 = 2
        // and intercept = (9 - 2*3) / 3 = 1.
        const double d = n * sumJ2 - sumJ * sumJ;
        if (std::abs(d) > 1e-9) {
            const double slope = (n * sumJV - sumJ * sumV) / d;
            const double intercept = (sumV - slope * sumJ) / n;
            painter.setPen(QPen(QColor(0x9E, 0x9E, 0x9E), 1.2));
            drawDashedLine(painter, QPointF(ChartFrame::kLeft, frame.yOf(intercept, range.lower, range.upper)),
                QPointF(frame.width - 16.0, frame.yOf(intercept + slope * (n - 1), range.lower, range.upper)));
        }
        // Drawn after the trend so that the data covers the dashes where they cross.
        painter.setPen(QPen(kTrendSteelBlue, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(points.constData(), static_cast<int>(points.size()));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(kTrendSteelBlue);
    for (const QPointF& point : points) {
        painter.drawEllipse(point, 4.0, 4.0);
    }
    painter.restore();
}

} // namespace tarvex::analysis
