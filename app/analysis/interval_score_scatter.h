#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>

class QPainter;

namespace tarvex::analysis
{

// One dot per session at (mean shot interval in seconds, score), on both axes' ticks.
class IntervalScoreScatter
{
public:
    IntervalScoreScatter(QList<QPointF> points, double fontSize);

    void paint(QPainter& painter, QSizeF size) const;
    bool shouldRepaint(const IntervalScoreScatter& previous) const;
    // The x-axis tick values.
    QList<double> xTicks() const;

private:
    QList<QPointF> m_points;
    double m_fontSize;
};

} // namespace tarvex::analysis
