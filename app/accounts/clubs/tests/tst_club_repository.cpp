/*
 * Runs ClubRepository against a real SQLite file that each test creates for itself, so no rows
 * carry over between tests. Records are written through the repository and read back either
 * through it or with plain SQL on the same file, which checks both the mapped values and what is
 * actually stored. The repository calls are coroutines, and QCoro::waitFor blocks until each has
 * finished, so the steps of a test run strictly in order.
 */
#include "accounts/clubs/club_repository.h"
#include "accounts/clubs/club_row.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/storage_settings.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"

#include <QCoroTask>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::clubs;

namespace
{

// The member order matters: the file path comes from home, the helper from the path and the
// repository from the helper. Destruction runs in reverse, so the repository and the helper are
// gone before the home they depend on.
struct ClubHome {
    test::TestHome home;
    QString file = home.filePath(QStringLiteral("tarvex.db"));
    storage::DatabaseHelper helper { storage::StorageSettings { file } };
    ClubRepository repository { helper };

    // Reads the file without going through the repository or its helper, so it shows the stored
    // columns themselves. Columns come back joined by "|", and an IS NULL test as 1 or 0.
    QString sql(const QString& query) const { return test::sqliteRead(file, query); }
};

// Gives a time in February 2026, so day must be 1 to 28. The fixed 250 ms make lost milliseconds
// show up in comparisons.
QDateTime repoAt(int day, int minute = 0)
{
    return QDateTime(QDate(2026, 2, day), QTime(8, minute, 0, 250));
}

// Both optional fields stay empty, and the name follows from the id: "c1" becomes "Club c1".
Club club(const QString& id, const QString& owner, QDateTime created)
{
    return Club { id, owner, QStringLiteral("Club ") + id, std::nullopt, std::nullopt, created };
}

// Builds a membership with one athlete role and a fixed time, so that tests vary only the ids and
// the status.
Membership membership(const QString& id, const QString& clubId, const QString& profile, MembershipStatus status)
{
    return Membership { id, clubId, profile, { MembershipRole::athlete }, std::nullopt, status, repoAt(1), std::nullopt };
}

} // namespace

