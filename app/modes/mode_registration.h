#pragma once

#include "modes/mode_timers.h"

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::modes
{

// The challenges' desktop services, kept by the registry over its database.
void registerModeServices(shell::ServiceLocator& locator);

// Puts the modes into the slots the lane display and the solo screen offer; a run takes the
// locator's service of its challenge when its screen opens, and the clocks come from the given source.
void registerSoloModes(shell::ServiceLocator& locator, ModeTimerSource& timers = loopTimerSource());
// Takes them out again.
void unregisterSoloModes();

} // namespace tarvex::modes
