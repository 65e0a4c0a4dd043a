#pragma once

#include "accounts/clubs/club_clock.h"
#include "accounts/clubs/club_invite.h"
#include "accounts/clubs/join_request.h"
#include "accounts/clubs/membership.h"

#include <QString>

#include <QCoroTask>

#include <optional>

namespace tarvex::players
{
class PlayerRepository;
}

namespace tarvex::clubs
{

class ClubRepository;

// Invites, join requests and the club share grant that comes with a membership.
class ClubInviteService
{
public:
    explicit ClubInviteService(ClubRepository& repository, ClubClock clock = {});
    // With the players, an approved request writes the club's name on the joining profile.
    ClubInviteService(ClubRepository& repository, players::PlayerRepository& players, ClubClock clock = {});

    // Roles default to athlete; the token is a second fresh id.
    QCoro::Task<ClubInvite> createClubInvite(QString clubId, std::optional<RoleSet> roles = std::nullopt);
    QCoro::Task<> revokeInvite(QString inviteId);
    QCoro::Task<JoinRequest> createJoinRequest(QString clubId, QString profileId);
    QCoro::Task<> declineJoinRequest(QString requestId);
    // A profile that already holds an active membership in the club keeps it: the request is
    // answered and that membership returned, so the roster never lists a member twice.
    QCoro::Task<Membership> approveJoinRequest(QString requestId);
    QCoro::Task<> ensureClubShareGrant(QString profileId, QString clubId);
    // Joins the profile to the club of the pending invite with that token (trimmed). The token is a
    // bearer secret, so the error for an unknown or used one does not repeat it.
    QCoro::Task<Membership> acceptInviteByToken(QString profileId, QString code);
    // The profile's active membership in the club, if any.
    QCoro::Task<std::optional<Membership>> activeMembershipOf(QString profileId, QString clubId);

private:
    // The profile's active membership in the club, or a new one with those roles.
    QCoro::Task<Membership> joinOnce(QString profileId, QString clubId, RoleSet roles);

    ClubRepository& m_repository;
    players::PlayerRepository* m_players = nullptr;
    ClubClock m_clock;
};

} // namespace tarvex::clubs
