#include "modes/range_simulation/ui/range_simulation_registration.h"

#include "modes/range_simulation/ui/range_simulation_chooser_screen.h"
#include "shell/ui/role_screens.h"

namespace tarvex::simulation
{

void registerRangeSimulationScreens()
{
    shell::roleScreens().championshipSimulationChooser = [] { return new RangeSimulationChooserScreen; };
}

} // namespace tarvex::simulation
