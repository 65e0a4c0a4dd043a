#pragma once

#include "training/stored_names.h"

#include <chrono>

namespace tarvex::solo
{

// The stages of a solo ISSF final.
enum class FinalsPhase { sighting, firstStage, secondStage, completed };

// Sighting 300 s, first stage 250 s, second stage 50 s, completed 0.
std::chrono::seconds finalsPhaseTime(FinalsPhase phase);

} // namespace tarvex::solo

template <> struct tarvex::training::StoredNames<tarvex::solo::FinalsPhase> {
    static constexpr std::string_view prefix { "FinalsPhase" };
    static constexpr std::array<std::string_view, 4> names { "sighting", "firstStage", "secondStage",
        "completed" };
    static constexpr tarvex::solo::FinalsPhase fallback = tarvex::solo::FinalsPhase::sighting;
};
