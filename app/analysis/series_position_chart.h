#pragma once

#include <QMap>
#include <QSizeF>

class QPainter;

namespace tarvex::analysis
{

// One bar per series position (S0, S1, …) over a dashed mean, the best green and the worst red.
class SeriesPositionChart
{
public:
    SeriesPositionChart(QMap<int, double> averages, int bestPosition, int worstPosition, double fontSize);

    void paint(QPainter& painter, QSizeF size) const;

private:
    QMap<int, double> m_averages;
    int m_best;
    int m_worst;
    double m_fontSize;
};

} // namespace tarvex::analysis
