#pragma once

#include <QString>

#include <optional>

namespace tarvex::solo
{

// The texts of the score panel.

// The integer total without decimals, or the decimal total with one.
QString scoreTotalText(bool decimalScoring, double totalScore, double totalDecimalScore);
// "Decimal" / "Integer": the caption under the total and the label of its switch.
QString scoringLabel(bool decimalScoring);
// "Shots: 12/60"
QString shotsFiredText(int fired, int shotCount);
// "FT 3s" while follow-through is on, "FT " while off.
QString followThroughLabel(bool on, int durationSeconds);
// The player's name; without one "VE Divodavodo" (VO Rerurav), "Zirav Ov", else "Practice".
QString shooterTitle(const std::optional<QString>& playerName, bool trainerMode, bool catchMe);
// "Target: 566.4" (decimal) / "Target: 566" (integer).
QString catchMeTargetText(bool decimalScoring, double targetTotal);

} // namespace tarvex::solo
