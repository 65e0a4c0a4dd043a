#pragma once

#include "players/player.h"
#include "training/session_timing_preset.h"

#include <optional>

namespace tarvex::players
{

// The timing preset of a mode for a shooter: by the player's stored event,
// with the player attached; without a player, by no event.
training::SessionTimingPreset timingPresetForPlayer(
    training::MatchMode mode, const std::optional<Player>& player);

} // namespace tarvex::players
