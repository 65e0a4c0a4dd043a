/*
 * Runs the SQL of the club tables and turns rows into records and back. A read goes through
 * rows(), which waits for the database, runs one query and returns raw JSON rows; recordsOf or
 * firstOf then builds the records with fromMap. Most writes go through replaceRow with the
 * record's toMap. Saving a club, storing its PIN and removing a bin row use the database directly,
 * because they need a read first, a partial update or a delete. The object caches no rows, so each
 * read asks the database again.
 */
#include "accounts/clubs/club_repository.h"

#include "accounts/clubs/club_row.h"
#include "storage/database.h"
#include "storage/database_helper.h"

namespace tarvex::clubs
{

namespace
{

const QString kClubs = QStringLiteral("clubs");
const QString kMemberships = QStringLiteral("club_memberships");
const QString kGrants = QStringLiteral("share_grants");
const QString kLinks = QStringLiteral("coach_links");
const QString kInvites = QStringLiteral("club_invites");
const QString kRequests = QStringLiteral("join_requests");
const QString kClaims = QStringLiteral("profile_claims");
const QString kConsents = QStringLiteral("sync_consents");
const QString kAudit = QStringLiteral("club_audit_log");
const QString kDeletions = QStringLiteral("club_profile_deletions");
const QString kNotes = QStringLiteral("coach_session_notes");
const QString kById = QStringLiteral("id = ?");
const QString kByProfile = QStringLiteral("profileId = ?");
constexpr int kAuditLimit = 200;

template <typename Record> QList<Record> recordsOf(const QList<Json>& rows)
{
    QList<Record> records;
    records.reserve(rows.size());
    for (const Json& row : rows) {
        records << Record::fromMap(row);
    }
    return records;
}

// An empty result means not found and becomes nullopt; further rows are ignored, so callers limit
// the query to one.
template <typename Record> std::optional<Record> firstOf(const QList<Json>& rows)
{
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    return Record::fromMap(rows.first());
}

// Builds the condition whose placeholders membershipArgs fills, so both must get the same
// activeOnly. Column profileId with true gives "profileId = ? AND status = ?" and two arguments;
// with false there is one of each. The column name is pasted into the SQL, so it has to be a fixed
// name from code, while the id is bound.
QString membershipWhere(const QString& column, bool activeOnly)
{
    return column + QStringLiteral(" = ?") + (activeOnly ? QStringLiteral(" AND status = ?") : QString {});
}

QList<Json> membershipArgs(const QString& id, bool activeOnly)
{
    QList<Json> args { Json(id) };
    if (activeOnly) {
        args << Json(storedName(MembershipStatus::active));
    }
    return args;
}

} // namespace

ClubRepository::ClubRepository(storage::DatabaseHelper& helper)
    : m_helper(helper)
{
}

// The parameters are taken by value because the coroutine may suspend while it waits for the
// database, and a reference to a caller's temporary might not last that long. An empty where reads
// the whole table, and the default limit of -1 sets no limit.
QCoro::Task<QList<Json>> ClubRepository::rows(QString table, QString where, QList<Json> args, QString orderBy, int limit)
{
    storage::Database* db = co_await m_helper.database();
    co_return db->query(table, where, args, orderBy, limit);
}

// Replacing also covers changes: a record that was read, altered and passed to an insert method
// again overwrites its old row.
QCoro::Task<> ClubRepository::replaceRow(QString table, Json row)
{
    storage::Database* db = co_await m_helper.database();
    db->insert(table, row, storage::ConflictAction::Replace);
}

QCoro::Task<std::optional<Club>> ClubRepository::clubById(QString clubId)
{
    co_return firstOf<Club>(co_await rows(kClubs, kById, { clubId }, {}, 1));
}

QCoro::Task<QList<Club>> ClubRepository::clubsOwnedBy(QString uid)
{
    co_return recordsOf<Club>(co_await rows(kClubs, QStringLiteral("ownerUid = ?"), { uid }));
}

QCoro::Task<QList<Club>> ClubRepository::clubsByCreation()
{
    co_return recordsOf<Club>(co_await rows(kClubs, {}, {}, QStringLiteral("createdAt ASC")));
}

// The whole row is written from Club::toMap, so the stored PIN columns are fetched first and put
// into it; otherwise saving a new club name could drop the PIN. For a club without a row yet,
// nothing is carried over.
QCoro::Task<> ClubRepository::saveClub(Club club)
{
    storage::Database* db = co_await m_helper.database();
    Json row = club.toMap();
    const QList<Json> stored = db->query(kClubs, kById, { club.id }, {}, 1,
        { QStringLiteral("adminPinHash"), QStringLiteral("adminPinSalt") });
    if (!stored.isEmpty()) {
        row["adminPinHash"] = stored.first().value("adminPinHash", Json(nullptr));
        row["adminPinSalt"] = stored.first().value("adminPinSalt", Json(nullptr));
    }
    // No co_await stands between the query and this insert, so no other coroutine on the same
    // thread can store a new PIN in between and have it overwritten by the old one.
    db->insert(kClubs, row, storage::ConflictAction::Replace);
}

QCoro::Task<std::optional<std::pair<QString, QString>>> ClubRepository::adminPinOf(QString clubId)
{
    const QList<Json> stored = co_await rows(kClubs, kById, { clubId }, {}, 1);
    if (stored.isEmpty()) {
        co_return std::nullopt;
    }
    // Null counts as not stored, so a row with a hash but a null salt gives nullopt, just like an
    // unknown club.
    const std::optional<QString> hash = rowOptionalText(stored.first(), "adminPinHash");
    const std::optional<QString> salt = rowOptionalText(stored.first(), "adminPinSalt");
    if (!hash || !salt) {
        co_return std::nullopt;
    }
    co_return std::make_pair(*hash, *salt);
}

QCoro::Task<> ClubRepository::storeAdminPin(QString clubId, QString hash, QString salt)
{
    storage::Database* db = co_await m_helper.database();
    // Updates the two columns and leaves the rest of the row alone; for an id without a row
    // nothing matches and nothing is stored.
    db->update(kClubs, Json { { "adminPinHash", hash }, { "adminPinSalt", salt } }, kById, { clubId });
}

QCoro::Task<QList<Membership>> ClubRepository::profileMemberships(QString profileId, bool activeOnly)
{
    co_return recordsOf<Membership>(co_await rows(kMemberships, membershipWhere(QStringLiteral("profileId"), activeOnly),
        membershipArgs(profileId, activeOnly)));
}

QCoro::Task<QList<Membership>> ClubRepository::clubMemberships(QString clubId, bool activeOnly)
{
    co_return recordsOf<Membership>(co_await rows(
        kMemberships, membershipWhere(QStringLiteral("clubId"), activeOnly), membershipArgs(clubId, activeOnly)));
}

QCoro::Task<> ClubRepository::insertMembership(Membership membership)
{
    co_await replaceRow(kMemberships, membership.toMap());
}

QCoro::Task<QList<ClubInvite>> ClubRepository::pendingInvitesOfClub(QString clubId)
{
    co_return recordsOf<ClubInvite>(co_await rows(
        kInvites, QStringLiteral("clubId = ? AND status = ?"), { clubId, storedName(InviteStatus::pending) }));
}

QCoro::Task<std::optional<ClubInvite>> ClubRepository::inviteById(QString inviteId)
{
    co_return firstOf<ClubInvite>(co_await rows(kInvites, kById, { inviteId }, {}, 1));
}

// Looks at the token only and not at the status, so an invite that is no longer pending is found
// as well and the caller has to check it.
QCoro::Task<std::optional<ClubInvite>> ClubRepository::findInviteByToken(QString token)
{
    co_return firstOf<ClubInvite>(co_await rows(kInvites, QStringLiteral("token = ?"), { token }, {}, 1));
}

QCoro::Task<> ClubRepository::insertInvite(ClubInvite invite)
{
    co_await replaceRow(kInvites, invite.toMap());
}

QCoro::Task<QList<JoinRequest>> ClubRepository::pendingJoinRequestsOfClub(QString clubId)
{
    co_return recordsOf<JoinRequest>(co_await rows(
        kRequests, QStringLiteral("clubId = ? AND status = ?"), { clubId, storedName(JoinRequestStatus::pending) }));
}

QCoro::Task<std::optional<JoinRequest>> ClubRepository::joinRequestById(QString requestId)
{
    co_return firstOf<JoinRequest>(co_await rows(kRequests, kById, { requestId }, {}, 1));
}

QCoro::Task<> ClubRepository::insertJoinRequest(JoinRequest request)
{
    co_await replaceRow(kRequests, request.toMap());
}

QCoro::Task<QList<ShareGrant>> ClubRepository::activeGrantsOfProfile(QString profileId)
{
    co_return recordsOf<ShareGrant>(
        co_await rows(kGrants, QStringLiteral("profileId = ? AND revokedAt IS NULL"), { profileId }));
}

// The grantee type is part of the condition because the id alone does not say what kind of grantee
// it names.
QCoro::Task<bool> ClubRepository::activeClubGrantExists(QString profileId, QString clubId)
{
    const QList<Json> found = co_await rows(kGrants,
        QStringLiteral("profileId = ? AND granteeType = ? AND granteeId = ? AND revokedAt IS NULL"),
        { profileId, storedName(GranteeType::club), clubId }, {}, 1);
    co_return !found.isEmpty();
}

QCoro::Task<> ClubRepository::insertShareGrant(ShareGrant grant)
{
    co_await replaceRow(kGrants, grant.toMap());
}

QCoro::Task<QList<CoachLink>> ClubRepository::activeLinksOfAthlete(QString athleteProfileId)
{
    co_return recordsOf<CoachLink>(
        co_await rows(kLinks, QStringLiteral("athleteProfileId = ? AND revokedAt IS NULL"), { athleteProfileId }));
}

QCoro::Task<QList<CoachLink>> ClubRepository::activeLinksOfCoach(QString coachProfileId)
{
    co_return recordsOf<CoachLink>(
        co_await rows(kLinks, QStringLiteral("coachProfileId = ? AND revokedAt IS NULL"), { coachProfileId }));
}

// Serves for revoking too: the roster service sets revokedAt on a link it has read and passes it
// here, after which the active-link queries skip it.
QCoro::Task<> ClubRepository::insertCoachLink(CoachLink link)
{
    co_await replaceRow(kLinks, link.toMap());
}

QCoro::Task<QList<ProfileClaim>> ClubRepository::unclaimedClaimsOfClub(QString clubId)
{
    co_return recordsOf<ProfileClaim>(
        co_await rows(kClaims, QStringLiteral("clubId = ? AND claimedByUid IS NULL"), { clubId }));
}

// Takes one row without an order, so it relies on a profile having a single claim. That claim is
// returned whether or not someone has taken it.
QCoro::Task<std::optional<ProfileClaim>> ClubRepository::claimOfProfile(QString profileId)
{
    co_return firstOf<ProfileClaim>(co_await rows(kClaims, kByProfile, { profileId }, {}, 1));
}

QCoro::Task<std::optional<ProfileClaim>> ClubRepository::findClaimByToken(QString token)
{
    co_return firstOf<ProfileClaim>(co_await rows(kClaims, QStringLiteral("token = ?"), { token }, {}, 1));
}

QCoro::Task<> ClubRepository::insertProfileClaim(ProfileClaim claim)
{
    co_await replaceRow(kClaims, claim.toMap());
}

QCoro::Task<std::optional<SyncConsent>> ClubRepository::consentOf(QString profileId)
{
    co_return firstOf<SyncConsent>(co_await rows(kConsents, kByProfile, { profileId }, {}, 1));
}

// The subquery gives one result per consent row even if a profile has two active memberships in
// the club, where a join would repeat it. Members without a consent row are absent from the list.
// The literal 'active' must stay equal to what storedName gives for MembershipStatus::active.
QCoro::Task<QList<SyncConsent>> ClubRepository::consentsOfActiveMembers(QString clubId)
{
    co_return recordsOf<SyncConsent>(co_await rows(kConsents,
        QStringLiteral("profileId IN (SELECT profileId FROM ") + kMemberships
            + QStringLiteral(" WHERE clubId = ? AND status = 'active')"),
        { clubId }));
}

QCoro::Task<> ClubRepository::giveSyncConsent(SyncConsent consent)
{
    co_await replaceRow(kConsents, consent.toMap());
}

// The order is applied before the limit, so with 250 entries the 50 oldest are left out.
QCoro::Task<QList<ClubAuditEntry>> ClubRepository::auditLogOfClub(QString clubId)
{
    co_return recordsOf<ClubAuditEntry>(
        co_await rows(kAudit, QStringLiteral("clubId = ?"), { clubId }, QStringLiteral("createdAt DESC"), kAuditLimit));
}

QCoro::Task<> ClubRepository::insertClubAudit(ClubAuditEntry entry)
{
    co_await replaceRow(kAudit, entry.toMap());
}

QCoro::Task<QList<Json>> ClubRepository::deletionsOfClub(QString clubId)
{
    co_return co_await rows(kDeletions, QStringLiteral("clubId = ?"), { clubId }, QStringLiteral("deletedAt DESC"));
}

// Tests only that a row exists; a profile whose purge time has passed still counts as pending
// until its row is removed.
QCoro::Task<bool> ClubRepository::isPendingDeletion(QString profileId)
{
    co_return !(co_await rows(kDeletions, kByProfile, { profileId }, {}, 1)).isEmpty();
}

// Both times are stored through timestampText, whose text order the sorting by deletedAt and the
// purge check depend on.
QCoro::Task<> ClubRepository::insertProfileDeletion(
    QString profileId, QString clubId, QDateTime deletedAt, QDateTime purgeAfter)
{
    co_await replaceRow(kDeletions,
        Json { { "profileId", profileId }, { "clubId", clubId }, { "deletedAt", timestampText(deletedAt) },
            { "purgeAfter", timestampText(purgeAfter) } });
}

// Goes by the profile alone, without the club, and does nothing when the profile has no row.
QCoro::Task<> ClubRepository::deleteDeletionRow(QString profileId)
{
    storage::Database* db = co_await m_helper.database();
    db->remove(kDeletions, kByProfile, { profileId });
}

QCoro::Task<QList<CoachSessionNote>> ClubRepository::notesOfSession(QString sessionId)
{
    co_return recordsOf<CoachSessionNote>(
        co_await rows(kNotes, QStringLiteral("sessionId = ?"), { sessionId }, QStringLiteral("createdAt ASC")));
}

QCoro::Task<QList<CoachSessionNote>> ClubRepository::notesOfAthlete(QString athleteProfileId)
{
    co_return recordsOf<CoachSessionNote>(co_await rows(
        kNotes, QStringLiteral("athleteProfileId = ?"), { athleteProfileId }, QStringLiteral("createdAt ASC")));
}

QCoro::Task<> ClubRepository::insertCoachNote(CoachSessionNote note)
{
    co_await replaceRow(kNotes, note.toMap());
}

} // namespace tarvex::clubs
