/*
 * Builds the messages that tell a lane's tablet about a final or a review, and cuts received ones
 * down to the payload for its lane. The writers add type and lane; the payload functions leave
 * both out and check neither, so a caller that needs them must read them from the message itself.
 * Payload values are copied without a look at their kind, so a mistyped one travels on to whoever
 * takes the payload.
 */
#include "display_protocol/lane_finals_messages.h"

#include "display_protocol/lane_link_fields.h"
#include "display_protocol/message_types.h"

namespace tarvex::display_protocol
{

using lane_link_fields::valueOr;

Json lanePositionToJson(const LanePosition& position)
{
    // Braces whose items are all pairs beginning with text make a JSON object; one item of another
    // shape would make the whole an array.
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
    Json data { { "rank", valueOr(message, "rank") },
        { "totalShooters", valueOr(message, "totalShooters") } };
    // valueOr would add a null for a missing gap. Copying only what is found keeps an absent gap
    // absent, while one sent as null stays null.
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
    return Json { { "remaining", valueOr(message, "remaining") }, { "label", valueOr(message, "label") } };
}

Json laneFinalsStandingsToJson(int lane, const Json& table)
{
    Json message { { "type", kLaneFinalsStandings }, { "lane", lane } };
    // These keys are assigned over the head, so the table must be an object without a "type" or
    // "lane" of its own.
    for (auto it = table.begin(); it != table.end(); ++it) {
        message[it.key()] = it.value();
    }
    return message;
}

Json laneFinalsStandingsPayload(const Json& message)
{
    // Only these two keys go on, whatever else the table brought. The empty list replaces a
    // missing "entries" only; a null one stays null.
    return Json { { "betweenSeries", valueOr(message, "betweenSeries") },
        { "entries", valueOr(message, "entries", Json::array()) } };
}

Json laneShotRejectedToJson(const LaneShotRejected& rejected)
{
    return Json { { "type", kLaneShotRejected }, { "lane", rejected.lane }, { "reason", rejected.reason } };
}

Json laneShotRejectedPayload(const Json& message)
{
    return Json { { "reason", valueOr(message, "reason") } };
}

Json laneReviewHoldToJson(const LaneReviewHold& hold)
{
    return Json { { "type", kLaneReviewHold }, { "lane", hold.lane }, { "shotNum", hold.shotNum },
        { "isSighting", hold.isSighting } };
}

Json laneReviewHoldPayload(const Json& message)
{
    return Json { { "shotNum", valueOr(message, "shotNum") },
        { "isSighting", valueOr(message, "isSighting") } };
}

Json laneReviewResolvedToJson(const LaneReviewResolved& resolved)
{
    // Apart from the lane, the shot number is all a resolution shares with its hold; "isSighting"
    // is not repeated.
    return Json { { "type", kLaneReviewResolved }, { "lane", resolved.lane }, { "shotNum", resolved.shotNum },
        { "decision", resolved.decision } };
}

Json laneReviewResolvedPayload(const Json& message)
{
    return Json { { "shotNum", valueOr(message, "shotNum") }, { "decision", valueOr(message, "decision") } };
}

} // namespace tarvex::display_protocol
