/*
 * Holds the numbers of a Zirav Ov run: target totals, virtual shot counts, the elimination test
 * and the average for virtual shots. Streaks, labels and stage order come from the shared
 * challenge ladder.
 */
#include "modes/catch_me_rules.h"

#include "modes/challenges/challenge_ladder.h"

#include <array>
#include <cmath>

namespace tarvex::modes
{

QString stageDisplayName(CatchMeStage stage)
{
    return challengeStageLabel(stage);
}

int requiredStreakFor(CatchMeStage stage)
{
    return challengeRequiredWins(stage);
}

std::optional<CatchMeStage> nextStageAfter(CatchMeStage stage)
{
    return challengeNextStage(stage);
}

double catchMeBaseTarget(training::EventType event, CatchMeStage stage)
{
    // The enum value is the table column, so the order of CatchMeStage must match the columns.
    const auto column = static_cast<std::size_t>(stage);
    if (event == training::EventType::airPistol10m) {
        return std::array<double, 4> { 470, 500, 560, 580 }.at(column);
    }
    if (event == training::EventType::airRifle10m) {
        return std::array<double, 4> { 505, 535, 608, 627 }.at(column);
    }
    // Other events use 470 at every stage.
    return 470;
}

std::pair<int, int> catchMeVirtualShotRange(CatchMeStage stage)
{
    return stage == CatchMeStage::beginner || stage == CatchMeStage::amateur ? std::pair { 7, 12 }
                                                                             : std::pair { 3, 7 };
}

// For air pistol at pro the base is 560 and the range 3 to 7: 4 virtual shots give an offset of
// 2.5, so 562.5 rounds to 563.
double catchMeTargetScoreFor(CatchMeStage stage, training::EventType event, int virtualShotCount)
{
    const auto [low, high] = catchMeVirtualShotRange(stage);
    const double offset = 10.0 * (virtualShotCount - low) / static_cast<double>(high - low);
    return std::round(catchMeBaseTarget(event, stage) + 5.0 - offset);
}

double catchMeMaxShotScore(training::EventType event)
{
    return event == training::EventType::airRifle10m ? 10.9 : 10.0;
}

// On air rifle, 109.0 missing with 10 shots left needs exactly 10.9 each and the run goes on;
// 109.1 ends it.
bool catchMeIsEliminated(training::EventType event, double deficit, int remaining)
{
    // Totals of tenths carry binary noise (109.0 may sum to 109.00000000001); scores are tenths, so
    // the deficit is too.
    const double tenths = std::round(deficit * 10.0) / 10.0;
    return remaining > 0 && tenths > 0 && tenths / remaining > catchMeMaxShotScore(event);
}

// Air pistol at pro without a given total: 560 / 60 - 0.7, about 8.63.
double catchMeVirtualShotAverage(
    training::EventType event, CatchMeStage stage, std::optional<double> targetTotal)
{
    using training::EventType;
    const auto column = static_cast<std::size_t>(stage);
    std::array<double, 4> margins { 1.0, 1.0, 1.0, 1.0 };
    if (event == EventType::airPistol10m) {
        margins = { 1.0, 1.0, 0.7, 0.3 };
    } else if (event == EventType::airRifle10m) {
        margins = { 0.5, 0.5, 0.3, 0.2 };
    }
    return targetTotal.value_or(catchMeBaseTarget(event, stage)) / 60.0 - margins.at(column);
}

} // namespace tarvex::modes
