#include "accounts/clubs/ui/club_screen_registration.h"

#include "accounts/clubs/ui/account_club_section.h"
#include "accounts/clubs/ui/club_players_screen.h"
#include "accounts/clubs/workspace_model.h"
#include "accounts/ui/club_screen_slots.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"

namespace tarvex::clubs
{

void registerClubScreens()
{
    accounts::ClubScreenSlots& screenSlots = accounts::clubScreenSlots();
    screenSlots.accountClubSection = [](QString uid, QString profileId) -> QWidget* {
        auto model = shell::lookupIfRegistered<WorkspaceModel>(shell::ServiceLocator::instance());
        return model ? new AccountClubSection(std::move(model), std::move(uid), std::move(profileId))
                     : nullptr;
    };
    screenSlots.clubPlayers = [] { return new ClubPlayersScreen; };
}

} // namespace tarvex::clubs
