#pragma once

namespace tarvex::range
{

// Puts the range type screen in as the first screen of the range controller role.
void registerRangeLaneScreens();

} // namespace tarvex::range
