#pragma once

#include "range/controller/competition_context.h"
#include "range/controller/lane_state.h"

#include <QString>

#include <optional>

namespace tarvex::range
{

// Why a relay lane's shot is kept aside and not counted: it came after the lane's match shots were all
// in, or after the lane (or the whole relay) ended. Such a shot is stored once, marked voided with this
// reason, and stays out of every total, series, rank, document and board.
inline constexpr const char* kBeyondMatchShotsReason = "beyond the match's shots";
inline constexpr const char* kAfterLaneEndReason = "after the lane's end";

bool isKeptAsideReason(const std::optional<QString>& reason);

// The reason the shot does not count, none when it counts. heldMatchShots is the number of distinct
// counted match shots the lane's target numbering holds (an officer's voids among them); storedNumber
// is the shot's own number by its target's numbering, when known: the match's shots are its first ones,
// whatever order they reach the lane in. completing says the lane's last shot is on its way to being
// stored. Only relay lanes with a stored assignment have such a rule (a final's lanes have their own).
std::optional<QString> relayShotNotCountedReason(const CompetitionContext* competition, const LaneState& lane,
    bool isSighting, int heldMatchShots, bool completing, std::optional<int> storedNumber = std::nullopt);

} // namespace tarvex::range
