/*
 * Gathers the admin screen's data by awaiting one repository query after another and filling a
 * single structure. The club comes first because the later club queries need its id, and the
 * optional purge needs its owner too. Players and consents are indexed by id, so members can be
 * matched to them without a query for each.
 */
#include "accounts/clubs/club_admin_data.h"

#include "accounts/clubs/club_repository.h"
#include "accounts/clubs/club_roster_service.h"
#include "accounts/clubs/club_row.h"
#include "accounts/clubs/sync_consent_service.h"
#include "players/player_repository.h"

namespace tarvex::clubs
{

// The references are used after suspensions, so the objects behind them must live until the task
// ends.
QCoro::Task<ClubAdminData> loadClubAdminData(
    ClubRepository& repository, ClubRosterService& roster, players::PlayerRepository& players, bool purgeFirst)
{
    ClubAdminData data;
    const QList<Club> clubs = co_await repository.clubsByCreation();
    // Without a club nothing is purged or read further, and the structure goes back with no club
    // and empty lists.
    if (clubs.isEmpty()) {
        co_return data;
    }
    const Club club = clubs.front();
    data.club = club;
    // Has to run before the reads below, or the deletions list could still hold rows that the
    // purge removes.
    if (purgeFirst) {
        co_await roster.purgeExpiredDeletions(club.ownerUid, club.id);
    }
    data.members = co_await repository.clubMemberships(club.id, true);
    for (const players::Player& player : co_await players.getRecentPlayers()) {
        data.playersById.insert(player.id, player);
    }
    QHash<QString, SyncConsent> consents;
    for (const SyncConsent& consent : co_await repository.consentsOfActiveMembers(club.id)) {
        consents.insert(consent.profileId, consent);
    }
    // Each member gets an entry: statusOf is given none where no consent row was found.
    for (const Membership& member : std::as_const(data.members)) {
        const auto row = consents.constFind(member.profileId);
        data.consentByProfile.insert(member.profileId,
            SyncConsentService::statusOf(row != consents.constEnd() ? std::optional<SyncConsent>(*row) : std::nullopt));
    }
    data.joinRequests = co_await repository.pendingJoinRequestsOfClub(club.id);
    data.invites = co_await repository.pendingInvitesOfClub(club.id);
    data.claims = co_await repository.unclaimedClaimsOfClub(club.id);
    data.deletions = co_await repository.deletionsOfClub(club.id);
    data.auditEntries = co_await repository.auditLogOfClub(club.id);
    for (const Json& row : std::as_const(data.deletions)) {
        data.pendingDeletionIds.insert(rowText(row, "profileId"));
    }
    co_return data;
}

} // namespace tarvex::clubs
