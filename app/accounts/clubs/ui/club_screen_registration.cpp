#include "accounts/clubs/ui/club_screen_registration.h"

#include "accounts/clubs/remote_club_service.h"
#include "accounts/clubs/ui/account_club_section.h"
#include "accounts/clubs/ui/athlete_club_card.h"
#include "accounts/clubs/ui/cloud_club_screen.h"
#include "accounts/clubs/ui/club_admin_screen.h"
#include "accounts/clubs/ui/coach_workspace_screen.h"
#include "accounts/clubs/ui/club_players_screen.h"
#include "accounts/clubs/workspace_model.h"
#include "accounts/ui/club_screen_slots.h"
#include "players/ui/athlete_club_card_slot.h"
#include "players/ui/club_workspace_tabs.h"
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
    screenSlots.cloudClub = [] { return new CloudClubScreen; };
    screenSlots.cloudClubAvailable
        = [] { return shell::ServiceLocator::instance().isRegistered<RemoteClubService>(); };
    screenSlots.clubAdmin = [] { return new ClubAdminScreen; };
    players::clubWorkspaceTabs().club = [](QWidget* parent) { return new ClubAdminScreen(parent); };
    screenSlots.coachWorkspace = [] { return new CoachWorkspaceScreen; };
    players::athleteClubCardBuilder() = [](const players::Player& player, QWidget* parent) -> QWidget* {
        return new AthleteClubCard(player.id, player.name, player.pin, player.dob, parent);
    };
    players::clubWorkspaceTabs().coaches = [](QWidget* parent) { return new CoachWorkspaceScreen(parent); };
}

} // namespace tarvex::clubs
