#include "players/player_timing_preset.h"

namespace tarvex::players
{

training::SessionTimingPreset timingPresetForPlayer(
    training::MatchMode mode, const std::optional<Player>& player)
{
    // The event chosen for this session when the player has several, not the stored main one.
    training::SessionTimingPreset preset
        = training::timingPresetFor(mode, player ? std::optional(primaryEventType(*player)) : std::nullopt);
    if (player) {
        preset.player = std::make_shared<const Player>(*player);
    }
    return preset;
}

} // namespace tarvex::players
