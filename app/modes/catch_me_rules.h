#pragma once

#include "training/event_type.h"
#include "training/stored_names.h"

#include <QString>

#include <optional>
#include <utility>

namespace tarvex::modes
{

// The stages of a Zirav Ov challenge.
enum class CatchMeStage { beginner, amateur, pro, champion };

QString stageDisplayName(CatchMeStage stage);
// Consecutive wins that complete the stage.
int requiredStreakFor(CatchMeStage stage);
std::optional<CatchMeStage> nextStageAfter(CatchMeStage stage);

// The stage's target total before the adjustment for the number of virtual shots.
double catchMeBaseTarget(training::EventType event, CatchMeStage stage);
// Fewest virtual shots give base + 5, most give base - 5, rounded half away from zero.
double catchMeTargetScoreFor(CatchMeStage stage, training::EventType event, int virtualShotCount);
// The stage's range of virtual shot counts, both ends included.
std::pair<int, int> catchMeVirtualShotRange(CatchMeStage stage);
// The highest score one shot can bring on the event.
double catchMeMaxShotScore(training::EventType event);

// After a shooter's shot: the points still missing exceed what the remaining shots could bring.
// Never on the last shot.
bool catchMeIsEliminated(training::EventType event, double deficit, int remaining);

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
