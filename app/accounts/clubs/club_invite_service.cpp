/*
 * Runs invites and join requests from creation to answer, and turns an accepted one into a
 * membership plus a share grant to the club. acceptInviteByToken and approveJoinRequest take the
 * same path: check that the record is pending, get a membership from joinOnce, ensure the grant,
 * then store the record as answered. The answer comes after both, and both look for an existing
 * row first, so a run that failed before the answer was stored can be repeated without doubling
 * either.
 */
#include "accounts/clubs/club_invite_service.h"

#include "accounts/clubs/club_invite_code.h"
#include "accounts/clubs/club.h"
#include "accounts/clubs/club_name_stamp.h"
#include "accounts/clubs/club_repository.h"
#include "accounts/clubs/club_state_error.h"

namespace tarvex::clubs
{

// Leaves m_players null, so approveJoinRequest skips the name stamp. The repository is held by
// reference and must outlive the service and its running coroutines.
ClubInviteService::ClubInviteService(ClubRepository& repository, ClubClock clock)
    : m_repository(repository)
    , m_clock(std::move(clock))
{
}

ClubInviteService::ClubInviteService(ClubRepository& repository, players::PlayerRepository& players, ClubClock clock)
    : m_repository(repository)
    , m_players(&players)
    , m_clock(std::move(clock))
{
}

QCoro::Task<ClubInvite> ClubInviteService::createClubInvite(QString clubId, std::optional<RoleSet> roles)
{
    ClubInvite invite;
    invite.id = m_clock.newId();
    invite.token = m_clock.newId();
    invite.clubId = clubId;
    // Only an absent value means athlete; an empty set passed on purpose is kept empty.
    invite.roles = roles.value_or(RoleSet { MembershipRole::athlete });
    invite.status = InviteStatus::pending;
    invite.createdAt = m_clock.now();
    co_await m_repository.insertInvite(invite);
    co_return invite;
}

QCoro::Task<> ClubInviteService::revokeInvite(QString inviteId)
{
    std::optional<ClubInvite> invite = co_await m_repository.inviteById(inviteId);
    if (!invite) {
        throw ClubStateError::missing(QStringLiteral("No invite "), inviteId);
    }
    invite->respondedAt = m_clock.now();
    invite->status = InviteStatus::revoked;
    co_await m_repository.insertInvite(*invite);
}

// Status and requested roles are not set here, so the defaults of JoinRequest stand, and approval
// later hands those roles to joinOnce.
QCoro::Task<JoinRequest> ClubInviteService::createJoinRequest(QString clubId, QString profileId)
{
    JoinRequest request;
    request.id = m_clock.newId();
    request.clubId = clubId;
    request.profileId = profileId;
    request.createdAt = m_clock.now();
    co_await m_repository.insertJoinRequest(request);
    co_return request;
}

QCoro::Task<> ClubInviteService::declineJoinRequest(QString requestId)
{
    std::optional<JoinRequest> request = co_await m_repository.joinRequestById(requestId);
    if (!request) {
        throw ClubStateError::missing(QStringLiteral("No request "), requestId);
    }
    request->respondedAt = m_clock.now();
    request->status = JoinRequestStatus::declined;
    co_await m_repository.insertJoinRequest(*request);
}

QCoro::Task<std::optional<Membership>> ClubInviteService::activeMembershipOf(QString profileId, QString clubId)
{
    for (const Membership& membership : co_await m_repository.profileMemberships(profileId, true)) {
        if (membership.clubId == clubId) {
            co_return membership;
        }
    }
    co_return std::nullopt;
}

QCoro::Task<Membership> ClubInviteService::joinOnce(QString profileId, QString clubId, RoleSet roles)
{
    // An existing membership comes back unchanged and the roles argument is ignored: an active
    // athlete who accepts a coach invite keeps the athlete membership.
    if (std::optional<Membership> existing = co_await activeMembershipOf(profileId, clubId)) {
        co_return *existing;
    }
    Membership membership;
    membership.id = m_clock.newId();
    membership.clubId = clubId;
    membership.profileId = profileId;
    membership.roles = roles;
    // A new coach starts with the assigned scope, not allClub; for other roles the field keeps its
    // default.
    if (membership.hasRole(MembershipRole::coach)) {
        membership.coachScope = CoachScope::assigned;
    }
    membership.status = MembershipStatus::active;
    membership.createdAt = m_clock.now();
    co_await m_repository.insertMembership(membership);
    co_return membership;
}

QCoro::Task<Membership> ClubInviteService::acceptInviteByToken(QString profileId, QString code)
{
    // typedToken expects the bare token. It does not take a "txclub:" code apart, so such a text
    // would be looked up whole.
    std::optional<ClubInvite> invite = co_await m_repository.findInviteByToken(typedToken(code));
    if (!invite || invite->status != InviteStatus::pending) {
        throw ClubStateError(QStringLiteral("No pending invite for that token"));
    }
    const Membership membership = co_await joinOnce(profileId, invite->clubId, invite->roles);
    co_await ensureClubShareGrant(profileId, invite->clubId);
    invite->status = InviteStatus::accepted;
    invite->respondedAt = m_clock.now();
    invite->acceptedByProfileId = profileId;
    co_await m_repository.insertInvite(*invite);
    co_return membership;
}

QCoro::Task<Membership> ClubInviteService::approveJoinRequest(QString requestId)
{
    std::optional<JoinRequest> request = co_await m_repository.joinRequestById(requestId);
    // An unknown request and one already answered end in the same error, so approving a request a
    // second time throws instead of returning the membership.
    if (!request || request->status != JoinRequestStatus::pending) {
        throw ClubStateError::missing(QStringLiteral("No pending request "), requestId);
    }
    const Membership membership = co_await joinOnce(request->profileId, request->clubId, request->requestedRoles);
    co_await ensureClubShareGrant(request->profileId, request->clubId);
    request->respondedAt = m_clock.now();
    request->status = JoinRequestStatus::approved;
    co_await m_repository.insertJoinRequest(*request);
    // A profile that joins carries its club's name, as one added by the club does.
    if (m_players != nullptr) {
        // The request is already stored as approved at this point. A club that is not found just
        // means no stamp, and an error thrown while stamping reaches the caller with the approval
        // still in place.
        if (const std::optional<Club> club = co_await m_repository.clubById(request->clubId)) {
            co_await stampClubName(*m_players, club->name, { request->profileId });
        }
    }
    co_return membership;
}

QCoro::Task<> ClubInviteService::ensureClubShareGrant(QString profileId, QString clubId)
{
    // The scope of an active grant is not looked at, so joining again does not widen a narrower
    // one back to all.
    if (co_await m_repository.activeClubGrantExists(profileId, clubId)) {
        co_return;
    }
    ShareGrant grant;
    grant.id = m_clock.newId();
    grant.profileId = profileId;
    grant.granteeType = GranteeType::club;
    grant.granteeId = clubId;
    grant.scope = ShareScope::all;
    grant.createdAt = m_clock.now();
    co_await m_repository.insertShareGrant(grant);
}

} // namespace tarvex::clubs
