#pragma once

#include "training/shot_group_stats.h"
#include "training/session_enums.h"
#include "training/shot.h"

#include <QList>
#include <QSizeF>

class QPainter;

namespace tarvex::analysis
{

// The mean point of impact of a report's hits and the ring at their mean radius about it (not the
// enclosing circle), over the report's face for its target type.
class MatchReportGroupOverlay
{
public:
    MatchReportGroupOverlay(QList<training::Shot> shots, double zoom, training::TargetType targetType);

    void paint(QPainter& painter, QSizeF size) const;
    bool shouldRepaint(const MatchReportGroupOverlay& previous) const;
    const training::ShotGroupStats& stats() const { return m_stats; }

private:
    double m_zoom;
    training::TargetType m_targetType;
    // Worked out once, when the overlay is made.
    training::ShotGroupStats m_stats;
    bool m_hasHit = false;
};

} // namespace tarvex::analysis
