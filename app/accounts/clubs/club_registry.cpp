/*
 * Wires the club services into the service locator and builds the delete callback that the roster
 * and claim services share. Registration only stores factories; a factory runs on the first lookup
 * and looks up its own dependencies, which pulls in the chain down to the database helper. The
 * factories may therefore stand in any order here, as long as what they look up is registered by
 * the time one runs. The cloud part is the exception: whether it is added is decided once, during
 * the call to registerClubServices.
 */
#include "accounts/clubs/club_registry.h"

#include "accounts/account_link_service.h"
#include "accounts/cloud_document_store.h"
#include "accounts/clubs/claimed_session_merger.h"
#include "accounts/clubs/club_cloud_sync.h"
#include "accounts/clubs/club_invite_service.h"
#include "accounts/clubs/club_pin_verifier.h"
#include "accounts/clubs/club_player_source.h"
#include "accounts/clubs/club_repository.h"
#include "accounts/clubs/club_roster_service.h"
#include "accounts/clubs/club_service.h"
#include "accounts/clubs/coach_notes_service.h"
#include "accounts/clubs/coach_service.h"
#include "accounts/clubs/managed_profile_service.h"
#include "accounts/clubs/profile_claim_service.h"
#include "accounts/clubs/remote_club_service.h"
#include "accounts/clubs/sync_consent_service.h"
#include "accounts/clubs/workspace_model.h"
#include "platform/debug_log.h"
#include "platform/kept_with.h"
#include "players/account_sync_mapper.h"
#include "players/player_repository.h"
#include "shell/attempt_guard.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "storage/database_helper.h"
#include "training/session.h"
#include "training/session_repository.h"
#include "training/session_store.h"

#include <memory>

