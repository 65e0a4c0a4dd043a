#pragma once

#include "range/controller/lane_state.h"

#include <utility>

namespace tarvex::range
{

// A lane's running total and its current series' total as its event counts them: tenths for a
// decimal event, whole rings otherwise (the sum of the rings, not the tenths' sum rounded).
inline std::pair<double, double> shownLaneTotals(const LaneState& lane)
{
    double series = 0.0;
    for (const training::Shot& shot : lane.currentSeriesShots()) {
        series += lane.useDecimal ? shot.decimalScore : static_cast<double>(shot.score);
    }
    return { lane.useDecimal ? lane.totalScore : static_cast<double>(lane.totalScoreInt), series };
}

} // namespace tarvex::range
