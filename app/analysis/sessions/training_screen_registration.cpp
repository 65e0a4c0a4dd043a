/*
 * Gives the solo home a factory that opens the session browser for one player and match mode.
 */
#include "analysis/sessions/training_screen_registration.h"

#include "analysis/sessions/mode_sessions_screen.h"
#include "players/ui/match_report_slot.h"
#include "players/ui/solo_home_screens.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "training/session_store.h"

namespace tarvex::analysis
{

void registerTrainingScreens(shell::ServiceLocator& locator, players::ui::SoloHomeScreens& home)
{
    // The locator is captured by reference, so it must outlive this callback. Services are looked
    // up at each opening, not at registration.
    home.sessionBrowser = [&locator](const players::Player& player, training::MatchMode mode) -> QWidget* {
        std::shared_ptr<training::SessionStore> store
            = shell::registeredOrNull<training::SessionStore>(locator);
        return new ModeSessionsScreen(
            player, mode, std::move(store), players::ui::registeredMatchReportPages(locator));
    };
}

} // namespace tarvex::analysis
