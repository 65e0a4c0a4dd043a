#pragma once

namespace tarvex::lane_display
{
class LaneModeViews;
} // namespace tarvex::lane_display

namespace tarvex::modes
{

// Puts the spread view in the lane's target panel while a DI Vedevu run is on the lane.
void installTxSpreadLaneTargetView(lane_display::LaneModeViews& views);

} // namespace tarvex::modes
