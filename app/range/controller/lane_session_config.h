#pragma once

#include "range/controller/competition_context.h"
#include "range/controller/lane_state.h"
#include "target/session_config_message.h"

#include <optional>

namespace tarvex::range
{

// The one builder of a lane's session object (SESSION_CONFIG, lane_config,
// lane_snapshot, STATE_RESPONSE): finals and unlimited lanes carry 999 shots,
// shots per series follow the event. Nothing when the lane lacks a shooter,
// an event or a session type.
std::optional<target::SessionConfigMessage> laneSessionConfig(
    const LaneState& lane, const CompetitionContext& competition);

// "PREPARATION", "SIGHTING", "MATCH", "COMPLETE".
QString phaseText(training::MatchPhase phase);

} // namespace tarvex::range
