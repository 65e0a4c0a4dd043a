/*
 * Draws the average score per series position as vertical bars on the shared chart frame. The
 * map's key order sets the order of the bars, and the dashed mean is painted first, so bars cover
 * it where they meet.
 */
#include "analysis/series_position_chart.h"

#include "analysis/chart_axis.h"

#include <QPainter>

namespace tarvex::analysis
{

SeriesPositionChart::SeriesPositionChart(QMap<int, double> averages, int bestPosition, int worstPosition, double fontSize)
    : m_averages(std::move(averages))
    , m_best(bestPosition)
    , m_worst(worstPosition)
    , m_fontSize(fontSize)
{
}

void SeriesPositionChart::paint(QPainter& painter, QSizeF size) const
{
    const ChartFrame frame(size);
    if (m_averages.isEmpty() || !frame.isUsable()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<double> values = m_averages.values();
    const ValueRange range = paddedRange(values, 0.15, true);
    drawValueTicks(painter, frame, range, m_fontSize);
    double sum = 0;
    for (double value : values) {
        sum += value;
    }
    // Each position weighs the same here, however many series lie behind its average. The empty
    // check above keeps the divisor from being zero.
    const double mean = sum / values.size();
    painter.setPen(QPen(QColor(0x9E, 0x9E, 0x9E), 1.2));
    drawDashedLine(painter, QPointF(ChartFrame::kLeft, frame.yOf(mean, range.lower, range.upper)),
        QPointF(frame.width - 16.0, frame.yOf(mean, range.lower, range.upper)));
    const double slot = frame.plotWidth / values.size();
    int j = 0;
    for (auto it = m_averages.cbegin(); it != m_averages.cend(); ++it, ++j) {
        // Slots follow the rank in the map, not the key, so a missing position leaves no gap. A
        // slot of 50 has a 7.5 margin, a bar of 35 and its label centred at 25.
        const double left = ChartFrame::kLeft + j * slot + 0.15 * slot;
        const double top = frame.yOf(it.value(), range.lower, range.upper);
        // Best is tested first, so a lone bar that is both best and worst is green.
        const QColor fill = it.key() == m_best ? QColor(0x4C, 0xAF, 0x50)
            : it.key() == m_worst              ? QColor(0xF4, 0x43, 0x36)
                                               : QColor(0x6B, 0x72, 0x80);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRect(QRectF(left, top, 0.7 * slot, frame.plotBottom - top));
        drawXLabel(painter, frame, left + 0.35 * slot, QStringLiteral("S%1").arg(it.key()), m_fontSize);
    }
    painter.restore();
}

} // namespace tarvex::analysis
