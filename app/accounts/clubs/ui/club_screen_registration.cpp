#include "accounts/clubs/ui/club_screen_registration.h"

#include "accounts/auth_service.h"
#include "accounts/clubs/club_invite_service.h"
#include "accounts/clubs/club_repository.h"
#include "accounts/clubs/club_service.h"
#include "accounts/clubs/managed_profile_service.h"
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

namespace
{

// Looked up when an action runs, as the block's panels did: a service the registry lacks throws.
template <typename Service> std::function<std::shared_ptr<Service>()> registeredLookup()
{
    return [] { return shell::ServiceLocator::instance().lookup<Service>(); };
}

ClubSectionServices registeredSectionServices()
{
    ClubSectionServices services;
    services.repository = registeredLookup<ClubRepository>();
    services.clubs = registeredLookup<ClubService>();
    services.invites = registeredLookup<ClubInviteService>();
    services.managedProfiles = registeredLookup<ManagedProfileService>();
    return services;
}

} // namespace

void registerClubScreens()
{
    accounts::ClubScreenSlots& screenSlots = accounts::clubScreenSlots();
    screenSlots.accountClubSection = [](QString uid, QString profileId) -> QWidget* {
        auto model = shell::lookupIfRegistered<WorkspaceModel>(shell::ServiceLocator::instance());
        return model ? new AccountClubSection(
                           std::move(model), registeredSectionServices(), std::move(uid), std::move(profileId))
                     : nullptr;
    };
    screenSlots.clubPlayers = [] { return new ClubPlayersScreen; };
    screenSlots.cloudClub = [] {
        CloudClubScreen::Services services;
        services.auth
            = [] { return shell::lookupIfRegistered<accounts::AuthService>(shell::ServiceLocator::instance()); };
        services.remoteClubs = registeredLookup<RemoteClubService>();
        return new CloudClubScreen(std::move(services));
    };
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
