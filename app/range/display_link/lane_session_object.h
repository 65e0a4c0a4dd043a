#pragma once

#include "platform/json.h"
#include "range/controller/competition_context.h"
#include "range/controller/lane_state.h"
#include "target/session_config_message.h"

#include <optional>

namespace tarvex::range
{

class LaneBiometricsHub;
class LaneManager;

// The one builder of a lane's session object (SESSION_CONFIG, lane_config,
// lane_snapshot, STATE_RESPONSE): finals and unlimited lanes carry 999 shots,
// shots per series follow the event. Nothing when the lane lacks a shooter,
// an event or a session type.
std::optional<target::SessionConfigMessage> laneSessionConfig(
    const LaneState& lane, const CompetitionContext& competition);

// "PREPARATION", "SIGHTING", "MATCH", "COMPLETE".
QString phaseText(training::MatchPhase phase);

// The content of a lane_snapshot for one lane (the server adds type, lane, seq and session id).
// activeReview: the lane's held zero review ({shotNum, isSighting}), null when it holds none.
Json buildLaneSnapshot(const LaneManager& lanes, const CompetitionContext& competition,
    const LaneBiometricsHub* biometrics, int lane, qint64 nowUs, const Json& activeReview = nullptr);

} // namespace tarvex::range
