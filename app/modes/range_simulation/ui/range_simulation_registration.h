#pragma once

#include "modes/range_simulation/ui/simulation_services.h"

#include <memory>

namespace tarvex::shell
{
class ServiceLocator;
struct RoleScreens;
} // namespace tarvex::shell

namespace tarvex::range
{
struct CompetitionDashboardPages;
} // namespace tarvex::range

namespace tarvex::simulation
{

// The locator's services, looked up by the factories that open the simulation's first screens, and
// the tick source the live runs take their timers from.
SimulationServices registeredSimulationServices(
    shell::ServiceLocator& locator, std::shared_ptr<SimTickSource> ticks);

// Puts the range simulation chooser behind the range-use choice's TX ACADEMY card and the list of
// saved runs into the dashboard's pages; its screens take the locator's services when they open,
// and its live runs their timers from ticks.
void registerRangeSimulationScreens(shell::RoleScreens& roles, shell::ServiceLocator& locator,
    range::CompetitionDashboardPages& dashboardPages, std::shared_ptr<SimTickSource> ticks);

} // namespace tarvex::simulation
