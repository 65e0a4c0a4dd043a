#pragma once

#include "training/event_type.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>

class QPainter;

namespace tarvex::analysis
{

// A group's circle in target millimetres and its colour.
struct GroupCircle {
    double centreX = 0.0;
    double centreY = 0.0;
    double radius = 0.0;
    QColor colour;

    bool operator==(const GroupCircle& other) const = default;
};

// The smallest circle around the points in the colour; no point gives (0, 0, 0), one point itself.
GroupCircle shotGroupCircle(const QList<QPointF>& points, const QColor& colour);

// Circles with a centre cross, each in its own colour, over a face of the same event, box and zoom.
class GroupCircleOverlay
{
public:
    GroupCircleOverlay(QList<GroupCircle> circles, training::EventType event, double zoom = 1.0);

    void paint(QPainter& painter, QSizeF size) const;
    bool shouldRepaint(const GroupCircleOverlay& previous) const;

private:
    QList<GroupCircle> m_circles;
    training::EventType m_event;
    double m_zoom;
};

} // namespace tarvex::analysis
