#pragma once

#include <functional>
#include <memory>

namespace tarvex::accounts
{
class AuthService;
}

namespace tarvex::players
{
class PlayerRepository;
class PlayerTransferService;
struct PlayerViewServices;
} // namespace tarvex::players

namespace tarvex::shell
{
class SystemActions;
}

namespace tarvex::training
{
class SessionRepository;
}

namespace tarvex::clubs
{

class ClubCloudSync;
class ClubInviteService;
class ClubPinVerifier;
class ClubRepository;
class ClubRosterService;
class ClubService;
class CoachNotesService;
class CoachService;
class ManagedProfileService;
class ProfileClaimService;
class SyncConsentService;

// What the club screens (admin, coach workspace, athlete card, workspace switcher) work with, handed
// over by their factories. Each is asked for when an action needs it, so a service that is missing
// fails that action alone, as a failed call of the service would; auth alone is null when missing.
struct ClubScreenServices {
    std::function<std::shared_ptr<accounts::AuthService>()> auth;
    std::function<std::shared_ptr<ClubRepository>()> repository;
    std::function<std::shared_ptr<ClubService>()> clubs;
    std::function<std::shared_ptr<ClubInviteService>()> invites;
    std::function<std::shared_ptr<ManagedProfileService>()> managedProfiles;
    std::function<std::shared_ptr<CoachService>()> coaches;
    std::function<std::shared_ptr<CoachNotesService>()> notes;
    std::function<std::shared_ptr<ClubRosterService>()> roster;
    std::function<std::shared_ptr<ClubPinVerifier>()> pins;
    std::function<std::shared_ptr<SyncConsentService>()> consents;
    std::function<std::shared_ptr<ClubCloudSync>()> cloudSync;
    std::function<std::shared_ptr<ProfileClaimService>()> claims;
    std::function<std::shared_ptr<players::PlayerRepository>()> players;
    std::function<std::shared_ptr<players::PlayerTransferService>()> transfers;
    std::function<std::shared_ptr<training::SessionRepository>()> sessions;
    // What the player profile and add-player screens opened from the club screens work with.
    std::function<players::PlayerViewServices()> playerViews;
    // Whether the club tables and the cloud push are there at all.
    std::function<bool()> hasRepository;
    std::function<bool()> hasCloudSync;
    // What the code panels ask of the desktop (the clipboard).
    std::function<std::shared_ptr<shell::SystemActions>()> actions;
};

} // namespace tarvex::clubs
