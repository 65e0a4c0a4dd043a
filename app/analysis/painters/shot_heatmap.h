#pragma once

#include "training/event_type.h"

#include <QList>
#include <QPointF>
#include <QSizeF>

class QPainter;

namespace tarvex::analysis
{

// Every shot as a red disc, more opaque the more neighbours it has within 8 mm; laid over a target face
// of the same event, box and zoom.
class ShotHeatmap
{
public:
    ShotHeatmap(QList<QPointF> shots, training::EventType event, double zoom = 1.0);

    void paint(QPainter& painter, QSizeF size) const;
    bool shouldRepaint(const ShotHeatmap& previous) const;
    // The disc opacity (of 255) of each shot, in list order.
    QList<int> alphas() const;

private:
    QList<QPointF> m_shots;
    training::EventType m_event;
    double m_zoom;
};

} // namespace tarvex::analysis
