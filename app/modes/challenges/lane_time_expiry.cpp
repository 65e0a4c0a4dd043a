/*
 * Works out from the display state alone whether the match clock ended a run before its last shot.
 */
#include "modes/challenges/lane_time_expiry.h"

#include "lane_display/display_state.h"

namespace tarvex::modes
{

std::optional<int> laneTimeRanOutAt(const lane_display::DisplayState& state, qint64 nowMs, int shotLimit)
{
    if (state.phase != training::MatchPhase::match || state.isPaused || state.phaseDuration <= 0
        || state.displayRemaining(nowMs) > 0) {
        return std::nullopt;
    }
    const int fired = static_cast<int>(state.matchShots.size());
    // With a limit of 60, 59 shots give 59 and 60 give none.
    if (fired >= shotLimit) {
        return std::nullopt;
    }
    return fired;
}

} // namespace tarvex::modes