class tst_ClubRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The Club values saved here carry no PIN, so a save that replaced the whole row would wipe
    // the PIN columns. Saving must update the club's own columns and leave adminPinHash and
    // adminPinSalt alone.
    void clubsKeepTheirAdminPinAcrossSaves()
    {
        ClubHome h;
        QCoro::waitFor(h.repository.saveClub(club(QStringLiteral("c1"), QStringLiteral("u1"), repoAt(3))));
        QCOMPARE(h.sql(QStringLiteral("SELECT adminPinHash IS NULL, adminPinSalt IS NULL FROM clubs")),
            QStringLiteral("1|1"));
        QVERIFY(!QCoro::waitFor(h.repository.adminPinOf(QStringLiteral("c1"))));

        QCoro::waitFor(h.repository.storeAdminPin(QStringLiteral("c1"), QStringLiteral("ab12"), QStringLiteral("f0")));
        // Same id as the stored club but a new name, so this save meets an existing row instead of
        // adding one.
        Club renamed = club(QStringLiteral("c1"), QStringLiteral("u1"), repoAt(3));
        renamed.name = QStringLiteral("Riverside Air Club");
        QCoro::waitFor(h.repository.saveClub(renamed));
        QCOMPARE(h.sql(QStringLiteral("SELECT name, adminPinHash, adminPinSalt FROM clubs")),
            QStringLiteral("Riverside Air Club|ab12|f0"));
        const auto pin = QCoro::waitFor(h.repository.adminPinOf(QStringLiteral("c1")));
        QVERIFY(pin);
        QCOMPARE(pin->first, QStringLiteral("ab12"));
        QCOMPARE(QCoro::waitFor(h.repository.clubById(QStringLiteral("c1"))), std::optional(renamed));

        QCoro::waitFor(h.repository.storeAdminPin(QStringLiteral("c1"), QStringLiteral("ab12"), QString()));
        // Sets the salt to NULL while the hash stays ab12. Half a pair must read as no PIN at all.
        h.helper.openedDatabase()->execute(QStringLiteral("UPDATE clubs SET adminPinSalt = NULL"));
        QVERIFY(!QCoro::waitFor(h.repository.adminPinOf(QStringLiteral("c1"))));
    }

    // Days 9, 2 and 5 are saved in that order. Creation order is early, mid, late, which matches
    // neither the order of saving nor the alphabetical order early, late, mid, so only sorting by
    // time passes.
    void clubsListByOwnerAndCreation()
    {
        ClubHome h;
        QCoro::waitFor(h.repository.saveClub(club(QStringLiteral("late"), QStringLiteral("u1"), repoAt(9))));
        QCoro::waitFor(h.repository.saveClub(club(QStringLiteral("early"), QStringLiteral("u2"), repoAt(2))));
        QCoro::waitFor(h.repository.saveClub(club(QStringLiteral("mid"), QStringLiteral("u1"), repoAt(5))));
        QStringList order;
        for (const Club& c : QCoro::waitFor(h.repository.clubsByCreation())) {
            order << c.id;
        }
        QCOMPARE(order, (QStringList { QStringLiteral("early"), QStringLiteral("mid"), QStringLiteral("late") }));
        // The owner u1 has late and mid; early belongs to u2.
        QCOMPARE(QCoro::waitFor(h.repository.clubsOwnedBy(QStringLiteral("u1"))).size(), 2);
        QVERIFY(!QCoro::waitFor(h.repository.clubById(QStringLiteral("none"))));
    }

    void membershipsReplaceByIdAndFilterActive()
    {
        ClubHome h;
        QCoro::waitFor(h.repository.insertMembership(
            membership(QStringLiteral("m1"), QStringLiteral("c1"), QStringLiteral("p1"), MembershipStatus::active)));
        QCoro::waitFor(h.repository.insertMembership(
            membership(QStringLiteral("m2"), QStringLiteral("c2"), QStringLiteral("p1"), MembershipStatus::left)));
        // Reuses the id m1 with another status. The insert must replace the first row, so the
        // count below stays at 1 and the status reads left.
        QCoro::waitFor(h.repository.insertMembership(
            membership(QStringLiteral("m1"), QStringLiteral("c1"), QStringLiteral("p1"), MembershipStatus::left)));
        QCOMPARE(h.sql(QStringLiteral("SELECT count(*) FROM club_memberships WHERE id = 'm1'")), QStringLiteral("1"));
        QCOMPARE(h.sql(QStringLiteral("SELECT status, roles FROM club_memberships WHERE id = 'm1'")),
            QStringLiteral("left|athlete"));
        QCOMPARE(QCoro::waitFor(h.repository.profileMemberships(QStringLiteral("p1"))).size(), 2);
        // The second argument keeps only active memberships. By now both m1 and m2 are left, so
        // nothing remains.
        QCOMPARE(QCoro::waitFor(h.repository.profileMemberships(QStringLiteral("p1"), true)).size(), 0);
        QCoro::waitFor(h.repository.insertMembership(
            membership(QStringLiteral("m3"), QStringLiteral("c1"), QStringLiteral("p2"), MembershipStatus::active)));
        // Club c1 holds m1, which is left, and m3, which is active, so only m3 with profile p2
        // comes back.
        const QList<Membership> active = QCoro::waitFor(h.repository.clubMemberships(QStringLiteral("c1"), true));
        QCOMPARE(active.size(), 1);
        QCOMPARE(active.first().profileId, QStringLiteral("p2"));
    }

    void grantsAndLinksCountOnlyActiveOnes()
    {
        ClubHome h;
        // All grants share the profile p1 and the grantee id c1 and differ in id, type and
        // revocation time. This isolates the two conditions that activeClubGrantExists has to
        // combine.
        const auto grant = [](const QString& id, GranteeType type, std::optional<QDateTime> revoked) {
            return ShareGrant { id, QStringLiteral("p1"), type, QStringLiteral("c1"), ShareScope::all, repoAt(1), revoked };
        };
        QCoro::waitFor(h.repository.insertShareGrant(grant(QStringLiteral("g1"), GranteeType::club, repoAt(2))));
        QCoro::waitFor(h.repository.insertShareGrant(grant(QStringLiteral("g2"), GranteeType::coach, std::nullopt)));
        // g1 has the right type but is revoked, and g2 is in force but goes to a coach, so neither
        // counts. Only g3, a club grant without a revocation time, turns the answer to true.
        QVERIFY(!QCoro::waitFor(h.repository.activeClubGrantExists(QStringLiteral("p1"), QStringLiteral("c1"))));
        QCoro::waitFor(h.repository.insertShareGrant(grant(QStringLiteral("g3"), GranteeType::club, std::nullopt)));
        QVERIFY(QCoro::waitFor(h.repository.activeClubGrantExists(QStringLiteral("p1"), QStringLiteral("c1"))));
        // This query does not look at the type, so g2 and g3 both count and only the revoked g1 is
        // left out.
        QCOMPARE(QCoro::waitFor(h.repository.activeGrantsOfProfile(QStringLiteral("p1"))).size(), 2);

        CoachLink link { QStringLiteral("l1"), QStringLiteral("coach"), QStringLiteral("p1"), std::nullopt, repoAt(1),
            std::nullopt, true };
        QCoro::waitFor(h.repository.insertCoachLink(link));
        QCOMPARE(h.sql(QStringLiteral("SELECT clubId IS NULL, assignedByClub FROM coach_links")), QStringLiteral("1|1"));
        QCOMPARE(QCoro::waitFor(h.repository.activeLinksOfCoach(QStringLiteral("coach"))),
            QList<CoachLink> { link });
        // Revoking is done by writing the link again under its id with revokedAt set. The row then
        // no longer counts as active.
        link.revokedAt = repoAt(4);
        QCoro::waitFor(h.repository.insertCoachLink(link));
        QVERIFY(QCoro::waitFor(h.repository.activeLinksOfAthlete(QStringLiteral("p1"))).isEmpty());
    }

    void invitesRequestsAndClaimsAreFoundByKey()
    {
        ClubHome h;
        ClubInvite invite { QStringLiteral("i1"), QStringLiteral("c1"), QStringLiteral("tok-1"),
            { MembershipRole::athlete }, std::nullopt, std::nullopt, InviteStatus::pending, repoAt(1), std::nullopt,
            std::nullopt };
        QCoro::waitFor(h.repository.insertInvite(invite));
        QCOMPARE(QCoro::waitFor(h.repository.findInviteByToken(QStringLiteral("tok-1"))), std::optional(invite));
        // The token must be handled as plain text. Spliced into the SQL, its quote would end the
        // string and OR '1'='1' would match the stored row, returning i1.
        QVERIFY(!QCoro::waitFor(h.repository.findInviteByToken(QStringLiteral("tok-1' OR '1'='1"))));
        // A revoked invite leaves the pending list but can still be found by its id.
        invite.status = InviteStatus::revoked;
        QCoro::waitFor(h.repository.insertInvite(invite));
        QVERIFY(QCoro::waitFor(h.repository.pendingInvitesOfClub(QStringLiteral("c1"))).isEmpty());
        QCOMPARE(QCoro::waitFor(h.repository.inviteById(QStringLiteral("i1")))->status, InviteStatus::revoked);

        const JoinRequest request { QStringLiteral("r1"), QStringLiteral("c1"), QStringLiteral("p1"),
            { MembershipRole::athlete }, JoinRequestStatus::pending, repoAt(2), std::nullopt };
        QCoro::waitFor(h.repository.insertJoinRequest(request));
        QCOMPARE(QCoro::waitFor(h.repository.pendingJoinRequestsOfClub(QStringLiteral("c1"))),
            QList<JoinRequest> { request });
        QCOMPARE(QCoro::waitFor(h.repository.joinRequestById(QStringLiteral("r1"))), std::optional(request));

        ProfileClaim claim { QStringLiteral("k1"), QStringLiteral("p9"), QStringLiteral("c1"), QStringLiteral("ct"),
            std::nullopt, std::nullopt, repoAt(3), std::nullopt, std::nullopt };
        QCoro::waitFor(h.repository.insertProfileClaim(claim));
        QCOMPARE(QCoro::waitFor(h.repository.unclaimedClaimsOfClub(QStringLiteral("c1"))).size(), 1);
        // Writing the claim again under the same id marks it as claimed. It drops out of the
        // unclaimed list, while the lookups by token and by profile still return it with the new
        // values.
        claim.claimedByUid = QStringLiteral("u7");
        claim.claimedAt = repoAt(4);
        QCoro::waitFor(h.repository.insertProfileClaim(claim));
        QVERIFY(QCoro::waitFor(h.repository.unclaimedClaimsOfClub(QStringLiteral("c1"))).isEmpty());
        QCOMPARE(QCoro::waitFor(h.repository.findClaimByToken(QStringLiteral("ct"))), std::optional(claim));
        QCOMPARE(QCoro::waitFor(h.repository.claimOfProfile(QStringLiteral("p9"))), std::optional(claim));
    }

    // Writes 250 entries one minute apart, from a0 to a249. The log must hold the newest 200 with
    // the newest first, so it runs from a249 down to a50, since 250 - 200 = 50. The ids are not
    // padded, so a99 sorts after a249 as text and ordering by id would fail.
    void auditLogKeepsTheNewestTwoHundred()
    {
        ClubHome h;
        storage::Database* db = QCoro::waitFor(h.helper.database());
        const QDateTime start(QDate(2026, 1, 1), QTime(0, 0));
        for (int i = 0; i < 250; ++i) {
            // Inserts straight into the table, which lets the test set the time of each entry
            // itself.
            db->insert(QStringLiteral("club_audit_log"),
                ClubAuditEntry { QStringLiteral("a%1").arg(i), QStringLiteral("c1"), QStringLiteral("u1"),
                    QStringLiteral("purge"), std::nullopt, std::nullopt, start.addSecs(i * 60) }
                    .toMap());
        }
        const QList<ClubAuditEntry> log = QCoro::waitFor(h.repository.auditLogOfClub(QStringLiteral("c1")));
        QCOMPARE(log.size(), 200);
        QCOMPARE(log.first().id, QStringLiteral("a249"));
        QCOMPARE(log.last().id, QStringLiteral("a50"));
    }

    void recycleBinRowsComeNewestFirst()
    {
        ClubHome h;
        // The caller passes both the deletion time and the purge time; the 30 days are added here.
        QCoro::waitFor(h.repository.insertProfileDeletion(
            QStringLiteral("p1"), QStringLiteral("c1"), repoAt(1), repoAt(1).addDays(30)));
        QCoro::waitFor(h.repository.insertProfileDeletion(
            QStringLiteral("p2"), QStringLiteral("c1"), repoAt(2), repoAt(2).addDays(30)));
        const QList<Json> rows = QCoro::waitFor(h.repository.deletionsOfClub(QStringLiteral("c1")));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rowText(rows.first(), "profileId"), QStringLiteral("p2"));
        // 2 February plus 30 days is 4 March, as February 2026 has 28 days.
        QCOMPARE(rowText(rows.first(), "purgeAfter"), QStringLiteral("2026-03-04T08:00:00.250"));
        QVERIFY(QCoro::waitFor(h.repository.isPendingDeletion(QStringLiteral("p1"))));
        QCoro::waitFor(h.repository.deleteDeletionRow(QStringLiteral("p1")));
        QVERIFY(!QCoro::waitFor(h.repository.isPendingDeletion(QStringLiteral("p1"))));
    }

    void consentsAndNotesRoundTrip()
    {
        ClubHome h;
        SyncConsent consent { QStringLiteral("p1"), QStringLiteral("Maria"), QStringLiteral("mother"), repoAt(1),
            std::nullopt };
        QCoro::waitFor(h.repository.giveSyncConsent(consent));
        // A second consent for the same profile replaces the first, so the table keeps one row.
        // The consent can still be read after it is revoked.
        consent.revokedAt = repoAt(2);
        QCoro::waitFor(h.repository.giveSyncConsent(consent));
        QCOMPARE(h.sql(QStringLiteral("SELECT count(*) FROM sync_consents")), QStringLiteral("1"));
        QCOMPARE(QCoro::waitFor(h.repository.consentOf(QStringLiteral("p1"))), std::optional(consent));

        const CoachSessionNote later { QStringLiteral("n2"), QStringLiteral("s1"), QStringLiteral("coach"),
            QStringLiteral("p1"), QStringLiteral("Breathe"), repoAt(5), std::nullopt };
        const CoachSessionNote earlier { QStringLiteral("n1"), QStringLiteral("s1"), QStringLiteral("coach"),
            QStringLiteral("p1"), QStringLiteral("Grip"), repoAt(4), repoAt(6) };
        // The later note goes in first, so the expected order, oldest first, cannot come from the
        // order of insertion.
        QCoro::waitFor(h.repository.insertCoachNote(later));
        QCoro::waitFor(h.repository.insertCoachNote(earlier));
        QCOMPARE(QCoro::waitFor(h.repository.notesOfSession(QStringLiteral("s1"))),
            (QList<CoachSessionNote> { earlier, later }));
        QCOMPARE(QCoro::waitFor(h.repository.notesOfAthlete(QStringLiteral("p1"))).size(), 2);
    }

    void databaseErrorsReachTheCaller()
    {
        ClubHome h;
        // Opens the database first, so that openedDatabase() has one to work on and club_invites
        // exists when the trigger is attached to it.
        QCoro::waitFor(h.helper.database());
        // The trigger aborts each insert into club_invites, which forces a genuine SQLite error
        // inside an otherwise valid call.
        h.helper.openedDatabase()->execute(QStringLiteral(
            "CREATE TRIGGER refuse_invites BEFORE INSERT ON club_invites BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        const ClubInvite invite { QStringLiteral("i1"), QStringLiteral("c1"), QStringLiteral("t"), {}, std::nullopt,
            std::nullopt, InviteStatus::pending, repoAt(1), std::nullopt, std::nullopt };
        // The lambda captures nothing and receives what it needs as parameters, because these live
        // in the coroutine frame, while captures would live in the temporary lambda. The
        // repository reference stays valid because h outlives the wait.
        const bool raised = QCoro::waitFor([](ClubRepository& repository, ClubInvite invite) -> QCoro::Task<bool> {
            try {
                // An error raised inside the repository coroutine is thrown again at this
                // co_await, so the try block has to surround it.
                co_await repository.insertInvite(invite);
            } catch (const std::exception&) {
                co_return true;
            }
            co_return false;
        }(h.repository, invite));
        QVERIFY(raised);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ClubRepository)
#include "tst_club_repository.moc"
