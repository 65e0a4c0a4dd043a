#pragma once

#include "modes/mode_timers.h"

namespace tarvex::modes
{

// Puts the modes into the slots the lane display and the solo screen offer; their clocks come
// from the given source.
void registerSoloModes(ModeTimerSource& timers = loopTimerSource());
// Takes them out again.
void unregisterSoloModes();

} // namespace tarvex::modes
