#pragma once

#include "range/controller/lane_state.h"

#include <QString>

namespace tarvex::range
{

// What a lane card shows, derived from the lane's state.
LaneStatus laneStatus(const LaneState& lane);
// "12/60" with a shot limit, else "12 shots".
QString shotCountLabel(const LaneState& lane);
// Remaining time of a timed session, else the elapsed time (microseconds).
qint64 displayTime(const LaneState& lane, qint64 nowUs);
// "59:59", or "01:00:05" from one hour on.
QString clockLabel(qint64 micros);
QString clockLabel(const LaneState& lane, qint64 nowUs);
// "-", "10.4", or "10* (10.4)" without decimal scoring.
QString lastShotLabel(const LaneState& lane);
// "587.3", or "560 (587.3)" without decimal scoring.
QString totalLabel(const LaneState& lane);
// The shooter's name that the lane holds, else "Lane <n>".
QString shooterLabel(const LaneState& lane);

} // namespace tarvex::range
