#pragma once

#include "training/event_type.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QStringList>

class QPainter;

namespace tarvex::analysis
{

// The mean point of impact of each session, oldest first, joined in order; older sessions fainter. The
// markers keep their pixel size at every scale.
class MpiDriftChart
{
public:
    MpiDriftChart(QList<QPointF> points, QStringList labels, training::EventType event, double fontSize);

    void paint(QPainter& painter, QSizeF size) const;
    bool shouldRepaint(const MpiDriftChart& previous) const;
    // Opacities (of 255) of the segments, the marker fills and the marker rings, in order.
    QList<int> segmentAlphas() const;
    QList<int> fillAlphas() const;
    QList<int> ringAlphas() const;

private:
    QList<QPointF> m_points;
    QStringList m_labels;
    training::EventType m_event;
    double m_fontSize;
};

} // namespace tarvex::analysis
