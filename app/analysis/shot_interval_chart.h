#pragma once

#include <QList>
#include <QSizeF>
#include <QStringList>

class QPainter;

namespace tarvex::analysis
{

// The mean shot interval of each session as a bar from 0, with its deviation as an error bar.
class ShotIntervalChart
{
public:
    ShotIntervalChart(QList<double> means, QList<double> deviations, QStringList labels, double fontSize);

    void paint(QPainter& painter, QSizeF size) const;

private:
    QList<double> m_means;
    QList<double> m_deviations;
    QStringList m_labels;
    double m_fontSize;
};

} // namespace tarvex::analysis
