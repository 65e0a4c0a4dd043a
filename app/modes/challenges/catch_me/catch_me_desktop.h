#pragma once

#include "modes/challenges/catch_me/catch_me_screen_flow.h"
#include "modes/mode_timers.h"

namespace tarvex::solo
{
class HomeScreenController;
class SoloCatchMeSteps;
} // namespace tarvex::solo

namespace tarvex::modes
{

class CatchMeService;

// The desktop's one Zirav Ov service, kept by the modes registration over the registered database;
// null while no database is registered.
CatchMeService* desktopCatchMeService();
// How desktop runs are told: the modes' screens put theirs in at start.
void setCatchMeScreenPresenter(CatchMeScreenPresenter presenter);
// A run's steps for the solo screen, on the desktop service and the given clock.
solo::SoloCatchMeSteps* createCatchMeScreenFlow(solo::HomeScreenController& screen, ModeTimerSource& timers);
// Drops the service and the presenter.
void resetDesktopCatchMe();

} // namespace tarvex::modes
