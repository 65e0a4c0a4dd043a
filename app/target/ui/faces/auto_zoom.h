#pragma once

#include "training/event_type.h"
#include "training/shot.h"

#include <QList>

namespace tarvex::target
{

// The face-aware zoom: the largest coordinate of any shot (not its distance)
// fitted into the face's visible radius, within 1..maxZoom (maxZoom >= 1).
// Writes one debug line.
double autoZoomFor(const QList<training::Shot>& shots, training::EventType event, double maxZoom = 4.0);

// The simple zoom from the farthest shot's distance, within 1..4; no log line.
double autoZoomForShots(const QList<training::Shot>& shots, training::EventType event);

} // namespace tarvex::target
