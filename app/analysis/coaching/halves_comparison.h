#pragma once

#include "training/shot.h"

#include <QList>

#include <optional>

namespace tarvex::analysis
{

// The first and the last half of a shot list (an odd middle shot in neither), summed and averaged.
struct HalvesComparison {
    double firstSum = 0.0;
    double secondSum = 0.0;
    double firstAverage = 0.0;
    double secondAverage = 0.0;
};

// None for fewer than two shots.
std::optional<HalvesComparison> halvesComparison(const QList<training::Shot>& shots, bool useDecimal);

} // namespace tarvex::analysis
