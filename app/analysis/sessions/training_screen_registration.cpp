#include "analysis/sessions/training_screen_registration.h"

#include "players/ui/solo_home_screens.h"
#include "analysis/sessions/mode_sessions_screen.h"

namespace tarvex::training
{

void registerTrainingScreens()
{
    shell::soloHomeScreens().sessionBrowser = [](const players::Player& player, MatchMode mode) -> QWidget* {
        return new ModeSessionsScreen(player, mode);
    };
}

} // namespace tarvex::training
