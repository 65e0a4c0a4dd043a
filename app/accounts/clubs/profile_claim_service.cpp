/*
 * Lets an account take over a profile by its claim code. If the code names the account's own
 * profile, that profile is only linked and the claim marked as used. Otherwise sessions are merged
 * first, then memberships, active share grants and coach links are moved, and only then is the
 * claimed profile deleted and the account linked to its own.
 */
#include "accounts/clubs/profile_claim_service.h"

#include "accounts/clubs/club_invite_code.h"
#include "accounts/clubs/claimed_session_merger.h"
#include "accounts/clubs/club_repository.h"
#include "accounts/clubs/club_state_error.h"

#include <algorithm>

namespace tarvex::clubs
{

ProfileClaimService::ProfileClaimService(ClubRepository& repository, ClaimedSessionMerger& merger,
    LinkAccount linkAccount, DeletePlayer deletePlayer, Now now)
    : m_repository(repository)
    , m_merger(merger)
    , m_linkAccount(std::move(linkAccount))
    , m_deletePlayer(std::move(deletePlayer))
    , m_now(std::move(now))
{
}

QCoro::Task<bool> ProfileClaimService::claimProfileByToken(QString code, QString uid, QString ownProfileId)
{
    std::optional<ProfileClaim> claim = co_await m_repository.findClaimByToken(typedToken(code));
    // An unknown code and a used one end in the same error, so the caller cannot tell them apart.
    if (!claim || claim->claimedByUid) {
        throw ClubStateError(QStringLiteral("No unclaimed profile for that token"));
    }
    const QString claimed = claim->profileId;
    if (claimed == ownProfileId) {
        // Linking comes before the claim is stored as used, so a link that throws leaves the
        // stored claim open.
        co_await m_linkAccount(uid, claimed);
        claim->claimedByUid = uid;
        claim->claimedAt = m_now();
        co_await m_repository.insertProfileClaim(*claim);
        co_return false;
    }
    co_await m_merger.mergeInto(claimed, ownProfileId);
    for (Membership membership : co_await m_repository.profileMemberships(claimed)) {
        // Only the profile changes; the record keeps its id, roles and dates.
        membership.profileId = ownProfileId;
        co_await m_repository.insertMembership(membership);
    }
    for (ShareGrant grant : co_await m_repository.activeGrantsOfProfile(claimed)) {
        grant.profileId = ownProfileId;
        co_await m_repository.insertShareGrant(grant);
    }
    co_await moveCoachLinks(claimed, ownProfileId);
    // The claim is pointed at the surviving profile before it is stored, as the one it named is
    // deleted below.
    claim->profileId = ownProfileId;
    claim->claimedByUid = uid;
    claim->claimedAt = m_now();
    co_await m_repository.insertProfileClaim(*claim);
    // Deletion has to follow the merge and the moves, which still read the records under the
    // claimed id.
    co_await m_deletePlayer(claimed);
    co_await m_linkAccount(uid, ownProfileId);
    co_return true;
}

QCoro::Task<> ProfileClaimService::moveCoachLinks(QString claimed, QString own)
{
    // The claimed profile is deleted next: a link left naming it would tie a coach to nobody.
    QList<CoachLink> ownLinks = co_await m_repository.activeLinksOfAthlete(own);
    // A profile can be the athlete in some links and the coach in others, so both sides are
    // collected for both profiles.
    ownLinks += co_await m_repository.activeLinksOfCoach(own);
    QList<CoachLink> links = co_await m_repository.activeLinksOfAthlete(claimed);
    links += co_await m_repository.activeLinksOfCoach(claimed);
    for (CoachLink link : std::as_const(links)) {
        CoachLink moved = link;
        if (moved.athleteProfileId == claimed) {
            moved.athleteProfileId = own;
        }
        if (moved.coachProfileId == claimed) {
            moved.coachProfileId = own;
        }
        // A moved link is not wanted if it would make the profile its own coach or repeat a link
        // it has. If claimed P coaches own Q, the moved link would read Q coaches Q, so it counts
        // as held.
        const bool held = moved.coachProfileId == moved.athleteProfileId
            || std::any_of(ownLinks.cbegin(), ownLinks.cend(), [&moved](const CoachLink& mine) {
                   return mine.coachProfileId == moved.coachProfileId
                       && mine.athleteProfileId == moved.athleteProfileId && mine.clubId == moved.clubId;
               });
        if (held) {
            // The unmoved link is the one stored, so it is closed under its old profile ids.
            link.revokedAt = m_now();
            co_await m_repository.insertCoachLink(link);
            continue;
        }
        co_await m_repository.insertCoachLink(moved);
        // Remembered so that a second claimed link with the same coach, athlete and club is found
        // as held and revoked.
        ownLinks.append(moved);
    }
}

} // namespace tarvex::clubs
