#pragma once

#include <functional>
#include <memory>

namespace tarvex::shell
{
class ServiceLocator;
}

namespace tarvex::players
{
class PlayerRepository;
}

namespace tarvex::training
{
class SessionRepository;
}

namespace tarvex::accounts
{

class AccountCloudStore;
class AccountLinkService;
class AccountSyncCoordinator;
class AuthService;
struct ClubScreenSlots;

// What the account screens (chip, sign-in, account) use; each is empty when its service is not
// registered (offline-only mode).
struct AccountScreenServices {
    std::shared_ptr<AuthService> auth;
    std::shared_ptr<AccountLinkService> links;
    std::shared_ptr<AccountCloudStore> cloudStore;
    std::shared_ptr<players::PlayerRepository> players;
    std::shared_ptr<training::SessionRepository> sessions;
    // Looked up at its first use: the first lookup builds the coordinator.
    std::function<std::shared_ptr<AccountSyncCoordinator>()> sync;
    // The club screens the account page shows (owned by the application); none: no club block.
    const ClubScreenSlots* clubScreens = nullptr;
};

// The account screens' services out of the registry, with the club screens of clubScreens.
AccountScreenServices accountScreenServices(
    shell::ServiceLocator& locator, const ClubScreenSlots* clubScreens = nullptr);

} // namespace tarvex::accounts
