#pragma once

namespace tarvex::modes
{

// Puts the spread view in the lane's target panel while a DI Vedevu run is on the lane.
void installTxSpreadLaneTargetView();
void uninstallTxSpreadLaneTargetView();

} // namespace tarvex::modes
