#include "accounts/clubs/club_registry.h"

#include "accounts/clubs/club_invite_service.h"
#include "accounts/clubs/club_repository.h"
#include "accounts/clubs/club_service.h"
#include "platform/debug_log.h"
#include "players/player_repository.h"
#include "shell/service_locator.h"
#include "storage/database_helper.h"

#include <memory>

namespace tarvex::clubs
{

namespace
{

// The service keeps what it refers to alive for as long as it is held.
template <typename Service, typename... Held>
std::shared_ptr<Service> holding(std::shared_ptr<Service> service, std::shared_ptr<Held>... held)
{
    return std::shared_ptr<Service>(service.get(), [service, held...](Service*) mutable { service.reset(); });
}

} // namespace

void registerClubServices(shell::ServiceLocator& locator)
{
    locator.registerLazySingleton<ClubRepository>([&locator] {
        auto helper = locator.lookup<storage::DatabaseHelper>();
        return holding(std::make_shared<ClubRepository>(*helper), helper);
    });
    locator.registerLazySingleton<ClubService>([&locator] {
        auto repository = locator.lookup<ClubRepository>();
        auto players = locator.lookup<players::PlayerRepository>();
        return holding(std::make_shared<ClubService>(*repository, *players), repository, players);
    });
    locator.registerLazySingleton<ClubInviteService>([&locator] {
        auto repository = locator.lookup<ClubRepository>();
        return holding(std::make_shared<ClubInviteService>(*repository), repository);
    });
    debugPrint(QStringLiteral("[ServiceLocator] Clubs (Phase 2 + V2) services registered"));
}

} // namespace tarvex::clubs
