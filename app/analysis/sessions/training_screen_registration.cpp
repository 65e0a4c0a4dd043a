#include "training/ui/training_screen_registration.h"

#include "shell/ui/solo_home_screens.h"
#include "training/ui/mode_sessions_screen.h"

namespace tarvex::training
{

void registerTrainingScreens()
{
    shell::soloHomeScreens().sessionBrowser = [](const players::Player& player, MatchMode mode) -> QWidget* {
        return new ModeSessionsScreen(player, mode);
    };
}

} // namespace tarvex::training
