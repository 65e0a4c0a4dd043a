/*
 * Collects the services the range simulation needs and hooks its first screens into the shell and
 * the dashboard. registerRangeSimulationScreens only stores two factories; each builds a fresh
 * SimulationServices through registeredSimulationServices when it is called, so a service
 * registered after this setup is still found. Both factories hold the locator by reference and
 * share one tick source.
 */
#include "modes/range_simulation/ui/range_simulation_registration.h"

#include "audio/crowd_fx.h"
#include "competition/finals/announcer.h"
#include "modes/range_simulation/tx_finals_range_outputs.h"
#include "modes/range_simulation/ui/past_matches_sheet.h"
#include "modes/range_simulation/ui/range_simulation_chooser_screen.h"
#include "modes/range_simulation/ui/simulation_services.h"
#include "players/player_repository.h"
#include "players/ui/match_report_slot.h"
#include "range/dashboard/ui/competition_dashboard_pages.h"
#include "range/registry/range_registry.h"
#include "shell/app_settings_repository.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "shell/system_actions.h"
#include "shell/ui/role_screens.h"
#include "storage/database_helper.h"
#include "target/network_scan.h"
#include "training/session_repository.h"

namespace tarvex::simulation
{

SimulationServices registeredSimulationServices(
    shell::ServiceLocator& locator, std::shared_ptr<SimTickSource> ticks)
{
    SimulationServices services;
    services.database = shell::lookupIfRegistered<storage::DatabaseHelper>(locator);
    services.players = shell::lookupIfRegistered<players::PlayerRepository>(locator);
    services.sessions = shell::lookupIfRegistered<training::SessionRepository>(locator);
    services.scan = shell::lookupIfRegistered<target::NetworkScan>(locator);
    services.settings = shell::lookupIfRegistered<shell::AppSettingsRepository>(locator);
    services.announcer = shell::lookupIfRegistered<finals::Announcer>(locator);
    services.crowd = shell::lookupIfRegistered<audio::CrowdFx>(locator);
    // The outputs are resolved only when a caller passes its real lanes. The lambda keeps a
    // reference to the locator, so the locator must outlive every copy of these services.
    services.finalsOutputs
        = [&locator](const QList<int>& realLanes) { return rangeFinalsOutputs(locator, realLanes); };
    services.actions = shell::registeredSystemActions(locator);
    services.ticks = std::move(ticks);
    services.reports = players::ui::registeredMatchReportPages(locator);
    return services;
}

void registerRangeSimulationScreens(shell::RoleScreens& roles, shell::ServiceLocator& locator,
    range::CompetitionDashboardPages& dashboardPages, std::shared_ptr<SimTickSource> ticks)
{
    // ticks is captured as a shared_ptr copy, which keeps the tick source alive as long as the
    // factory exists. Each call copies it again, so the factory can run more than once.
    roles.championshipSimulationChooser = [&locator, ticks] {
        // The real lanes of a run shoot, store and reach the displays through the range's controller,
        // also when an earlier range session was left (Home) before TX ACADEMY was chosen.
        if (!range::runningControllerService()) {
            range::startControllerService(locator);
        }
        return new RangeSimulationChooserScreen(registeredSimulationServices(locator, ticks));
    };
    // Unlike the chooser's factory, this one does not start the controller service; it only opens
    // the sheet on the dashboard that calls it.
    dashboardPages.academyHistory = [&locator, ticks](QWidget* dashboard) {
        PastMatchesSheet::open(dashboard, registeredSimulationServices(locator, ticks));
    };
}

} // namespace tarvex::simulation
