#include "modes/catch_me_rules.h"

#include <array>

namespace tarvex::modes
{

double catchMeVirtualShotAverage(
    training::EventType event, CatchMeStage stage, std::optional<double> targetTotal)
{
    using training::EventType;
    const auto column = static_cast<std::size_t>(stage);
    std::array<double, 4> totals { 470, 470, 470, 470 };
    std::array<double, 4> margins { 1.0, 1.0, 1.0, 1.0 };
    if (event == EventType::airPistol10m) {
        totals = { 470, 500, 560, 580 };
        margins = { 1.0, 1.0, 0.7, 0.3 };
    } else if (event == EventType::airRifle10m) {
        totals = { 505, 535, 608, 627 };
        margins = { 0.5, 0.5, 0.3, 0.2 };
    }
    return targetTotal.value_or(totals.at(column)) / 60.0 - margins.at(column);
}

} // namespace tarvex::modes
