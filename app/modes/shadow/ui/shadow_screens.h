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

namespace tarvex::historical
{
struct LaneHistoricalStarts;
class ModeHistoryHooks;
} // namespace tarvex::historical

namespace tarvex::solo
{
struct SoloModeEngines;
} // namespace tarvex::solo

namespace tarvex::shadow
{

struct ShadowDesktopPresenters;

// Puts the Rizuro Vorize race, its result page and its track record into the slots the solo screen,
// the history hooks and the historical choosers offer, and its lane result page and target view
// among the lane's mode views. Each page
// and each filed lane race takes the locator's database and share sheet when it opens or ends; the
// races, desktop and lane, take their clocks from the source.
void installShadowFinalsScreens(shell::ServiceLocator& locator, lane_display::LaneModeViews& views,
    solo::SoloModeEngines& engines, ShadowDesktopPresenters& presenters,
    historical::LaneHistoricalStarts& starts, historical::ModeHistoryHooks& history,
    modes::ModeTimerSource& timers = modes::loopTimerSource());
// What the views, the engines, the presenters, the lane starts and the hooks were given stays with
// their owner.

} // namespace tarvex::shadow
