#pragma once

#include "training/enclosing_circle.h"
#include "target/ui/faces/target_painter.h"
#include "training/event_type.h"
#include "training/shot.h"

#include <QList>

#include <optional>

namespace tarvex::target
{

// The upper layer of the spread view: the threshold circle around the
// group, the group's own circle (red once it is wider than the threshold,
// green before) and a cross at its centre. Nothing without a threshold or
// without group shots.
class SpreadRingsPainter final : public TargetPainter
{
public:
    SpreadRingsPainter(training::EventType event, QList<training::Shot> groupShots,
        std::optional<double> thresholdMm, double zoom);

    void paint(QPainter& painter, QSizeF size) const override;
    bool differsFrom(const TargetPainter& previous) const override;

    const training::EnclosingCircle& groupCircle() const { return m_circle; }
    const QList<training::Shot>& groupShots() const { return m_groupShots; }
    std::optional<double> threshold() const { return m_threshold; }

private:
    training::EventType m_event;
    QList<training::Shot> m_groupShots;
    std::optional<double> m_threshold;
    double m_zoom;
    // Worked out once: a view paints far more often than its group changes.
    training::EnclosingCircle m_circle;
};

} // namespace tarvex::target
