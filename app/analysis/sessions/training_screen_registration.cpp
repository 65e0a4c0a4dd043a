#include "analysis/sessions/training_screen_registration.h"

#include "analysis/sessions/mode_sessions_screen.h"
#include "players/ui/solo_home_screens.h"
#include "shell/service_locator.h"
#include "training/session_store.h"

namespace tarvex::training
{

void registerTrainingScreens(shell::ServiceLocator& locator)
{
    shell::soloHomeScreens().sessionBrowser
        = [&locator](const players::Player& player, MatchMode mode) -> QWidget* {
        std::shared_ptr<SessionStore> store
            = locator.isRegistered<SessionStore>() ? locator.lookup<SessionStore>() : nullptr;
        return new ModeSessionsScreen(player, mode, std::move(store));
    };
}

} // namespace tarvex::training
