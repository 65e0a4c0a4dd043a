#include "range/controller/relay_count_rule.h"

#include <algorithm>

namespace tarvex::range
{

using competition::AssignmentStatus;

bool isKeptAsideReason(const std::optional<QString>& reason)
{
    return reason
        && (*reason == QLatin1String(kBeyondMatchShotsReason)
            || *reason == QLatin1String(kAfterLaneEndReason));
}

std::optional<QString> relayShotNotCountedReason(const CompetitionContext* competition, const LaneState& lane,
    bool isSighting, int heldMatchShots, bool completing, std::optional<int> storedNumber)
{
    if (competition == nullptr || !competition->active || lane.sessionType == SessionType::finals) {
        return std::nullopt;
    }
    const Assignment* assignment = competition->assignmentForLane(static_cast<int>(lane.lane));
    if (assignment == nullptr || !assignment->id) {
        return std::nullopt;
    }
    // The count that ended the lane: the lane's counted shots (an officer's void leaves room for one
    // more) and its target's distinct match shots both at the limit.
    const std::optional<int> limit = lane.shotLimit();
    const bool full = limit && lane.matchShotCount >= *limit && heldMatchShots >= *limit;
    // Numbered past the limit: one more for every shot the officer voided (held, not on the lane).
    const qint64 voided = std::max<qint64>(0, heldMatchShots - lane.matchShotCount);
    const bool pastByNumber = limit && storedNumber && *storedNumber > *limit + voided;
    if (!isSighting && (full || pastByNumber)) {
        return QString::fromLatin1(kBeyondMatchShotsReason);
    }
    const bool laneEnded = completing || lane.phase == training::MatchPhase::complete
        || assignment->status == AssignmentStatus::completed || assignment->status == AssignmentStatus::dnf
        || assignment->status == AssignmentStatus::dns;
    const bool relayEnded
        = competition->relay && competition->relay->status == competition::RelayStatus::completed;
    if (laneEnded || relayEnded) {
        return QString::fromLatin1(full ? kBeyondMatchShotsReason : kAfterLaneEndReason);
    }
    return std::nullopt;
}

} // namespace tarvex::range
