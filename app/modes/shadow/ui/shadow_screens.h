#pragma once

#include "modes/mode_timers.h"

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::lane_display
{
class LaneModeViews;
} // namespace tarvex::lane_display

namespace tarvex::solo
{
struct SoloModeEngines;
} // namespace tarvex::solo

namespace tarvex::shadow
{

// Puts the Rizuro Vorize race, its result page, its track record and the English competition
// titles into the slots the solo screen, the lobbies and the historical choosers offer, and its lane
// result page and target view among the lane's mode views. Each page
// and each filed lane race takes the locator's database and share sheet when it opens or ends.
void installShadowFinalsScreens(shell::ServiceLocator& locator, lane_display::LaneModeViews& views,
    solo::SoloModeEngines& engines, modes::ModeTimerSource& timers = modes::loopTimerSource());
// What the views and the engines were given stays with their owner.
void uninstallShadowFinalsScreens();
// The clock of the lane races started from now on; none: the one installed.
void setShadowFinalsLaneTimers(modes::ModeTimerSource* timers);

} // namespace tarvex::shadow
