#pragma once

#include "modes/challenges/challenge_desktop_presenters.h"
#include "modes/field_hosts/field_mode_presenter.h"
#include "modes/range_simulation/sim_tick_source.h"
#include "modes/shadow/shadow_desktop_presenters.h"
#include "modes/ui/historical/lane/lane_chooser_pages.h"
#include "modes/ui/historical/lobbies/mode_history_hooks.h"

namespace tarvex::composition
{

// What the modes' screens fill for the runs they start later: the desktop challenges', shadow
// races' and field modes' views, the starts the lane's historical choosers run, and what the lobbies
// and history pages of one mode find of the others; and the clock the simulation's live runs take
// their timers from. Filled while the screens are registered and read when a run's screen opens, so
// whoever owns them must outlive every such screen.
struct ModeRegisters {
    modes::ChallengeDesktopPresenters challenges;
    shadow::ShadowDesktopPresenters shadow;
    field::FieldModePresenter field;
    historical::LaneHistoricalStarts laneStarts;
    historical::ModeHistoryHooks history;
    std::shared_ptr<simulation::SimTickSource> simulationTicks = simulation::simulationTicksFromEnvironment();
};

} // namespace tarvex::composition
