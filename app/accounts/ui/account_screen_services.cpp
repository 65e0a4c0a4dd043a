/*
 * Gathers the registered services into one struct that the account screens take. Five are looked
 * up at once; the sync coordinator is left behind a function, so that opening a screen does not
 * build it.
 */
#include "accounts/ui/account_screen_services.h"

#include "accounts/account_cloud_store.h"
#include "accounts/account_link_service.h"
#include "accounts/account_sync_coordinator.h"
#include "accounts/auth_service.h"
#include "players/player_repository.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "training/session_repository.h"

namespace tarvex::accounts
{

AccountScreenServices accountScreenServices(shell::ServiceLocator& locator, const ClubScreenSlots* clubScreens)
{
    AccountScreenServices services;
    services.clubScreens = clubScreens;
    services.auth = shell::lookupIfRegistered<AuthService>(locator);
    services.links = shell::lookupIfRegistered<AccountLinkService>(locator);
    services.cloudStore = shell::lookupIfRegistered<AccountCloudStore>(locator);
    services.players = shell::lookupIfRegistered<players::PlayerRepository>(locator);
    services.sessions = shell::lookupIfRegistered<training::SessionRepository>(locator);
    // Holds the locator by reference: a screen that keeps this function must not call it after the
    // locator is gone. Each call looks the coordinator up again.
    services.sync = [&locator] { return shell::lookupIfRegistered<AccountSyncCoordinator>(locator); };
    return services;
}

} // namespace tarvex::accounts
