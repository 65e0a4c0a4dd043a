#pragma once

#include "modes/mode_timers.h"

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::shadow
{

// Puts the Rizuro Vorize race, its result page, its track record and the English competition
// titles into the slots the solo screen, the lobbies and the historical choosers offer. Each page
// and each filed lane race takes the locator's database and share sheet when it opens or ends.
void installShadowFinalsScreens(
    shell::ServiceLocator& locator, modes::ModeTimerSource& timers = modes::loopTimerSource());
void uninstallShadowFinalsScreens();
// The clock of the lane races started from now on; none: the one installed.
void setShadowFinalsLaneTimers(modes::ModeTimerSource* timers);

} // namespace tarvex::shadow
