#include "display_protocol/lane_finals_messages.h"

#include "display_protocol/message_types.h"

namespace tarvex::display_protocol
{

namespace
{

// The value as it came, the fallback (null unless told) when the message has no such key.
Json valueOf(const Json& message, const char* key, Json fallback = nullptr)
{
    const auto found = message.find(key);
    return found == message.end() ? std::move(fallback) : *found;
}

} // namespace

Json lanePositionToJson(const LanePosition& position)
{
    Json message { { "type", kLanePosition }, { "lane", position.lane }, { "rank", position.rank },
        { "totalShooters", position.totalShooters } };
    if (position.gapNext) {
        message["gapNext"] = *position.gapNext;
    }
    if (position.gapLeader) {
        message["gapLeader"] = *position.gapLeader;
    }
    return message;
}

Json lanePositionPayload(const Json& message)
{
    Json data { { "rank", valueOf(message, "rank") },
        { "totalShooters", valueOf(message, "totalShooters") } };
    for (const char* key : { "gapNext", "gapLeader" }) {
        if (const auto found = message.find(key); found != message.end()) {
            data[key] = *found;
        }
    }
    return data;
}

Json laneFinalsTimerToJson(const LaneFinalsTimer& timer)
{
    return Json { { "type", kLaneFinalsTimer }, { "lane", timer.lane }, { "remaining", timer.remaining },
        { "label", timer.label } };
}

Json laneFinalsTimerPayload(const Json& message)
{
    return Json { { "remaining", valueOf(message, "remaining") }, { "label", valueOf(message, "label") } };
}

Json laneFinalsStandingsToJson(int lane, const Json& table)
{
    Json message { { "type", kLaneFinalsStandings }, { "lane", lane } };
    for (auto it = table.begin(); it != table.end(); ++it) {
        message[it.key()] = it.value();
    }
    return message;
}

Json laneFinalsStandingsPayload(const Json& message)
{
    return Json { { "betweenSeries", valueOf(message, "betweenSeries") },
        { "entries", valueOf(message, "entries", Json::array()) } };
}

Json laneShotRejectedToJson(const LaneShotRejected& rejected)
{
    return Json { { "type", kLaneShotRejected }, { "lane", rejected.lane }, { "reason", rejected.reason } };
}

Json laneShotRejectedPayload(const Json& message)
{
    return Json { { "reason", valueOf(message, "reason") } };
}

Json laneReviewHoldToJson(const LaneReviewHold& hold)
{
    return Json { { "type", kLaneReviewHold }, { "lane", hold.lane }, { "shotNum", hold.shotNum },
        { "isSighting", hold.isSighting } };
}

Json laneReviewHoldPayload(const Json& message)
{
    return Json { { "shotNum", valueOf(message, "shotNum") },
        { "isSighting", valueOf(message, "isSighting") } };
}

Json laneReviewResolvedToJson(const LaneReviewResolved& resolved)
{
    return Json { { "type", kLaneReviewResolved }, { "lane", resolved.lane }, { "shotNum", resolved.shotNum },
        { "decision", resolved.decision } };
}

Json laneReviewResolvedPayload(const Json& message)
{
    return Json { { "shotNum", valueOf(message, "shotNum") }, { "decision", valueOf(message, "decision") } };
}

} // namespace tarvex::display_protocol
