#include "training/decimal_score.h"

#include <cmath>

namespace tarvex::training
{

namespace
{

// Far above the error of a few operations on scores (about 1e-15), far below
// any difference a target reports.
constexpr double kTenthsTolerance = 1e-9;

} // namespace

double truncateDecimalScore(double score)
{
    if (!std::isfinite(score)) {
        return score;
    }
    return std::floor(score * 10.0 + kTenthsTolerance) / 10.0;
}

double decimalTotalInTenths(double total)
{
    if (!std::isfinite(total)) {
        return total;
    }
    const double rounded = std::round(total * 10.0) / 10.0;
    // No "-0.0" from a sum that cancelled out.
    return rounded == 0.0 ? 0.0 : rounded;
}

int integerScoreOf(double decimalScore)
{
    if (!std::isfinite(decimalScore)) {
        return 0;
    }
    return static_cast<int>(std::floor(decimalScore + kTenthsTolerance));
}

} // namespace tarvex::training
