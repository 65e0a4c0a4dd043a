/*
 * Compares the start of a shot list with its end by summing two equally long runs, in decimal or
 * whole scores as the caller asks.
 */
#include "analysis/coaching/halves_comparison.h"

namespace tarvex::analysis
{

std::optional<HalvesComparison> halvesComparison(const QList<training::Shot>& shots, bool useDecimal)
{
    const qsizetype count = shots.size();
    if (count < 2) {
        return std::nullopt;
    }
    const qsizetype h = count / 2;
    const auto scoreOf = [useDecimal](const training::Shot& shot) {
        return useDecimal ? shot.decimalScore : static_cast<double>(shot.score);
    };
    HalvesComparison halves;
    for (qsizetype i = 0; i < h; ++i) {
        halves.firstSum += scoreOf(shots[i]);
        // Counts from the end: with five shots h is 2, so the second half takes indexes 3 and 4
        // and index 2 is left out.
        halves.secondSum += scoreOf(shots[count - h + i]);
    }
    halves.firstAverage = halves.firstSum / static_cast<double>(h);
    halves.secondAverage = halves.secondSum / static_cast<double>(h);
    return halves;
}

} // namespace tarvex::analysis
