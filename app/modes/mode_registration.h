#pragma once

#include "modes/mode_timers.h"

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::solo
{
struct SoloModeEngines;
} // namespace tarvex::solo

namespace tarvex::modes
{

// The challenges' desktop services, kept by the registry over its database.
void registerModeServices(shell::ServiceLocator& locator);

// Puts the modes among the solo screen's engines; a run takes the locator's service of its
// challenge when its screen opens, and the clocks come from the given source.
void registerSoloModes(shell::ServiceLocator& locator, solo::SoloModeEngines& engines,
    ModeTimerSource& timers = loopTimerSource());
// Takes out what is not the engines' (those stay with their owner).
void unregisterSoloModes();

} // namespace tarvex::modes
