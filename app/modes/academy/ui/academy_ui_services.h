#pragma once

#include "modes/academy/academy_stats_loader.h"
#include "modes/academy/solo_academy_audio.h"
#include "players/player_repository.h"

#include <functional>
#include <memory>

namespace tarvex::academy
{

// What the Academy's screens share for the whole run: the statistics with their caches, and the
// lane Academy's sounds, made on first request (null when they cannot be made).
struct AcademyUiServices {
    std::shared_ptr<AcademyStatsLoader> stats;
    std::function<std::shared_ptr<SoloAcademyAudio>()> audio;
    // The player list the match selection left to is handed, as registered at that moment.
    std::function<std::shared_ptr<players::PlayerRepository>()> players;
};

using AcademyUiServicesPtr = std::shared_ptr<AcademyUiServices>;

} // namespace tarvex::academy
