/*
 * Fills the account screens' slots and the player pages with factories for the club screens. A
 * factory bundles lookups into the service registry and hands them to the screen it builds, so the
 * screens themselves never see the registry. Registration only stores functions; lookups and
 * construction wait until one is called. The functions keep references to the registry and, for
 * many of them, to the pages, so both have to outlive the slots and the screens.
 */
#include "accounts/clubs/ui/club_screen_registration.h"

#include "accounts/auth_service.h"
#include "accounts/clubs/club_cloud_sync.h"
#include "accounts/clubs/club_invite_service.h"
#include "accounts/clubs/club_pin_verifier.h"
#include "accounts/clubs/club_repository.h"
#include "accounts/clubs/club_roster_service.h"
#include "accounts/clubs/club_service.h"
#include "accounts/clubs/coach_notes_service.h"
#include "accounts/clubs/coach_service.h"
#include "accounts/clubs/managed_profile_service.h"
#include "accounts/clubs/profile_claim_service.h"
#include "accounts/clubs/remote_club_service.h"
#include "accounts/clubs/sync_consent_service.h"
#include "accounts/clubs/ui/account_club_section.h"
#include "accounts/clubs/ui/athlete_club_card.h"
#include "accounts/clubs/ui/cloud_club_screen.h"
#include "accounts/clubs/ui/club_admin_screen.h"
#include "accounts/clubs/ui/club_players_screen.h"
#include "accounts/clubs/ui/club_screen_services.h"
#include "accounts/clubs/ui/coach_workspace_screen.h"
#include "accounts/clubs/workspace_model.h"
#include "accounts/ui/club_screen_slots.h"
#include "players/player_repository.h"
#include "players/player_transfer_service.h"
#include "players/ui/player_pages.h"
#include "players/ui/player_view_services.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "shell/system_actions.h"
#include "training/session_repository.h"

