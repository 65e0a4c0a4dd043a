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

// Puts Vidovu Rizod into the slots the solo screen, the history hooks and the lane chooser offer: the
// desktop race and its result page, the lane race and its result page, and the race gap bars of
// both shadow races (desktop side column, and lane mode panels among the lane's mode views). The lane's
// result page shares through the locator's actions and a run files into its database, each read when it is
// needed; both races take their clocks from the source.
void installShadowMatchScreens(shell::ServiceLocator& locator, lane_display::LaneModeViews& views,
    solo::SoloModeEngines& engines, ShadowDesktopPresenters& presenters,
    historical::LaneHistoricalStarts& starts, historical::ModeHistoryHooks& history,
    modes::ModeTimerSource& timers = modes::loopTimerSource());
// What the views, the engines, the presenters, the lane starts and the hooks were given stays with
// their owner.

} // namespace tarvex::shadow
