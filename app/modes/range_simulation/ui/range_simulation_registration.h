#pragma once

#include "modes/range_simulation/ui/simulation_services.h"

namespace tarvex::simulation
{

// The registry's services, looked up by the factories that open the simulation's first screens.
SimulationServices registeredSimulationServices();

// Puts the range simulation chooser behind the range-use choice's TX ACADEMY card.
void registerRangeSimulationScreens();

} // namespace tarvex::simulation
