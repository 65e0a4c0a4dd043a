/*
 * Defines the course states and their stored names, with idle as the fallback.
 */
#pragma once

#include "training/stored_names.h"

namespace tarvex::target
{

// The course state a 25 m target reports.
enum class CompetitionPhase25m {
    idle,
    load,
    ready,
    red,
    green,
    seriesComplete,
    stageComplete,
    matchComplete,
    stopped,
};

} // namespace tarvex::target

template <> struct tarvex::training::StoredNames<tarvex::target::CompetitionPhase25m> {
    static constexpr std::string_view prefix { "CompetitionPhase25m" };
    // The names stand in the enumerators' order, so adding or moving a state means the same change
    // here, and a new size.
    static constexpr std::array<std::string_view, 9> names { "idle", "load", "ready", "red", "green",
        "seriesComplete", "stageComplete", "matchComplete", "stopped" };
    static constexpr tarvex::target::CompetitionPhase25m fallback = tarvex::target::CompetitionPhase25m::idle;
};
