#pragma once

#include "training/event_type.h"
#include "training/shot.h"

#include <QList>

#include <optional>

namespace tarvex::solo
{

// The scoring radius the solo screen's automatic zoom fits the shots into, in mm.
double targetRadiusMm(std::optional<training::EventType> event);

// The solo screen's automatic zoom for the shots of the current series: one shot by its distance
// from the centre, more by the smallest enclosing circle of the hits; always within 1 to 8.
double autoZoomForShots(const QList<training::Shot>& shots, double targetRadius);

} // namespace tarvex::solo