namespace tarvex::clubs
{

namespace
{

// Looked up when an action runs, as the block's panels did: a service the registry lacks throws.
template <typename Service>
std::function<std::shared_ptr<Service>()> registeredLookup(shell::ServiceLocator& locator)
{
    // Each call asks the registry again, so a service registered after this function was made is
    // still found. The registry is held by reference and must stay alive as long as the function
    // may be called.
    return [&locator] { return locator.lookup<Service>(); };
}

// The account section's own smaller set; the section is given the full set of screen services
// beside it.
ClubSectionServices registeredSectionServices(shell::ServiceLocator& locator)
{
    ClubSectionServices services;
    services.repository = registeredLookup<ClubRepository>(locator);
    services.clubs = registeredLookup<ClubService>(locator);
    services.invites = registeredLookup<ClubInviteService>(locator);
    services.managedProfiles = registeredLookup<ManagedProfileService>(locator);
    return services;
}

// The player views it opens build their club card and analysis out of the pages, which outlive them.
ClubScreenServices registeredScreenServices(shell::ServiceLocator& locator, const players::PlayerPages& pages)
{
    ClubScreenServices services;
    services.auth = [&locator] { return shell::lookupIfRegistered<accounts::AuthService>(locator); };
    services.repository = registeredLookup<ClubRepository>(locator);
    services.clubs = registeredLookup<ClubService>(locator);
    services.invites = registeredLookup<ClubInviteService>(locator);
    services.managedProfiles = registeredLookup<ManagedProfileService>(locator);
    services.coaches = registeredLookup<CoachService>(locator);
    services.notes = registeredLookup<CoachNotesService>(locator);
    services.roster = registeredLookup<ClubRosterService>(locator);
    services.pins = registeredLookup<ClubPinVerifier>(locator);
    services.consents = registeredLookup<SyncConsentService>(locator);
    services.cloudSync = registeredLookup<ClubCloudSync>(locator);
    services.claims = registeredLookup<ProfileClaimService>(locator);
    services.players = registeredLookup<players::PlayerRepository>(locator);
    services.transfers = registeredLookup<players::PlayerTransferService>(locator);
    services.sessions = registeredLookup<training::SessionRepository>(locator);
    // A new set of views is made on each call and pointed at the shared pages. Because it holds
    // their address and not a copy, it sees what registerClubScreens puts into them, the club card
    // and the club tabs included.
    services.playerViews = [&locator, &pages] {
        players::PlayerViewServices views = players::PlayerViewServices::registered(locator);
        views.pages = &pages;
        return views;
    };
    // These two ask only whether a service is registered, so a screen can find out without running
    // into the throw of a failed lookup.
    services.hasRepository = [&locator] { return locator.isRegistered<ClubRepository>(); };
    services.hasCloudSync = [&locator] { return locator.isRegistered<ClubCloudSync>(); };
    services.actions = [&locator] { return shell::registeredSystemActions(locator); };
    return services;
}

} // namespace

// screenSlots is only written to, while locator and pages are captured by the stored functions.
// Calling this again replaces the earlier factories.
void registerClubScreens(
    shell::ServiceLocator& locator, accounts::ClubScreenSlots& screenSlots, players::PlayerPages& pages)
{
    // The screens' factories read the registry; the screens get what they use.
    screenSlots.accountClubSection = [&locator, &pages](QString uid, QString profileId) -> QWidget* {
        // The model is fetched when the section is built. Without one the factory returns null, so
        // the slot's caller has to be ready for no widget.
        auto model = shell::lookupIfRegistered<WorkspaceModel>(locator);
        // The test on model is finished before the chosen branch moves from it, so the move cannot
        // upset the choice.
        return model ? new AccountClubSection(std::move(model), registeredSectionServices(locator),
                   registeredScreenServices(locator, pages), std::move(uid), std::move(profileId))
                     : nullptr;
    };
    // Built without a parent, so the caller takes over the widget's ownership.
    screenSlots.clubPlayers
        = [&locator, &pages] { return new ClubPlayersScreen(registeredScreenServices(locator, pages)); };
    // This screen takes its own, smaller set of services and no pages.
    screenSlots.cloudClub = [&locator] {
        CloudClubScreen::Services services;
        // The inner function refers to the registry itself and not to the enclosing lambda, so it
        // still works after the factory has returned.
        services.auth = [&locator] { return shell::lookupIfRegistered<accounts::AuthService>(locator); };
        services.remoteClubs = registeredLookup<RemoteClubService>(locator);
        // Fetched once as the screen is built, unlike the actions of ClubScreenServices, which are
        // a function asked on each use.
        services.actions = shell::registeredSystemActions(locator);
        return new CloudClubScreen(std::move(services));
    };
    // Lets a caller check before opening the cloud club: the factory above builds the screen even
    // without the remote service, and the lookup would throw only on use.
    screenSlots.cloudClubAvailable = [&locator] { return locator.isRegistered<RemoteClubService>(); };
    screenSlots.clubAdmin
        = [&locator, &pages] { return new ClubAdminScreen(registeredScreenServices(locator, pages)); };
    // The same admin screen as in the slot above, but as a tab it gets the parent that the caller
    // passes in. The coach workspace is registered in both ways too.
    pages.clubTabs.club = [&locator, &pages](QWidget* parent) {
        return new ClubAdminScreen(registeredScreenServices(locator, pages), parent);
    };
    screenSlots.coachWorkspace
        = [&locator, &pages] { return new CoachWorkspaceScreen(registeredScreenServices(locator, pages)); };
    // The card is given single fields and not the player, so anything more it should show has to
    // be passed on here.
    pages.clubCard = [&locator, &pages](const players::Player& player, QWidget* parent) -> QWidget* {
        return new AthleteClubCard(
            registeredScreenServices(locator, pages), player.id, player.name, player.pin, player.dob, parent);
    };
    pages.clubTabs.coaches = [&locator, &pages](QWidget* parent) {
        return new CoachWorkspaceScreen(registeredScreenServices(locator, pages), parent);
    };
}

} // namespace tarvex::clubs
