#include "modes/range_simulation/ui/range_simulation_registration.h"

#include "modes/range_simulation/ui/range_simulation_chooser_screen.h"
#include "shell/ui/role_screens.h"
#include "modes/range_simulation/ui/past_matches_sheet.h"
#include "range/dashboard/ui/academy_history_slot.h"

namespace tarvex::simulation
{

void registerRangeSimulationScreens()
{
    shell::roleScreens().championshipSimulationChooser = [] { return new RangeSimulationChooserScreen; };
    range::academyHistorySheet() = [](QWidget* dashboard) { PastMatchesSheet::open(dashboard); };
}

} // namespace tarvex::simulation
