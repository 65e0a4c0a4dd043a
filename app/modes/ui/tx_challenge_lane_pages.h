#pragma once

#include "lane_display/academy_session_context.h"

#include <QCoroTask>

#include <memory>

namespace tarvex::shell
{
class Navigator;
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::lane_display
{
class LaneModeViews;
} // namespace tarvex::lane_display

namespace tarvex::modes
{

class ModeTimerSource;

// The lane launcher's DI Vedevu ("spread") and VE Divodavodo ("challenger") pages: the stage
// chooser, and on a chosen stage the lane's solo session with a run of that stage, over the given
// database (none: the chooser shows no progress and no run starts) and on the given clock. True
// when a run was started.
QCoro::Task<bool> openTxSpreadLanePage(shell::Navigator& navigator,
    const lane_display::AcademySessionContext& context, std::shared_ptr<storage::DatabaseHelper> database,
    ModeTimerSource& timers);
QCoro::Task<bool> openTxTrainerLanePage(shell::Navigator& navigator,
    const lane_display::AcademySessionContext& context, std::shared_ptr<storage::DatabaseHelper> database,
    ModeTimerSource& timers);

// The two challenges' live panels over the lane shooting screen and their result presentations;
// an Olympic certificate's share sheet is the locator's when the result is shown.
void installTxChallengeLaneViews(shell::ServiceLocator& locator, lane_display::LaneModeViews& views);

} // namespace tarvex::modes
