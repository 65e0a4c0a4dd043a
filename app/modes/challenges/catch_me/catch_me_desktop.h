#pragma once

#include "modes/challenges/catch_me/catch_me_screen_flow.h"
#include "modes/mode_timers.h"

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::solo
{
class HomeScreenController;
class SoloCatchMeSteps;
} // namespace tarvex::solo

namespace tarvex::modes
{

class CatchMeService;

// The desktop's one Zirav Ov service, which the registry keeps over its database.
void registerCatchMeServices(shell::ServiceLocator& locator);
// How desktop runs are told: the modes' screens put theirs in at start.
void setCatchMeScreenPresenter(CatchMeScreenPresenter presenter);
// A run's steps for the solo screen, on the service and the given clock; null without a service.
solo::SoloCatchMeSteps* createCatchMeScreenFlow(
    solo::HomeScreenController& screen, CatchMeService* service, ModeTimerSource& timers);
// Drops the presenter.
void resetDesktopCatchMe();

} // namespace tarvex::modes
