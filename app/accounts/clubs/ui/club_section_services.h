#pragma once

#include <functional>
#include <memory>

namespace tarvex::clubs
{

class ClubInviteService;
class ClubRepository;
class ClubService;
class ManagedProfileService;

// What the account screen's club block works with, handed over by the block's factory. Each is
// asked for when an action needs it, so a service that is missing fails that action alone (an
// unset one too), as a failed call of the service would.
struct ClubSectionServices {
    std::function<std::shared_ptr<ClubRepository>()> repository;
    std::function<std::shared_ptr<ClubService>()> clubs;
    std::function<std::shared_ptr<ClubInviteService>()> invites;
    std::function<std::shared_ptr<ManagedProfileService>()> managedProfiles;
};

} // namespace tarvex::clubs
