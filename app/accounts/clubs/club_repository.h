#pragma once

#include "accounts/clubs/club.h"
#include "accounts/clubs/club_audit_entry.h"
#include "accounts/clubs/club_invite.h"
#include "accounts/clubs/coach_link.h"
#include "accounts/clubs/coach_session_note.h"
#include "accounts/clubs/join_request.h"
#include "accounts/clubs/membership.h"
#include "accounts/clubs/profile_claim.h"
#include "accounts/clubs/share_grant.h"
#include "accounts/clubs/sync_consent.h"
#include "platform/json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>
#include <utility>

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::clubs
{

// The only code that runs SQL on the club tables. Every write replaces the whole row with the same
// key; nothing is caught, so a database error reaches the calling service or screen.
class ClubRepository
{
public:
    explicit ClubRepository(storage::DatabaseHelper& helper);

    QCoro::Task<std::optional<Club>> clubById(QString clubId);
    QCoro::Task<QList<Club>> clubsOwnedBy(QString uid);
    QCoro::Task<QList<Club>> clubsByCreation();
    // Carries the stored admin PIN hash and salt of the row over; never clears them.
    QCoro::Task<> saveClub(Club club);
    // (hash, salt) only when both are stored.
    QCoro::Task<std::optional<std::pair<QString, QString>>> adminPinOf(QString clubId);
    QCoro::Task<> storeAdminPin(QString clubId, QString hash, QString salt);

    QCoro::Task<QList<Membership>> profileMemberships(QString profileId, bool activeOnly = false);
    QCoro::Task<QList<Membership>> clubMemberships(QString clubId, bool activeOnly = false);
    QCoro::Task<> insertMembership(Membership membership);
    QCoro::Task<QList<ClubInvite>> pendingInvitesOfClub(QString clubId);
    QCoro::Task<std::optional<ClubInvite>> inviteById(QString inviteId);
    QCoro::Task<std::optional<ClubInvite>> findInviteByToken(QString token);
    QCoro::Task<> insertInvite(ClubInvite invite);
    QCoro::Task<QList<JoinRequest>> pendingJoinRequestsOfClub(QString clubId);
    QCoro::Task<std::optional<JoinRequest>> joinRequestById(QString requestId);
    QCoro::Task<> insertJoinRequest(JoinRequest request);

    QCoro::Task<QList<ShareGrant>> activeGrantsOfProfile(QString profileId);
    QCoro::Task<bool> activeClubGrantExists(QString profileId, QString clubId);
    QCoro::Task<> insertShareGrant(ShareGrant grant);
    QCoro::Task<QList<CoachLink>> activeLinksOfAthlete(QString athleteProfileId);
    QCoro::Task<QList<CoachLink>> activeLinksOfCoach(QString coachProfileId);
    QCoro::Task<> insertCoachLink(CoachLink link);

    QCoro::Task<QList<ProfileClaim>> unclaimedClaimsOfClub(QString clubId);
    QCoro::Task<std::optional<ProfileClaim>> claimOfProfile(QString profileId);
    QCoro::Task<std::optional<ProfileClaim>> findClaimByToken(QString token);
    QCoro::Task<> insertProfileClaim(ProfileClaim claim);
    QCoro::Task<std::optional<SyncConsent>> consentOf(QString profileId);
    // The consent rows of the club's active members, in one read.
    QCoro::Task<QList<SyncConsent>> consentsOfActiveMembers(QString clubId);
    QCoro::Task<> giveSyncConsent(SyncConsent consent);
    // Newest first, at most 200.
    QCoro::Task<QList<ClubAuditEntry>> auditLogOfClub(QString clubId);
    QCoro::Task<> insertClubAudit(ClubAuditEntry entry);
    // Raw rows (profileId, clubId, deletedAt, purgeAfter), newest deletion first.
    QCoro::Task<QList<Json>> deletionsOfClub(QString clubId);
    QCoro::Task<bool> isPendingDeletion(QString profileId);
    QCoro::Task<> insertProfileDeletion(QString profileId, QString clubId, QDateTime deletedAt, QDateTime purgeAfter);
    QCoro::Task<> deleteDeletionRow(QString profileId);
    QCoro::Task<QList<CoachSessionNote>> notesOfSession(QString sessionId);
    QCoro::Task<QList<CoachSessionNote>> notesOfAthlete(QString athleteProfileId);
    QCoro::Task<> insertCoachNote(CoachSessionNote note);

private:
    QCoro::Task<QList<Json>> rows(QString table, QString where, QList<Json> args, QString orderBy = {}, int limit = -1);
    QCoro::Task<> replaceRow(QString table, Json row);

    storage::DatabaseHelper& m_helper;
};

} // namespace tarvex::clubs
