#pragma once

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;

namespace tarvex::analysis
{

// One value per session with its date label, a least-squares trend and the values joined in order.
class TrendLineChart
{
public:
    TrendLineChart(QList<double> values, QStringList labels, double fontSize);

    void paint(QPainter& painter, QSizeF size) const;
    bool shouldRepaint(const TrendLineChart& previous) const;

private:
    QList<double> m_values;
    QStringList m_labels;
    double m_fontSize;
};

} // namespace tarvex::analysis
