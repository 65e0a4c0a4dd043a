/*
 * Makes a player for a club together with the records that bind the two: an athlete membership, a
 * share grant to the club and a claim. The player comes first because the others carry its id, and
 * the claim is stored last, once membership and grant are in place.
 */
#include "accounts/clubs/managed_profile_service.h"

#include "accounts/clubs/club_name_stamp.h"
#include "accounts/clubs/club_repository.h"
#include "accounts/clubs/club_state_error.h"
#include "players/player_repository.h"

#include <QRandomGenerator>

namespace tarvex::clubs
{

ManagedProfileService::ManagedProfileService(
    ClubRepository& repository, players::PlayerRepository& players, ClubClock clock)
    : m_repository(repository)
    , m_players(players)
    , m_clock(std::move(clock))
{
}

QCoro::Task<ManagedProfile> ManagedProfileService::createManagedProfile(QString clubId, QString name)
{
    players::Player player;
    player.name = name;
    player.age = 18;
    player.isAirPistol = true;
    player.isMale = true;
    // The upper bound is excluded, so the PIN runs from 1000 to 9999: four digits, never a leading
    // zero.
    player.pin = QString::number(QRandomGenerator::system()->bounded(1000, 10000));
    const std::optional<players::Player> created = co_await m_players.createPlayer(player);
    if (!created) {
        // Thrown before any club record is written, so a refused player leaves no membership,
        // grant or claim behind.
        throw ClubStateError::missing(QStringLiteral("Failed to create managed profile "), name);
    }
    ManagedProfile made;
    made.profileId = created->id;

    made.membership.id = m_clock.newId();
    made.membership.clubId = clubId;
    made.membership.profileId = made.profileId;
    made.membership.roles = { MembershipRole::athlete };
    made.membership.status = MembershipStatus::active;
    made.membership.createdAt = m_clock.now();
    co_await m_repository.insertMembership(made.membership);

    ShareGrant grant;
    grant.id = m_clock.newId();
    grant.profileId = made.profileId;
    grant.granteeType = GranteeType::club;
    grant.granteeId = clubId;
    grant.scope = ShareScope::all;
    grant.createdAt = m_clock.now();
    co_await m_repository.insertShareGrant(grant);

    // An unknown club only skips the name stamp; the claim is still made and returned.
    if (const std::optional<Club> club = co_await m_repository.clubById(clubId)) {
        co_await stampClubName(m_players, club->name, { made.profileId });
    }

    made.claim.id = m_clock.newId();
    made.claim.profileId = made.profileId;
    made.claim.clubId = clubId;
    made.claim.token = m_clock.newId();
    made.claim.createdAt = m_clock.now();
    co_await m_repository.insertProfileClaim(made.claim);
    co_return made;
}

} // namespace tarvex::clubs
