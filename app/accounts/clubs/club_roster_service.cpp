/*
 * Changes a club's roster and records removals, deletions, undos and purges in the audit log.
 * Deleting a managed profile only puts a row into the bin; the player and its sessions stay until
 * purgeExpiredDeletions finds the row due, and before that undoProfileDeletion takes it back by
 * removing the row. Audit entries are written last, so a step that throws leaves no entry for a
 * change that did not finish.
 */
#include "accounts/clubs/club_roster_service.h"

#include "accounts/clubs/club_departure.h"
#include "accounts/clubs/club_repository.h"
#include "accounts/clubs/club_row.h"
#include "accounts/clubs/club_state_error.h"

namespace tarvex::clubs
{

ClubRosterService::ClubRosterService(ClubRepository& repository, DeletePlayer deletePlayer, ClubClock clock)
    : m_repository(repository)
    , m_deletePlayer(std::move(deletePlayer))
    , m_clock(std::move(clock))
{
}

// Managed means that a claim exists and nobody has taken it; a profile without any claim is not
// managed.
QCoro::Task<bool> ClubRosterService::isManagedProfile(QString profileId)
{
    const std::optional<ProfileClaim> claim = co_await m_repository.claimOfProfile(profileId);
    co_return claim && !claim->claimedByUid;
}

QCoro::Task<> ClubRosterService::writeRosterAudit(
    QString clubId, QString actorUid, QString action, QString targetProfileId)
{
    ClubAuditEntry entry;
    entry.id = m_clock.newId();
    entry.clubId = clubId;
    entry.actorUid = actorUid;
    entry.action = action;
    entry.targetProfileId = targetProfileId;
    entry.createdAt = m_clock.now();
    co_await m_repository.insertClubAudit(entry);
}

QCoro::Task<Membership> ClubRosterService::addAthleteMembership(QString clubId, QString profileId)
{
    Membership membership;
    membership.id = m_clock.newId();
    membership.clubId = clubId;
    membership.profileId = profileId;
    membership.roles = { MembershipRole::athlete };
    membership.status = MembershipStatus::active;
    membership.createdAt = m_clock.now();
    co_await m_repository.insertMembership(membership);
    co_return membership;
}

QCoro::Task<> ClubRosterService::removeFromClub(QString actorUid, QString clubId, QString profileId)
{
    co_await leaveMembershipsAndGrants(m_repository, m_clock, clubId, profileId);
    // The links are read across all clubs, so those of other clubs are skipped and stay active.
    for (CoachLink link : co_await m_repository.activeLinksOfAthlete(profileId)) {
        if (link.clubId == clubId) {
            link.revokedAt = m_clock.now();
            co_await m_repository.insertCoachLink(link);
        }
    }
    co_await writeRosterAudit(clubId, actorUid, QStringLiteral("removeFromClub"), profileId);
}

QCoro::Task<> ClubRosterService::deleteManagedProfile(QString actorUid, QString clubId, QString profileId)
{
    if (!co_await isManagedProfile(profileId)) {
        throw ClubStateError(QStringLiteral("not a managed profile: ") + profileId);
    }
    // One reading of the clock serves both times, so the purge time is 30 calendar days after the
    // stored deletion time.
    const QDateTime now = m_clock.now();
    co_await m_repository.insertProfileDeletion(profileId, clubId, now, now.addDays(kRecycleDays));
    co_await writeRosterAudit(clubId, actorUid, QStringLiteral("deleteManaged"), profileId);
}

QCoro::Task<> ClubRosterService::undoProfileDeletion(QString actorUid, QString clubId, QString profileId)
{
    co_await m_repository.deleteDeletionRow(profileId);
    co_await writeRosterAudit(clubId, actorUid, QStringLiteral("undoDelete"), profileId);
}

QCoro::Task<QStringList> ClubRosterService::purgeExpiredDeletions(QString actorUid, QString clubId)
{
    const QString now = timestampText(m_clock.now());
    QStringList purged;
    for (const Json& row : co_await m_repository.deletionsOfClub(clubId)) {
        // Fixed-width timestamps can be compared as text. With purgeAfter at 10:00:00.000, a purge
        // on that day at 09:59:59.999 skips the row and one at 10:00:00.000 takes it.
        if (now < rowText(row, "purgeAfter")) {
            continue;
        }
        const QString profileId = rowText(row, "profileId");
        // The profile may have been claimed while it was in the bin; then only the bin row goes
        // and the player stays, with no audit entry.
        if (!co_await isManagedProfile(profileId)) {
            co_await m_repository.deleteDeletionRow(profileId);
            continue;
        }
        // Player first, bin row second: if the deletion throws, the row remains and the next purge
        // tries again.
        co_await m_deletePlayer(profileId);
        co_await m_repository.deleteDeletionRow(profileId);
        co_await writeRosterAudit(clubId, actorUid, QStringLiteral("purge"), profileId);
        purged << profileId;
    }
    co_return purged;
}

QCoro::Task<QList<Json>> ClubRosterService::recycleBin(QString clubId)
{
    co_return co_await m_repository.deletionsOfClub(clubId);
}

QCoro::Task<QList<ClubAuditEntry>> ClubRosterService::auditLog(QString clubId)
{
    co_return co_await m_repository.auditLogOfClub(clubId);
}

} // namespace tarvex::clubs
