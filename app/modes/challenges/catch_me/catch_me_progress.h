#pragma once

#include "modes/catch_me_rules.h"
#include "modes/challenges/challenge_ladder.h"
#include "training/event_type.h"

#include <QString>

namespace tarvex::modes
{

// A player's Zirav Ov ladder on one event.
using CatchMeProgress = ChallengeProgress<CatchMeStage>;

CatchMeProgress newCatchMeProgress(training::EventType event, const QString& playerId);

} // namespace tarvex::modes