namespace tarvex::clubs
{

// Returns a coroutine lambda that removes a player's sessions one by one and the player last. If a
// session delete throws, the player is still there and the same call can be repeated. The shared
// pointers are captured by value, so the repositories live as long as the callback. The captures
// belong to the function object and not to the coroutine, so that object must outlive every task
// it has started.
ClubRosterService::DeletePlayer deletePlayerWithSessions(
    std::shared_ptr<players::PlayerRepository> players, std::shared_ptr<training::SessionRepository> sessions)
{
    return [players, sessions](QString profileId) -> QCoro::Task<> {
        for (const training::Session& session : co_await sessions->getSessionsForPlayer(profileId)) {
            co_await sessions->deleteSession(session.id);
        }
        co_await players->deletePlayer(profileId);
    };
}

// The factories and the account link callback capture the locator by reference, so it must outlive
// everything registered here.
void registerClubServices(shell::ServiceLocator& locator)
{
    locator.registerLazySingleton<ClubRepository>([&locator] {
        auto helper = locator.lookup<storage::DatabaseHelper>();
        // The repository stores only a reference to the helper, so the helper's shared pointer
        // goes to keptWith together with it. The other factories follow the same pattern: whatever
        // they look up for a service is also named in keptWith.
        return keptWith(std::make_shared<ClubRepository>(*helper), helper);
    });
    locator.registerLazySingleton<ClubService>([&locator] {
        auto repository = locator.lookup<ClubRepository>();
        auto players = locator.lookup<players::PlayerRepository>();
        return keptWith(std::make_shared<ClubService>(*repository, *players), repository, players);
    });
    // The acting-context holder: one for the run, made when first asked for.
    locator.registerLazySingleton<WorkspaceModel>([&locator] {
        auto clubs = locator.lookup<ClubService>();
        // ClubPinVerifier is registered further down; that works because this lookup runs only
        // when the model is first asked for.
        auto pins = locator.lookup<ClubPinVerifier>();
        return keptWith(std::make_shared<WorkspaceModel>(*clubs, *pins), clubs, pins);
    });
    // Its wrong-try counts live in the process's attempt guard, for the run only.
    locator.registerLazySingleton<ClubPinVerifier>([&locator] {
        auto repository = locator.lookup<ClubRepository>();
        // The guard comes from a process-wide accessor and not from the locator, so only the
        // repository is handed to keptWith.
        return keptWith(std::make_shared<ClubPinVerifier>(*repository, shell::attemptGuard()), repository);
    });
    locator.registerLazySingleton<ClubInviteService>([&locator] {
        auto repository = locator.lookup<ClubRepository>();
        auto players = locator.lookup<players::PlayerRepository>();
        return keptWith(std::make_shared<ClubInviteService>(*repository, *players), repository, players);
    });
    locator.registerLazySingleton<ClubRosterService>([&locator] {
        auto repository = locator.lookup<ClubRepository>();
        auto players = locator.lookup<players::PlayerRepository>();
        auto sessions = locator.lookup<training::SessionRepository>();
        // The roster service sees neither player nor session storage directly; it gets the
        // callback that deletes both.
        return keptWith(
            std::make_shared<ClubRosterService>(*repository, deletePlayerWithSessions(players, sessions)),
            repository, players, sessions);
    });
    locator.registerLazySingleton<ManagedProfileService>([&locator] {
        auto repository = locator.lookup<ClubRepository>();
        auto players = locator.lookup<players::PlayerRepository>();
        return keptWith(std::make_shared<ManagedProfileService>(*repository, *players), repository, players);
    });
    locator.registerLazySingleton<ClaimedSessionMerger>([&locator] {
        auto sessions = locator.lookup<training::SessionRepository>();
        auto store = locator.lookup<training::SessionStore>();
        return keptWith(std::make_shared<ClaimedSessionMerger>(*sessions, *store), sessions, store);
    });
    locator.registerLazySingleton<ProfileClaimService>([&locator] {
        auto repository = locator.lookup<ClubRepository>();
        auto merger = locator.lookup<ClaimedSessionMerger>();
        auto players = locator.lookup<players::PlayerRepository>();
        auto sessions = locator.lookup<training::SessionRepository>();
        // The account link is written only where the link service exists.
        ProfileClaimService::LinkAccount link = [&locator](QString uid, QString profileId) -> QCoro::Task<> {
            // The check is made at each call and not at registration, so a link service registered
            // later is still found; without one the callback finishes and writes nothing.
            if (const auto linker = shell::registeredOrNull<accounts::AccountLinkService>(locator)) {
                co_await linker->linkAccountPlayer(uid, profileId);
            }
        };
        return keptWith(std::make_shared<ProfileClaimService>(*repository, *merger, std::move(link),
                            deletePlayerWithSessions(players, sessions)),
            repository, merger, players, sessions);
    });
    locator.registerLazySingleton<CoachService>([&locator] {
        auto repository = locator.lookup<ClubRepository>();
        auto players = locator.lookup<players::PlayerRepository>();
        return keptWith(std::make_shared<CoachService>(*repository, *players), repository, players);
    });
    locator.registerLazySingleton<SyncConsentService>([&locator] {
        auto repository = locator.lookup<ClubRepository>();
        return keptWith(std::make_shared<SyncConsentService>(*repository), repository);
    });
    locator.registerLazySingleton<CoachNotesService>([&locator] {
        auto repository = locator.lookup<ClubRepository>();
        return keptWith(std::make_shared<CoachNotesService>(*repository), repository);
    });
    // The add-player form offers the device's club through this.
    locator.registerLazySingleton<players::PlayerClubSource>([&locator] {
        auto repository = locator.lookup<ClubRepository>();
        // Registered and returned as the interface type, so callers look up PlayerClubSource
        // without knowing the club classes; the cast shares ownership with the pointer from
        // keptWith.
        return std::static_pointer_cast<players::PlayerClubSource>(
            keptWith(std::make_shared<ClubPlayerSource>(*repository), repository));
    });
    // Printed before the cloud check, so the line does not tell whether the cloud services were
    // added.
    debugPrint(QStringLiteral("[ServiceLocator] Clubs (Phase 2 + V2) services registered"));
    // The cloud copy's reader exists only where the cloud backend started.
    if (locator.isRegistered<accounts::CloudDocumentStore>()) {
        // The condition is tested once, so the document store has to be registered before
        // registerClubServices is called; a later one adds neither of the two cloud services.
        locator.registerLazySingleton<RemoteClubService>([&locator] {
            auto store = locator.lookup<accounts::CloudDocumentStore>();
            return keptWith(std::make_shared<RemoteClubService>(*store), store);
        });
        // Nothing is pushed on its own: only the admin's "Sync club to cloud" runs it.
        locator.registerLazySingleton<ClubCloudSync>([&locator] {
            auto repository = locator.lookup<ClubRepository>();
            auto consents = locator.lookup<SyncConsentService>();
            auto store = locator.lookup<accounts::CloudDocumentStore>();
            auto bundles = locator.lookup<players::AccountSyncMapper>();
            return keptWith(std::make_shared<ClubCloudSync>(*repository, *consents, *store, *bundles),
                repository, consents, store, bundles);
        });
    }
}

} // namespace tarvex::clubs
