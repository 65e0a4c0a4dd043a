#pragma once

#include "training/shot_group_stats.h"
#include "target/ui/faces/target_painter.h"
#include "training/session_enums.h"
#include "training/shot.h"

#include <QList>

namespace tarvex::target
{

// The mean point of impact and the group circle of the hits, drawn over a
// face of the same size; no background.
class ShotGroupOverlayPainter final : public TargetPainter
{
public:
    ShotGroupOverlayPainter(QList<training::Shot> shots, double zoom, training::TargetType targetType);

    void paint(QPainter& painter, QSizeF size) const override;
    bool differsFrom(const TargetPainter& previous) const override;

    const training::ShotGroupStats& stats() const { return m_stats; }

    // Pixels per millimetre for a target type, the zoom as given.
    static double scaleFor(training::TargetType targetType, double viewWidth, double zoom);

private:
    training::ShotGroupStats m_stats;
    double m_zoom;
    training::TargetType m_targetType;
};

} // namespace tarvex::target
