#pragma once

#include "training/event_type.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace tarvex::analysis
{

// The scoring shots of one session; the label is for the screen's legend, the painter never draws it.
struct OverlayShotSet {
    QString label;
    QColor colour;
    QList<QPointF> shots;

    bool operator==(const OverlayShotSet& other) const = default;
};

// The shots of several sessions over one face, each session in its own colour, later sets on top.
class ShotOverlayChart
{
public:
    ShotOverlayChart(QList<OverlayShotSet> sets, training::EventType event, double zoom = 1.0);

    void paint(QPainter& painter, QSizeF size) const;
    bool shouldRepaint(const ShotOverlayChart& previous) const;

private:
    QList<OverlayShotSet> m_sets;
    training::EventType m_event;
    double m_zoom;
};

} // namespace tarvex::analysis
