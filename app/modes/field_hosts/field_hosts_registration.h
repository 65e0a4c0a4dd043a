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

namespace tarvex::field
{

// Puts the desktop field modes among the solo screen's engines and lets the TX Finals, Zive Da and
// Championship Sim lobbies start them.
// A desktop run takes the locator's database and training data when its screen opens; the lane
// final of TX Finals runs on the given clock; a stopped lane run shows its result through the views.
void installFieldModeHosts(shell::ServiceLocator& locator, const lane_display::LaneModeViews& views,
    solo::SoloModeEngines& engines, modes::ModeTimerSource& timers = modes::loopTimerSource());
void uninstallFieldModeHosts();

} // namespace tarvex::field
