/*
 * Paints one bar per session mean, with an optional error bar and label, on a value axis in
 * seconds. paint() first finds the highest point over all bars, then draws every bar against that
 * shared scale. Deviations and labels are matched to means by position and may be shorter lists.
 */
#include "analysis/shot_interval_chart.h"

#include "analysis/chart_axis.h"

#include <QPainter>

#include <algorithm>

namespace tarvex::analysis
{

ShotIntervalChart::ShotIntervalChart(QList<double> means, QList<double> deviations, QStringList labels, double fontSize)
    : m_means(std::move(means))
    , m_deviations(std::move(deviations))
    , m_labels(std::move(labels))
    , m_fontSize(fontSize)
{
}

void ShotIntervalChart::paint(QPainter& painter, QSizeF size) const
{
    const ChartFrame frame(size);
    if (m_means.isEmpty() || !frame.isUsable()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A mean without a deviation counts as 0 and gets no error bar.
    const auto deviation = [this](qsizetype j) { return j < m_deviations.size() ? m_deviations[j] : 0.0; };
    double top = 0;
    for (qsizetype j = 0; j < m_means.size(); ++j) {
        top = std::max(top, m_means[j] + deviation(j));
    }
    // Leaves 15% of headroom: a mean of 2.0 with a deviation of 0.5 gives 2.875. When nothing is
    // above 0, the 1.0 keeps the axis from having no height.
    top = top > 0 ? 1.15 * top : 1.0;
    // The value axis runs from 0, so its ticks start there too.
    drawValueTicks(painter, frame, ValueRange { 0.0, top }, m_fontSize, QStringLiteral("s"));
    const double slot = frame.plotWidth / m_means.size();
    for (qsizetype j = 0; j < m_means.size(); ++j) {
        // In a slot 100 wide the bar runs from 15 to 85 and its middle is at 50.
        const double left = ChartFrame::kLeft + j * slot + 0.15 * slot;
        const double middle = left + 0.35 * slot;
        const double y = frame.yOf(m_means[j], 0.0, top);
        // Reset for each bar, since the previous error bar leaves its own pen set.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x37, 0x41, 0x51));
        painter.drawRect(QRectF(left, y, 0.7 * slot, frame.plotBottom - y));
        if (deviation(j) > 0) {
            const double high = frame.yOf(m_means[j] + deviation(j), 0.0, top);
            // Stops at 0, so a deviation larger than its mean does not run below the axis.
            const double low = frame.yOf(std::max(m_means[j] - deviation(j), 0.0), 0.0, top);
            painter.setPen(QPen(QColor(0x61, 0x61, 0x61), 1.5));
            painter.drawLine(QPointF(middle, high), QPointF(middle, low));
            painter.drawLine(QPointF(middle - 0.21 * slot, high), QPointF(middle + 0.21 * slot, high));
            painter.drawLine(QPointF(middle - 0.21 * slot, low), QPointF(middle + 0.21 * slot, low));
        }
        if (j < m_labels.size()) {
            drawXLabel(painter, frame, middle, m_labels[j], 0.9 * m_fontSize);
        }
    }
    painter.restore();
}

} // namespace tarvex::analysis
