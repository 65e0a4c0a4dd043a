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

struct ChallengeDesktopPresenters;

// The challenges' desktop services, kept by the registry over its database.
void registerModeServices(shell::ServiceLocator& locator);

// Puts the modes among the solo screen's engines; a run takes the locator's service of its
// challenge and the presenters' views when its screen opens, and the clocks come from the given
// source. The presenters stay with their owner, who fills them.
void registerSoloModes(shell::ServiceLocator& locator, solo::SoloModeEngines& engines,
    const ChallengeDesktopPresenters& presenters, ModeTimerSource& timers = loopTimerSource());

} // namespace tarvex::modes
