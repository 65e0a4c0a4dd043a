#include "modes/range_simulation/ui/simulation_tick_slot.h"

namespace tarvex::simulation
{

std::shared_ptr<SimTickSource>& simulationTickSlot()
{
    static std::shared_ptr<SimTickSource> slot = std::make_shared<QtSimTickSource>();
    return slot;
}

} // namespace tarvex::simulation
