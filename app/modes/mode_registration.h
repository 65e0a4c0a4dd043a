#pragma once

namespace tarvex::modes
{

// Puts the modes into the slots the lane display and the solo screen offer.
void registerSoloModes();

} // namespace tarvex::modes
