#include "range/relay_run/ui/relay_run_registration.h"

#include "competition/competition_repository.h"

#include "range/relay_run/ui/comp_setup_screen.h"
#include "range/relay_run/ui/relay_results_screen.h"
#include "range/competition_ui/competition_screens.h"
#include "range/dashboard/ui/competition_dashboard_pages.h"
#include "shell/service_locator.h"
#include "shell/ui/role_screens.h"

namespace tarvex::range::contest
{

namespace
{

// The relay run, which asks to resume the relay the application stopped in; none without one.
QCoro::Task<QWidget*> interruptedRelayRun(shell::ServiceLocator& locator)
{
    if (!locator.isRegistered<competition::CompetitionRepository>()) {
        co_return nullptr;
    }
    const std::optional<Json> active = co_await locator.lookup<competition::CompetitionRepository>()->getActiveRelay();
    if (!active) {
        co_return nullptr;
    }
    co_return buildCompSetupScreen();
}

} // namespace

void registerRelayRunScreens(shell::ServiceLocator& locator)
{
    shell::roleScreens().competitionRelayRun = [] { return buildCompSetupScreen(); };
    shell::roleScreens().interruptedRelayOffer = [&locator] { return interruptedRelayRun(locator); };
    competitionScreens().relayRun = [] { return buildCompSetupScreen(); };
    competitionScreens().relayRunAt
        = [](const competition::Competition& competition, const competition::RelayGroup& group, const competition::Relay& relay) {
              return buildCompSetupScreen(CompSetupInputs { competition, group, relay });
          };
    range::competitionDashboardPages().relayResults
        = [](const competition::Competition&, const competition::Relay&) { return buildRelayResultsScreen(); };
}

} // namespace tarvex::range::contest
