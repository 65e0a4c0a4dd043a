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
// A run's steps for the solo screen, on the service and the given clock, told through the
// presenter; null without a service.
solo::SoloCatchMeSteps* createCatchMeScreenFlow(solo::HomeScreenController& screen, CatchMeService* service,
    ModeTimerSource& timers, const CatchMeScreenPresenter& presenter);

} // namespace tarvex::modes
