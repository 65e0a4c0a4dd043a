#pragma once

#include "modes/range_simulation/sim_tick_source.h"

#include <memory>

namespace tarvex::simulation
{

// Where the live screens take their timers from: QTimer ticks unless a test put its own source in.
std::shared_ptr<SimTickSource>& simulationTickSlot();

} // namespace tarvex::simulation
