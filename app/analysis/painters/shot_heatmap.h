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
    const QList<int>& alphas() const { return m_alphas; }

private:
    QList<QPointF> m_shots;
    training::EventType m_event;
    double m_zoom;
    // Counted once: the pair count is quadratic and a view paints far more often than it changes.
    QList<int> m_alphas;
};

} // namespace tarvex::analysis
