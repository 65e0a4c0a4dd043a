#pragma once

#include <QtGlobal>

#include <optional>

namespace tarvex::lane_display
{
struct DisplayState;
}

namespace tarvex::modes
{

// The match shots fired when the lane's match time has run out with shots still to fire: in the
// match phase, not paused, with a time limit and none of it left. None otherwise.
std::optional<int> laneTimeRanOutAt(const lane_display::DisplayState& state, qint64 nowMs, int shotLimit);

} // namespace tarvex::modes
