#pragma once

#include "platform/json.h"

#include <QString>

#include <functional>
#include <optional>

namespace tarvex::finals
{

// How a final run outside the ISSF session reaches the hall: the TVs, the lane displays and the
// targets' relay. The range registry fills it; a final's screen looks it up.
struct FinalsOutputHooks {
    // The board's map form to every finals TV, kept as the latest finals message.
    std::function<void(const Json& board)> broadcastFinalsData;
    // The standings table to the lane's displays as "lane_finals_standings".
    std::function<void(int lane, const Json& table)> buildLaneFinalsStandings;
    std::function<void(int lane, const Json& message)> toLaneDisplays;
    // A relay message of the wire type ("FINALS_STANDINGS", "FINALS_TIMER") to the lane's target.
    std::function<void(int lane, const QString& type, const Json& data)> relayToLane;
    // The lane's headband status and last-shot window; none when the lane has none.
    std::function<std::optional<Json>(int lane)> bioOfLane;
    std::function<std::optional<Json>(int lane)> bioShotOfLane;
};

} // namespace tarvex::finals
