#include "range/relay_run/ui/relay_run_registration.h"

#include "range/relay_run/ui/comp_setup_screen.h"
#include "range/relay_run/ui/relay_results_screen.h"
#include "range/competition_ui/competition_screens.h"
#include "range/dashboard/ui/competition_dashboard_pages.h"
#include "shell/ui/role_screens.h"

namespace tarvex::competition
{

void registerRelayRunScreens()
{
    shell::roleScreens().competitionRelayRun = [] { return buildCompSetupScreen(); };
    competitionScreens().relayRun = [] { return buildCompSetupScreen(); };
    competitionScreens().relayRunAt
        = [](const Competition& competition, const RelayGroup& group, const Relay& relay) {
              return buildCompSetupScreen(CompSetupInputs { competition, group, relay });
          };
    range::competitionDashboardPages().relayResults
        = [](const Competition&, const Relay&) { return buildRelayResultsScreen(); };
}

} // namespace tarvex::competition
