#pragma once

#include "analysis/biometric_trend.h"

#include <QList>
#include <QSizeF>

class QPainter;

namespace tarvex::analysis
{

// One headband measure across the sessions, oldest first, as a green line over a faint grid; rows
// without the measure leave a gap in x that the line joins across.
class BiometricTrendChart
{
public:
    BiometricTrendChart(QList<BiometricTrendPoint> rows, BiometricTrendSeries series);

    void paintTrendChart(QPainter& painter, QSizeF size) const;
    void paint(QPainter& painter, QSizeF size) const { paintTrendChart(painter, size); }
    // Whether this chart, replacing previous, must draw again: another measure, another number of
    // rows, or another measure's value (present or not) at some row.
    bool shouldRepaint(const BiometricTrendChart& previous) const;
    // The line's points in the box, in row order.
    QList<QPointF> points(QSizeF size) const;

private:
    QList<BiometricTrendPoint> m_rows;
    BiometricTrendSeries m_series;
};

} // namespace tarvex::analysis
