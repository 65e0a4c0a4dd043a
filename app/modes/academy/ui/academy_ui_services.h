#pragma once

#include "modes/academy/academy_stats_loader.h"
#include "modes/academy/solo_academy_audio.h"
#include "players/academy_tour_service.h"
#include "players/player_repository.h"

#include <functional>
#include <memory>

namespace tarvex::players
{
struct PlayerPages;
}

namespace tarvex::shell
{
class SystemActions;
}

namespace tarvex::academy
{

// What the Academy's screens share for the whole run: the statistics with their caches, and the
// lane Academy's sounds, made on first request (null when they cannot be made).
struct AcademyUiServices {
    std::shared_ptr<AcademyStatsLoader> stats;
    std::function<std::shared_ptr<SoloAcademyAudio>()> audio;
    // The player list the match selection left to is handed, as registered at that moment.
    std::function<std::shared_ptr<players::PlayerRepository>()> players;
    // The tour's memory the registry keeps, as registered at that moment.
    std::function<std::shared_ptr<players::AcademyTourService>()> tour;
    // The desktop's actions the match selection left to is handed, as registered at that moment.
    std::function<std::shared_ptr<shell::SystemActions>()> actions;
    // The solo home's pages: the modes' own pages and the match selection the hub goes back to
    // open over them; null: every mode's page is "not available". Outlives the run.
    const players::PlayerPages* pages = nullptr;
};

using AcademyUiServicesPtr = std::shared_ptr<AcademyUiServices>;

// The services' tour memory; without one, a memory over no database, whose writes fail as they do
// without one.
inline std::shared_ptr<players::AcademyTourService> academyTourOf(const AcademyUiServicesPtr& services)
{
    std::shared_ptr<players::AcademyTourService> tour = services && services->tour ? services->tour() : nullptr;
    return tour ? tour : std::make_shared<players::AcademyTourService>();
}

} // namespace tarvex::academy
