#pragma once

#include "modes/mode_timers.h"
#include "modes/ui/historical/lane/lane_chooser_pages.h"

#include <memory>

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::lane_display
{
class LaneModeViews;
} // namespace tarvex::lane_display

namespace tarvex::field
{

// The lane choosers' starts of Zive Da and Championship Sim: a lane solo session of the mode with
// its adapter and the metadata it reads back; false on a lane that is not standalone. With a
// database, a finished run of a kept athlete leaves its mode-history row there. A stopped run's
// result is shown through the presenter of its kind among the given views (none: not shown).
QCoro::Task<bool> startLaneRankMe(shell::Navigator& navigator,
    const lane_display::AcademySessionContext& context, historical::RankMeChoice choice,
    const lane_display::LaneModeViews* views, std::shared_ptr<storage::DatabaseHelper> database = nullptr);
QCoro::Task<bool> startLaneChampSim(shell::Navigator& navigator,
    const lane_display::AcademySessionContext& context, historical::ChampSimChoice choice,
    const lane_display::LaneModeViews* views, std::shared_ptr<storage::DatabaseHelper> database = nullptr);

// TX Finals: the lane's solo final beside the chooser's seven finalists, on the given clock; with a
// database, as above.
QCoro::Task<bool> startLaneTxFinals(shell::Navigator& navigator,
    const lane_display::AcademySessionContext& context, historical::TxFinalsChoice choice,
    const lane_display::LaneModeViews* views, modes::ModeTimerSource& timers,
    std::shared_ptr<storage::DatabaseHelper> database = nullptr);

} // namespace tarvex::field
