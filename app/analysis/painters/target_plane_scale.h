#pragma once

#include "training/event_type.h"
#include "training/session_enums.h"

#include <QPointF>
#include <QSizeF>

namespace tarvex::analysis
{

// Marks laid over a target face share its millimetre-to-pixel rule, so that each lands on its ring.
// Only the width of the box enters the scale.
double pixelsPerMm(training::EventType event, double boxWidth, double zoom);
// The face a match report draws under its overlays, by the report's target type.
double pixelsPerMmForTarget(training::TargetType targetType, double boxWidth, double zoom);
// The diameter of a shot mark: the pellet on the 10 m faces, the bullet on the others.
double shotCalibreMm(training::EventType event);
// Millimetres from the target centre, positive y below it, into the box.
QPointF targetPlanePoint(QPointF millimetres, QSizeF box, double pixelsPerMillimetre);

} // namespace tarvex::analysis
