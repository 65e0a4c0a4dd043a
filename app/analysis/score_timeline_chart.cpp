/*
 * Draws session scores as a timeline and provides the moving average that can be laid over it.
 * Values, labels, completion flags and averages are parallel lists joined by index, so point i
 * must mean the same session in each. paint() works in layers, from ticks and labels through the
 * lines and the average to the dots and the best marker, and later layers cover earlier ones.
 */
#include "analysis/score_timeline_chart.h"

#include "analysis/chart_axis.h"

#include <QPainter>

namespace tarvex::analysis
{

namespace
{

const QColor kTimelineLine(0x37, 0x41, 0x51);
const QColor kTimelineAverage(0xFF, 0x98, 0x00);
const QColor kTimelineBest(0xFF, 0xD7, 0x00);

} // namespace

ScoreTimelineChart::ScoreTimelineChart(QList<double> values, QStringList labels, QList<bool> completed,
    std::optional<QList<double>> movingAverage, std::optional<int> bestIndex, double fontSize)
    : m_values(std::move(values))
    , m_labels(std::move(labels))
    , m_completed(std::move(completed))
    , m_movingAverage(std::move(movingAverage))
    , m_bestIndex(bestIndex)
    , m_fontSize(fontSize)
{
}

// With a window of 3, the values 9, 6, 3, 12 become 9, 6, 6, 7: the first two are copied, then (9
// + 6 + 3) / 3 and (6 + 3 + 12) / 3. The result is as long as the input, which keeps the indices
// aligned.
std::optional<QList<double>> movingAverage(const QList<double>& values, int window)
{
    if (window < 1 || values.size() < window) {
        return std::nullopt;
    }
    QList<double> averages;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i < window - 1) {
            averages.append(values[i]);
            continue;
        }
        double sum = 0;
        for (qsizetype k = i - window + 1; k <= i; ++k) {
            sum += values[k];
        }
        averages.append(sum / window);
    }
    return averages;
}

void ScoreTimelineChart::paint(QPainter& painter, QSizeF size) const
{
    const ChartFrame frame(size);
    if (m_values.isEmpty() || !frame.isUsable()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The range comes from the scores alone; means of those scores cannot fall outside it.
    const ValueRange range = paddedRange(m_values, 0.10, false);
    drawValueTicks(painter, frame, range, m_fontSize);
    const int n = static_cast<int>(m_values.size());
    for (int index : thinnedLabelIndices(static_cast<int>(m_labels.size()), frame.plotWidth)) {
        drawXLabel(painter, frame, frame.xOfPoint(index, n), m_labels[index], 0.9 * m_fontSize);
    }
    const auto pointAt = [&](int j, double value) {
        return QPointF(frame.xOfPoint(j, n), frame.yOf(value, range.lower, range.upper));
    };
    // A session beyond the end of the flag list counts as not completed.
    const auto completedAt = [this](int j) { return j < m_completed.size() && m_completed[j]; };
    painter.setPen(QPen(kTimelineLine, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (int j = 0; j + 1 < n; ++j) {
        // One unfinished session breaks the line on both sides: with flags yes, yes, no, yes only
        // the first segment is drawn.
        if (completedAt(j) && completedAt(j + 1)) {
            painter.drawLine(pointAt(j, m_values[j]), pointAt(j + 1, m_values[j + 1]));
        }
    }
    if (m_movingAverage && !m_movingAverage->isEmpty()) {
        painter.setPen(QPen(kTimelineAverage, 1.5, Qt::SolidLine, Qt::RoundCap));
        // The second bound stops the average at the last score if its list is longer.
        for (int k = 0; k + 1 < m_movingAverage->size() && k + 1 < n; ++k) {
            drawDashedLine(painter, pointAt(k, (*m_movingAverage)[k]), pointAt(k + 1, (*m_movingAverage)[k + 1]));
        }
    }
    for (int j = 0; j < n; ++j) {
        if (completedAt(j)) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kTimelineLine);
        } else {
            painter.setPen(QPen(kTimelineLine, 1.5));
            painter.setBrush(Qt::NoBrush);
        }
        painter.drawEllipse(pointAt(j, m_values[j]), 4.0, 4.0);
    }
    // The index comes from the caller, so it is checked before it is used on the values.
    if (m_bestIndex && *m_bestIndex >= 0 && *m_bestIndex < n) {
        const QPointF best = pointAt(*m_bestIndex, m_values[*m_bestIndex]);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kTimelineBest);
        // At radius 7 the gold disc hides the dot of radius 4 drawn before it.
        painter.drawEllipse(best, 7.0, 7.0);
        QColor ring = kTimelineBest;
        ring.setAlpha(200);
        painter.setPen(QPen(ring, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(best, 7.0, 7.0);
    }
    painter.restore();
}

} // namespace tarvex::analysis
