#pragma once

#include <QMap>
#include <QSizeF>

class QPainter;

namespace tarvex::analysis
{

// One bar per ring value, 10 at the top, in the ring's colour, with its count and share.
class RingDistributionChart
{
public:
    RingDistributionChart(QMap<int, int> counts, int innerTens, int total, double fontSize);

    void paint(QPainter& painter, QSizeF size) const;

private:
    QMap<int, int> m_counts;
    int m_innerTens;
    int m_total;
    double m_fontSize;
};

} // namespace tarvex::analysis
