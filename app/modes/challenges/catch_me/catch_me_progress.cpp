/*
 * Starts a ladder record whose id joins player id, stored event name and "_catchme", keeping a
 * player's events apart.
 */
#include "modes/challenges/catch_me/catch_me_progress.h"

#include "training/stored_names.h"

namespace tarvex::modes
{

CatchMeProgress newCatchMeProgress(training::EventType event, const QString& playerId)
{
    return newChallengeProgress<CatchMeStage>(
        playerId + QLatin1Char('_') + training::toStoredName(event) + QStringLiteral("_catchme"), event, playerId);
}

} // namespace tarvex::modes
