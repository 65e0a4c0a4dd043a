#include "display_protocol/lane_session_messages.h"

#include "display_protocol/lane_link_fields.h"
#include "display_protocol/message_types.h"

namespace tarvex::display_protocol
{

namespace
{

using lane_link_fields::flag;
using lane_link_fields::member;
using lane_link_fields::textOr;
using lane_link_fields::truncated;
using lane_link_fields::valueOr;

// The lane a message names, for its reader's record; the tablet takes the lane by its own rule.
int laneOf(const Json& message)
{
    const Json* lane = member(message, "lane");
    return lane != nullptr && lane->is_number_integer() ? lane->get<int>() : 0;
}

} // namespace

Json laneConfigToJson(int lane, const Json& data)
{
    return Json { { "type", kLaneConfig }, { "lane", lane }, { "data", data } };
}

std::optional<Json> laneConfigFromJson(const Json& message)
{
    if (const Json* data = member(message, "data"); data != nullptr && data->is_object()) {
        return *data;
    }
    if (message.contains("shooter") || message.contains("event") || message.contains("session")) {
        return message;
    }
    return std::nullopt;
}

std::string laneShotOpening(int lane, std::string_view shotMapText, bool isSighting)
{
    // {"type", "lane", "shot", "isSighting", and then "seq"} as the tree would be dumped.
    std::string text = R"({"type":")";
    text += kLaneShot;
    text += R"(","lane":)";
    text += std::to_string(lane);
    text += R"(,"shot":)";
    text += shotMapText;
    text += isSighting ? R"(,"isSighting":true)" : R"(,"isSighting":false)";
    return text;
}

std::optional<Json> laneShotFromJson(const Json& message)
{
    Json shot;
    if (const Json* value = member(message, "shot"); value != nullptr && value->is_object()) {
        shot = *value;
    } else if (message.contains("x")) {
        shot = message;
    } else {
        return std::nullopt;
    }
    if (const Json* sighting = member(message, "isSighting")) {
        shot["isSighting"] = *sighting;
    } else if (textOr(message, "type", QString()) == QLatin1String(kLaneSightingShot)) {
        shot["isSighting"] = true;
    }
    return shot;
}

Json lanePhaseToJson(const LanePhase& phase)
{
    return Json { { "type", kLanePhase }, { "lane", phase.lane }, { "phase", phase.phase } };
}

LanePhase lanePhaseFromJson(const Json& message)
{
    return LanePhase { laneOf(message), textOr(message, "phase", QStringLiteral("MATCH")).toUpper() };
}

Json laneTimerToJson(const LaneTimer& timer)
{
    return Json { { "type", kLaneTimer }, { "lane", timer.lane }, { "isPaused", timer.isPaused },
        { "elapsed", timer.elapsed }, { "phase", timer.phase } };
}

LaneTimer laneTimerFromJson(const Json& message)
{
    LaneTimer timer;
    timer.lane = laneOf(message);
    if (const Json* value = member(message, "isPaused")) {
        timer.isPaused = flag(*value);
    } else if (const Json* other = member(message, "paused")) {
        timer.isPaused = flag(*other);
    }
    const Json* elapsed = member(message, "elapsed");
    timer.elapsed = elapsed == nullptr || elapsed->is_null() ? 0 : truncated(*elapsed, "elapsed");
    timer.phase = textOr(message, "phase", QStringLiteral("MATCH")).toUpper();
    return timer;
}

Json laneShotVoidToJson(const LaneShotVoid& voided)
{
    return Json { { "type", kLaneShotVoid }, { "lane", voided.lane }, { "shot_index", voided.shotIndex },
        { "sighting", voided.sighting }, { "kind", voided.kind } };
}

std::optional<Json> laneShotVoidPayload(const Json& message)
{
    const Json* index = member(message, "shot_index");
    if (index == nullptr || index->is_null()) {
        index = member(message, "shotIndex");
    }
    if (index == nullptr || index->is_null()) {
        return std::nullopt;
    }
    Json data { { "shotIndex", truncated(*index, "shot_index") },
        { "sighting", valueOr(message, "sighting", false) },
        { "kind", valueOr(message, "kind", "violation") } };
    if (const Json* after = member(message, "afterShot")) {
        data["afterShot"] = *after;
    } else {
        data["afterShot"] = valueOr(message, "after_shot");
    }
    for (const char* key : { "round", "score" }) {
        if (const Json* value = member(message, key)) {
            data[key] = *value;
        }
    }
    return data;
}

Json laneShotOverrideToJson(int lane, int shotIndex, const Json& newShot)
{
    return Json { { "type", kLaneShotOverride }, { "lane", lane }, { "shot_index", shotIndex },
        { "new_shot", newShot } };
}

std::optional<Json> laneShotOverridePayload(const Json& message)
{
    const Json* index = member(message, "shot_index");
    const Json* shot = member(message, "new_shot");
    if (index == nullptr || !index->is_number() || shot == nullptr || !shot->is_object()) {
        return std::nullopt;
    }
    return Json { { "shot_index", truncated(*index, "shot_index") }, { "new_shot", *shot } };
}

Json laneSessionStopToJson(int lane, const Json& figures)
{
    Json message { { "type", kLaneSessionStop }, { "lane", lane } };
    for (auto it = figures.begin(); it != figures.end(); ++it) {
        message[it.key()] = it.value();
    }
    return message;
}

Json laneSessionStopPayload(const Json& message)
{
    return Json { { "reason", valueOr(message, "reason", "STOPPED") },
        { "totalScore", valueOr(message, "totalScore", 0.0) },
        { "totalShots", valueOr(message, "totalShots", 0) } };
}

} // namespace tarvex::display_protocol
