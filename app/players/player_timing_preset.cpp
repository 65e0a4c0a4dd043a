#include "players/player_timing_preset.h"

namespace tarvex::players
{

training::SessionTimingPreset timingPresetForPlayer(
    training::MatchMode mode, const std::optional<Player>& player)
{
    training::SessionTimingPreset preset
        = training::timingPresetFor(mode, player ? player->eventType : std::nullopt);
    if (player) {
        preset.player = std::make_shared<const Player>(*player);
    }
    return preset;
}

} // namespace tarvex::players
