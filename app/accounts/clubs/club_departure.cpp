/*
 * Ends a profile's stay in one club in two passes, memberships first and then share grants,
 * changing a copy of each matching row and writing it back through the repository.
 */
#include "accounts/clubs/club_departure.h"

#include "accounts/clubs/club_repository.h"

namespace tarvex::clubs
{

QCoro::Task<> leaveMembershipsAndGrants(
    ClubRepository& repository, const ClubClock& clock, QString clubId, QString profileId)
{
    // The lookup takes no club, so rows of the profile's other clubs are filtered out here.
    for (Membership membership : co_await repository.profileMemberships(profileId, true)) {
        if (membership.clubId != clubId) {
            continue;
        }
        membership.status = MembershipStatus::left;
        membership.leftAt = clock.now();
        co_await repository.insertMembership(membership);
    }
    for (ShareGrant grant : co_await repository.activeGrantsOfProfile(profileId)) {
        if (grant.granteeType != GranteeType::club || grant.granteeId != clubId) {
            continue;
        }
        grant.revokedAt = clock.now();
        co_await repository.insertShareGrant(grant);
    }
}

} // namespace tarvex::clubs
