#pragma once

#include "platform/json.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

// The journal of one lane's session as the controller keeps it and replays it to a tablet: the
// session's configuration, each shot, the phase, the clock, a shot taken back or corrected, and the
// session's end. Each is written here and read here the way the tablet always has: a field of the
// wrong kind throws std::invalid_argument naming it, a missing one takes the lane's usual value.
namespace tarvex::display_protocol
{

// {"type", "lane", "data"}: the session's configuration, as the controller's session record writes it.
Json laneConfigToJson(int lane, const Json& data);
// The configuration: the message's "data" object, else the message itself where it holds a session's
// own fields (shooter, event, session); none otherwise.
std::optional<Json> laneConfigFromJson(const Json& message);

// A shot, written straight as text up to its sequence number, which the lane's journal adds and closes
// the message with: shotMapText is the shot's own map as its record writes it.
std::string laneShotOpening(int lane, std::string_view shotMapText, bool isSighting);
// The shot as the lane takes it, with "isSighting" from the message (true for a sighting shot's own
// type); none when the message carries no shot.
std::optional<Json> laneShotFromJson(const Json& message);

struct LanePhase {
    int lane = 0;
    // Upper case: "SIGHTING", "MATCH".
    QString phase;
};
Json lanePhaseToJson(const LanePhase& phase);
// Without a phase the lane is in its match.
LanePhase lanePhaseFromJson(const Json& message);

struct LaneTimer {
    int lane = 0;
    bool isPaused = false;
    // Whole seconds the session's clock has run.
    qint64 elapsed = 0;
    QString phase;
};
Json laneTimerToJson(const LaneTimer& timer);
// "paused" is taken where "isPaused" is missing; a null flag is false, a null clock 0.
LaneTimer laneTimerFromJson(const Json& message);

struct LaneShotVoid {
    int lane = 0;
    int shotIndex = 0;
    bool sighting = false;
    QString kind;
};
Json laneShotVoidToJson(const LaneShotVoid& voided);
// {"shotIndex", "sighting", "kind", "afterShot", and "round", "score" where the message has them}, the
// index made whole; none when the message names no shot.
std::optional<Json> laneShotVoidPayload(const Json& message);

Json laneShotOverrideToJson(int lane, int shotIndex, const Json& newShot);
// {"shot_index", "new_shot"}; none unless the index is a number and the new shot an object.
std::optional<Json> laneShotOverridePayload(const Json& message);

// The end of the session, its figures (reason, totals) following the lane in their own order.
Json laneSessionStopToJson(int lane, const Json& figures);
// {"reason" ("STOPPED" when missing), "totalScore", "totalShots"}.
Json laneSessionStopPayload(const Json& message);

} // namespace tarvex::display_protocol
