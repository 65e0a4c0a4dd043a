#pragma once

#include "training/stored_names.h"

#include <chrono>
#include <optional>

#include <QString>

namespace tarvex::range
{

// A lane's session kind.
enum class SessionType { unlimited, match40, match60, finals };
// What a lane card shows; derived from the lane's state (laneStatus).
enum class LaneStatus { empty, ready, live, paused, completed };
// The controller's set-up step; the only state there is.
enum class ControllerWorkflowState { rangeSelection };
// Outcome of loading a relay onto the lanes.
enum class RelayLoadAction { goLive, confirmPartial, blockedNothingStarted, blockedAllFailed };
// The lane display's stage after its session ended.
enum class EndStage { none, review, frozenLive };
// Answer of the zero-score review.
enum class ReviewDecision { acceptZero, reshoot };
// Decides decimal scoring when a lane is configured; not stored on the lane.
enum class RuleSet { issf, nr };

using Micros = std::chrono::microseconds;

// One row of the session-type table.
struct SessionTypeRules {
    QString label;
    std::optional<int> shotLimit;
    Micros sightingTime;
    Micros matchTime;
    int seriesAtStart;
};

const SessionTypeRules& sessionTypeRules(SessionType type);
// "Unlimited", "40-Shot", "60-Shot", "Finals".
QString sessionTypeLabel(SessionType type);
// "UNL", "40", "60", "FIN".
QString sessionTypeShortLabel(SessionType type);

RelayLoadAction relayLoadActionFor(int started, int failed);

} // namespace tarvex::range

template <> struct tarvex::training::StoredNames<tarvex::range::SessionType> {
    static constexpr std::string_view prefix { "SessionType" };
    static constexpr std::array<std::string_view, 4> names { "unlimited", "match40", "match60", "finals" };
    static constexpr tarvex::range::SessionType fallback = tarvex::range::SessionType::unlimited;
};

template <> struct tarvex::training::StoredNames<tarvex::range::LaneStatus> {
    static constexpr std::string_view prefix { "LaneStatus" };
    static constexpr std::array<std::string_view, 5> names { "empty", "ready", "live", "paused",
        "completed" };
    static constexpr tarvex::range::LaneStatus fallback = tarvex::range::LaneStatus::empty;
};

template <> struct tarvex::training::StoredNames<tarvex::range::ControllerWorkflowState> {
    static constexpr std::string_view prefix { "ControllerWorkflowState" };
    static constexpr std::array<std::string_view, 1> names { "rangeSelection" };
    static constexpr tarvex::range::ControllerWorkflowState fallback
        = tarvex::range::ControllerWorkflowState::rangeSelection;
};

template <> struct tarvex::training::StoredNames<tarvex::range::RelayLoadAction> {
    static constexpr std::string_view prefix { "RelayLoadAction" };
    static constexpr std::array<std::string_view, 4> names { "goLive", "confirmPartial",
        "blockedNothingStarted", "blockedAllFailed" };
    static constexpr tarvex::range::RelayLoadAction fallback
        = tarvex::range::RelayLoadAction::blockedNothingStarted;
};

template <> struct tarvex::training::StoredNames<tarvex::range::EndStage> {
    static constexpr std::string_view prefix { "EndStage" };
    static constexpr std::array<std::string_view, 3> names { "none", "review", "frozenLive" };
    static constexpr tarvex::range::EndStage fallback = tarvex::range::EndStage::none;
};

template <> struct tarvex::training::StoredNames<tarvex::range::ReviewDecision> {
    static constexpr std::string_view prefix { "ReviewDecision" };
    static constexpr std::array<std::string_view, 2> names { "acceptZero", "reshoot" };
    static constexpr tarvex::range::ReviewDecision fallback = tarvex::range::ReviewDecision::acceptZero;
};

template <> struct tarvex::training::StoredNames<tarvex::range::RuleSet> {
    static constexpr std::string_view prefix { "RuleSet" };
    static constexpr std::array<std::string_view, 2> names { "issf", "nr" };
    static constexpr tarvex::range::RuleSet fallback = tarvex::range::RuleSet::issf;
};
