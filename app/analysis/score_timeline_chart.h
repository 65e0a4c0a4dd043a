#pragma once

#include <QList>
#include <QSizeF>
#include <QStringList>

#include <optional>

class QPainter;

namespace tarvex::analysis
{

// Per session its score, joined only between completed neighbours, with a dashed moving average and
// the best session ringed in gold.
class ScoreTimelineChart
{
public:
    ScoreTimelineChart(QList<double> values, QStringList labels, QList<bool> completed,
        std::optional<QList<double>> movingAverage, std::optional<int> bestIndex, double fontSize);

    void paint(QPainter& painter, QSizeF size) const;
    bool shouldRepaint(const ScoreTimelineChart&) const { return true; }

private:
    QList<double> m_values;
    QStringList m_labels;
    QList<bool> m_completed;
    std::optional<QList<double>> m_movingAverage;
    std::optional<int> m_bestIndex;
    double m_fontSize;
};

// Point i is the mean of points i − window + 1 … i; the first window − 1 points stay as they are. None
// with fewer than window values.
std::optional<QList<double>> movingAverage(const QList<double>& values, int window);

} // namespace tarvex::analysis
