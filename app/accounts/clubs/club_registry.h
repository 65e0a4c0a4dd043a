#pragma once

#include "accounts/clubs/club_roster_service.h"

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

namespace tarvex::clubs
{

// The club services of this device, right after the player repository and the account link
// service: the repository first, then the services that use it.
void registerClubServices(shell::ServiceLocator& locator);

// The roster's delete-player step: the player's sessions first, then the player.
ClubRosterService::DeletePlayer deletePlayerWithSessions(
    std::shared_ptr<players::PlayerRepository> players, std::shared_ptr<training::SessionRepository> sessions);

} // namespace tarvex::clubs
