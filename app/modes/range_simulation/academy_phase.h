#pragma once

#include "training/stored_names.h"

#include <QString>

namespace tarvex::simulation
{

enum class AcademyPhase { sighters, match, ended };

// What the operator picks when a simulated match ends.
enum class AcademyMatchCompleteAction { both, leaderboardOnly, perPlayerOnly, later };

// The bare value name the snapshot stores: "sighters", "match", "ended".
QString toStoredName(AcademyPhase phase);

} // namespace tarvex::simulation

namespace tarvex::training
{

template <> struct StoredNames<simulation::AcademyPhase> {
    static constexpr std::string_view prefix { "AcademyPhase" };
    static constexpr std::array<std::string_view, 3> names { "sighters", "match", "ended" };
    static constexpr simulation::AcademyPhase fallback = simulation::AcademyPhase::sighters;
};

template <> struct StoredNames<simulation::AcademyMatchCompleteAction> {
    static constexpr std::string_view prefix { "AcademyMatchCompleteAction" };
    static constexpr std::array<std::string_view, 4> names { "both", "leaderboardOnly", "perPlayerOnly", "later" };
    static constexpr simulation::AcademyMatchCompleteAction fallback
        = simulation::AcademyMatchCompleteAction::later;
};

} // namespace tarvex::training
