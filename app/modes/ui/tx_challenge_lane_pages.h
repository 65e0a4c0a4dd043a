#pragma once

#include "lane_display/academy_session_context.h"

#include <QCoroTask>

namespace tarvex::shell
{
class Navigator;
}

namespace tarvex::modes
{

class ModeTimerSource;

// The clock of the DI Vedevu and VE Divodavodo lane runs that the pages start: the event loop's
// unless one is set (a test's hand-driven clock); null puts the event loop's back.
void setTxChallengeLaneTimers(ModeTimerSource* timers);

// The lane launcher's DI Vedevu ("spread") and VE Divodavodo ("challenger") pages: the stage
// chooser, and on a chosen stage the lane's solo session with a run of that stage. True when a run
// was started.
QCoro::Task<bool> openTxSpreadLanePage(
    shell::Navigator& navigator, const lane_display::AcademySessionContext& context);
QCoro::Task<bool> openTxTrainerLanePage(
    shell::Navigator& navigator, const lane_display::AcademySessionContext& context);

// The two challenges' live panels over the lane shooting screen and their result presentations.
void installTxChallengeLaneViews();
void uninstallTxChallengeLaneViews();

} // namespace tarvex::modes
