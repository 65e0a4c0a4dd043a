#pragma once

#include "accounts/clubs/club_clock.h"
#include "accounts/clubs/club_invite.h"
#include "accounts/clubs/join_request.h"
#include "accounts/clubs/membership.h"

#include <QString>

#include <QCoroTask>

#include <optional>

namespace tarvex::clubs
{

class ClubRepository;

// Invites, join requests and the club share grant that comes with a membership.
class ClubInviteService
{
public:
    explicit ClubInviteService(ClubRepository& repository, ClubClock clock = {});

    // Roles default to athlete; the token is a second fresh id.
    QCoro::Task<ClubInvite> createClubInvite(QString clubId, std::optional<RoleSet> roles = std::nullopt);
    QCoro::Task<> revokeInvite(QString inviteId);
    QCoro::Task<JoinRequest> createJoinRequest(QString clubId, QString profileId);
    QCoro::Task<> declineJoinRequest(QString requestId);
    // A profile that already holds an active membership in the club keeps it: the request is
    // answered and that membership returned, so the roster never lists a member twice.
    QCoro::Task<Membership> approveJoinRequest(QString requestId);
    QCoro::Task<> ensureClubShareGrant(QString profileId, QString clubId);
    // The profile's active membership in the club, if any.
    QCoro::Task<std::optional<Membership>> activeMembershipOf(QString profileId, QString clubId);

private:
    ClubRepository& m_repository;
    ClubClock m_clock;
};

} // namespace tarvex::clubs
