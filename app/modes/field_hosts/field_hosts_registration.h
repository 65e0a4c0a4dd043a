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

namespace tarvex::field
{

struct FieldModePresenter;

// Puts the desktop field modes among the solo screen's engines and lets the TX Finals, Zive Da and
// Championship Sim lobbies (through the history hooks) start them.
// A desktop run takes the locator's database and training data and the presenter's pages when its
// screen opens; the lane final of TX Finals runs on the given clock; a stopped lane run shows its
// result through the views; the lane runs go into the lane starts; a result's history action opens
// the track record the history hooks hold. The presenter, the starts and the hooks stay with their
// owner.
void installFieldModeHosts(shell::ServiceLocator& locator, const lane_display::LaneModeViews& views,
    solo::SoloModeEngines& engines, const FieldModePresenter& presenter,
    historical::LaneHistoricalStarts& starts, historical::ModeHistoryHooks& history,
    modes::ModeTimerSource& timers = modes::loopTimerSource());

} // namespace tarvex::field
