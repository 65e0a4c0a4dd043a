#pragma once

#include "modes/mode_timers.h"

namespace tarvex::lane_display
{
class LaneModeViews;
} // namespace tarvex::lane_display

namespace tarvex::modes
{

// Puts the solo finals into the lane's mode views as the finals mode of a lane whose service
// brings none; its clocks come from the given source, which outlives the views.
void installLaneFinalsMode(lane_display::LaneModeViews& laneViews, ModeTimerSource& timers = loopTimerSource());

} // namespace tarvex::modes
