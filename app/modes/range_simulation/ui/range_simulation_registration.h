#pragma once

#include "modes/range_simulation/ui/simulation_services.h"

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

// The locator's services, looked up by the factories that open the simulation's first screens.
SimulationServices registeredSimulationServices(shell::ServiceLocator& locator);

// Puts the range simulation chooser behind the range-use choice's TX ACADEMY card and the list of
// saved runs into the dashboard's pages; its screens take the locator's services when they open.
void registerRangeSimulationScreens(
    shell::RoleScreens& roles, shell::ServiceLocator& locator, range::CompetitionDashboardPages& dashboardPages);

} // namespace tarvex::simulation
