#include "modes/range_simulation/ui/range_simulation_registration.h"

#include "modes/range_simulation/ui/past_matches_sheet.h"
#include "modes/range_simulation/ui/range_simulation_chooser_screen.h"
#include "range/dashboard/ui/academy_history_slot.h"
#include "range/registry/range_registry.h"
#include "shell/service_locator.h"
#include "shell/ui/role_screens.h"

namespace tarvex::simulation
{

void registerRangeSimulationScreens()
{
    shell::roleScreens().championshipSimulationChooser = [] {
        // The real lanes of a run shoot, store and reach the displays through the range's controller,
        // also when an earlier range session was left (Home) before TX ACADEMY was chosen.
        if (!range::runningControllerService()) {
            range::startControllerService(shell::ServiceLocator::instance());
        }
        return new RangeSimulationChooserScreen;
    };
    range::academyHistorySheet() = [](QWidget* dashboard) { PastMatchesSheet::open(dashboard); };
}

} // namespace tarvex::simulation
