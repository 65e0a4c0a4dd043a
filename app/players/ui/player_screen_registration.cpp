#include "players/ui/player_screen_registration.h"

#include "players/ui/player_stats_screen.h"
#include "players/ui/solo_home_screens.h"

namespace tarvex::players
{

void registerPlayerScreens()
{
    shell::soloHomeScreens().playerProfile
        = [](const Player& player) -> QWidget* { return new PlayerStatsScreen(player); };
}

} // namespace tarvex::players
