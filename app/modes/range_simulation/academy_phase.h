#pragma once

#include <QString>

namespace tarvex::simulation
{

enum class AcademyPhase { sighters, match, ended };

// What the operator picks when a simulated match ends.
enum class AcademyMatchCompleteAction { both, leaderboardOnly, perPlayerOnly, later };

// "sighters", "match", "ended".
QString toStoredName(AcademyPhase phase);

} // namespace tarvex::simulation
