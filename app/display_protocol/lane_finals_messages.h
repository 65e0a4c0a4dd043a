#pragma once

#include "platform/json.h"

#include <QString>

#include <optional>

// What the controller tells one lane's tablet during a final and a zero review: the lane's place, the
// countdown, the standings, a shot refused, a review held and resolved. Each is written here and read
// here into the payload the tablet's lane takes (the one a target's own line brings in direct mode):
// the values as they came, a missing one as null.
namespace tarvex::display_protocol
{

struct LanePosition {
    int lane = 0;
    int rank = 0;
    int totalShooters = 0;
    std::optional<double> gapNext;
    std::optional<double> gapLeader;
};
Json lanePositionToJson(const LanePosition& position);
// {"rank", "totalShooters", and "gapNext", "gapLeader" where the message has them}.
Json lanePositionPayload(const Json& message);

struct LaneFinalsTimer {
    int lane = 0;
    int remaining = 0;
    QString label;
};
Json laneFinalsTimerToJson(const LaneFinalsTimer& timer);
// {"remaining", "label"}: what a lane's countdown shows, on the tablet as on the target's own line.
Json laneFinalsTimerPayload(const Json& message);

// The standings table's own keys follow the lane, in the table's order.
Json laneFinalsStandingsToJson(int lane, const Json& table);
// {"betweenSeries", "entries" (an empty list when there are none)}.
Json laneFinalsStandingsPayload(const Json& message);

struct LaneShotRejected {
    int lane = 0;
    QString reason;
};
Json laneShotRejectedToJson(const LaneShotRejected& rejected);
// {"reason"}.
Json laneShotRejectedPayload(const Json& message);

struct LaneReviewHold {
    int lane = 0;
    int shotNum = 0;
    bool isSighting = false;
};
Json laneReviewHoldToJson(const LaneReviewHold& hold);
// {"shotNum", "isSighting"}.
Json laneReviewHoldPayload(const Json& message);

struct LaneReviewResolved {
    int lane = 0;
    int shotNum = 0;
    QString decision;
};
Json laneReviewResolvedToJson(const LaneReviewResolved& resolved);
// {"shotNum", "decision"}.
Json laneReviewResolvedPayload(const Json& message);

} // namespace tarvex::display_protocol
