#pragma once

#include <QMap>
#include <QSizeF>

class QPainter;

namespace tarvex::analysis
{

// Hits per clock hour as a polygon over four rings, the hours holding at least 12 % in bold.
class ClockPositionChart
{
public:
    ClockPositionChart(QMap<int, int> counts, int total, double fontSize);

    void paint(QPainter& painter, QSizeF size) const;
    bool shouldRepaint(const ClockPositionChart& previous) const;

private:
    QMap<int, int> m_counts;
    int m_total;
    double m_fontSize;
};

} // namespace tarvex::analysis
