#pragma once

#include "analysis/session_analysis.h"
#include "training/event_type.h"

#include <QList>
#include <QPointF>

class QWidget;

namespace tarvex::analysis
{

// The session's hits (score above 0) with a position, in shot order.
QList<QPointF> sessionHits(const SessionAnalysis& session);
// The hits (score above 0) of every listed session, practice included, in list order.
QList<QPointF> placementShots(const QList<SessionAnalysis>& sessions);
// The player analysis screen's Shot Placement: heatmap, MPI drift and group-size trend over the
// competition sessions, and the clock positions.
QWidget* shotPlacementView(const QList<SessionAnalysis>& sessions, const ClockDistribution& clock,
    training::EventType event);
// The Match Analysis screen's Shot Placement: heatmap, the group's spread circle, group-size trend and
// the clock positions, with its own empty text.
QWidget* matchShotPlacementView(const QList<SessionAnalysis>& sessions, const ClockDistribution& clock,
    training::EventType event);

} // namespace tarvex::analysis
