#pragma once

namespace tarvex::simulation
{

// Puts the range simulation chooser behind the range-use choice's TX ACADEMY card.
void registerRangeSimulationScreens();

} // namespace tarvex::simulation
