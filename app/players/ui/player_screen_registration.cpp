#include "players/ui/player_screen_registration.h"

#include "players/ui/player_stats_screen.h"
#include "players/ui/solo_home_screens.h"
#include "shell/service_locator.h"

namespace tarvex::players
{

void registerPlayerScreens(shell::ServiceLocator& locator)
{
    // The profile screen's factory reads the registry; the screen gets what it uses.
    players::ui::soloHomeScreens().playerProfile = [&locator](const Player& player) -> QWidget* {
        return new PlayerStatsScreen(player, ProfileServices::registered(locator));
    };
}

} // namespace tarvex::players
