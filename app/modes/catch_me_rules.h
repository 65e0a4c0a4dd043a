#pragma once

#include "training/event_type.h"
#include "training/stored_names.h"

#include <optional>

namespace tarvex::modes
{

// The stages of a Zirav Ov challenge.
enum class CatchMeStage { beginner, amateur, pro, champion };

// The mean score the Zirav Ov virtual deficit shots aim at: the stage's target total (or the one
// given) over 60 shots, less the stage's margin.
double catchMeVirtualShotAverage(
    training::EventType event, CatchMeStage stage, std::optional<double> targetTotal = std::nullopt);

} // namespace tarvex::modes

template <> struct tarvex::training::StoredNames<tarvex::modes::CatchMeStage> {
    static constexpr std::string_view prefix { "CatchMeStage" };
    static constexpr std::array<std::string_view, 4> names { "beginner", "amateur", "pro", "champion" };
    static constexpr tarvex::modes::CatchMeStage fallback = tarvex::modes::CatchMeStage::beginner;
};
