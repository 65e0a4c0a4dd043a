#pragma once

#include "platform/json.h"
#include "range/controller/competition_context.h"
#include "range/controller/lane_session_config.h"
#include "range/controller/lane_state.h"

#include <optional>

namespace tarvex::range
{

class LaneBiometricsHub;
class LaneManager;

// The content of a lane_snapshot for one lane (the server adds type, lane, seq and session id).
// activeReview: the lane's held zero review ({shotNum, isSighting}), null when it holds none.
// showsMatch: the lane's sighters are shown as the match (a final's lane between its windows).
Json buildLaneSnapshot(const LaneManager& lanes, const CompetitionContext& competition,
    const LaneBiometricsHub* biometrics, int lane, qint64 nowUs, const Json& activeReview = nullptr,
    bool showsMatch = false);

} // namespace tarvex::range
