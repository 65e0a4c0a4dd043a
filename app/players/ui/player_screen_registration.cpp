#include "players/ui/player_screen_registration.h"

#include "players/ui/player_pages.h"
#include "players/ui/player_stats_screen.h"
#include "shell/service_locator.h"

namespace tarvex::players
{

void registerPlayerScreens(shell::ServiceLocator& locator, PlayerPages& pages)
{
    // The profile screen's factory reads the registry; the screen gets what it uses.
    pages.home.playerProfile = [&locator, &pages](const Player& player) -> QWidget* {
        return new PlayerStatsScreen(player, ProfileServices::registered(locator), &pages);
    };
}

} // namespace tarvex::players
