#pragma once

#include "training/shot.h"

#include <QColor>
#include <QList>

#include <array>
#include <optional>

namespace tarvex::solo
{

// The shot shown on each of the five rapid-fire targets (T1 to T5): the first
// one fired at that target; shots without a target number fill no row.
std::array<std::optional<training::Shot>, 5> rapidFireRowShots(const QList<training::Shot>& shots);
// The row colour of target n (1 to 5).
QColor rapidFireTargetColour(int target);
// The score colour: hit or miss at 9.7 in the finals, by score bands otherwise.
QColor rapidFireScoreColour(double decimalScore, bool hitMissScoring);
// "3.46s"; empty without a time.
QString rapidFireTimeText(const std::optional<double>& shotTime);

} // namespace tarvex::solo
