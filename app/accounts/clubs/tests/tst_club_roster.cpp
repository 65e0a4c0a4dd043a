/*
 * Runs the club, managed profile and roster services together on one SQLite file, with a clock
 * that the tests move by hand. Profiles are created through one service and deleted, purged or
 * removed through another, and the results are checked both through the services and with SQL.
 * Each test has its own RosterHome, so time and rows start afresh.
 */
#include "accounts/clubs/club_repository.h"
#include "accounts/clubs/club_roster_service.h"
#include "accounts/clubs/club_service.h"
#include "accounts/clubs/managed_profile_service.h"
#include "players/player_repository.h"
#include "storage/database_helper.h"
#include "storage/storage_settings.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"

#include <QCoroTask>
#include <QRegularExpression>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::clubs;

namespace
{

// Members are built from top to bottom, so the repositories and the clock must come before the
// services that use them, and deleted before the roster whose callback fills it. Two lambdas
// capture this, so a copied or moved RosterHome would still point at the old one.
struct RosterHome {
    test::TestHome home;
    QString file = home.filePath(QStringLiteral("tarvex.db"));
    storage::DatabaseHelper helper { storage::StorageSettings { file } };
    players::PlayerRepository players { helper };
    ClubRepository repository { helper };
    QDateTime now { QDate(2026, 5, 1), QTime(12, 0) };
    // Ids are fresh UUIDs without braces. The time is read from now at each call, so a test that
    // changes h.now changes what the services see from then on.
    ClubClock clock { [] { return QUuid::createUuid().toString(QUuid::WithoutBraces); }, [this] { return now; } };
    ClubService clubs { repository, players, clock };
    ManagedProfileService managed { repository, players, clock };
    QStringList deleted;
    // The callback records the id and then really deletes the player, so tests can check both the
    // request and its effect. The id is taken by value, which keeps it in the coroutine frame
    // while the deletion is awaited.
    ClubRosterService roster { repository,
        [this](QString id) -> QCoro::Task<> {
            deleted << id;
            co_await players.deletePlayer(id);
        },
        clock };

    QString sql(const QString& query) const { return test::sqliteRead(file, query); }
};

} // namespace

class tst_ClubRoster : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A single createManagedProfile call must leave a player, an active athlete membership, a
    // grant to the club and a claim that nobody has taken yet.
    void aManagedShooterComesWithMembershipGrantAndOpenClaim()
    {
        RosterHome h;
        const Club club = QCoro::waitFor(h.clubs.createClub(QStringLiteral("Riverside Air Club"), QString(), QStringLiteral("u1")));
        const ManagedProfile made = QCoro::waitFor(h.managed.createManagedProfile(club.id, QStringLiteral("Anna K")));
        const QString where = QStringLiteral(" WHERE profileId = '") + made.profileId + QStringLiteral("'");
        // The caller gives only a club and a name; the age of 18 and the club's name have to be
        // filled in by the service.
        QCOMPARE(h.sql(QStringLiteral("SELECT name, age, club FROM players WHERE id = '") + made.profileId + QStringLiteral("'")),
            QStringLiteral("Anna K|18|Riverside Air Club"));
        const QString pin = h.sql(QStringLiteral("SELECT pin FROM players WHERE id = '") + made.profileId + QStringLiteral("'"));
        // A stored value of exactly four digits would be the bare PIN, so the pattern must not
        // match.
        QVERIFY2(!QRegularExpression(QStringLiteral("^\\d{4}$")).match(pin).hasMatch(), "the PIN is stored in clear");
        QCOMPARE(h.sql(QStringLiteral("SELECT roles, status FROM club_memberships") + where), QStringLiteral("athlete|active"));
        QCOMPARE(h.sql(QStringLiteral("SELECT granteeType, scope FROM share_grants") + where), QStringLiteral("club|all"));
        QCOMPARE(h.sql(QStringLiteral("SELECT token, claimedByUid IS NULL FROM profile_claims") + where),
            made.claim.token + QStringLiteral("|1"));
        QCOMPARE(QCoro::waitFor(h.repository.unclaimedClaimsOfClub(club.id)).size(), 1);
        QVERIFY(QCoro::waitFor(h.roster.isManagedProfile(made.profileId)));
    }

    // Old and Claimed are deleted on 1 May and Fresh on 11 May; the purge runs on 1 June. Old has
    // then waited 31 days and must go, while Fresh has waited only 21 days and must stay.
    void purgeTakesOnlyExpiredStillManagedProfiles()
    {
        RosterHome h;
        const Club club = QCoro::waitFor(h.clubs.createClub(QStringLiteral("Riverside"), QString(), QStringLiteral("u1")));
        const ManagedProfile old = QCoro::waitFor(h.managed.createManagedProfile(club.id, QStringLiteral("Old")));
        const ManagedProfile claimed = QCoro::waitFor(h.managed.createManagedProfile(club.id, QStringLiteral("Claimed")));
        QCoro::waitFor(h.roster.deleteManagedProfile(QStringLiteral("u1"), club.id, old.profileId));
        QCoro::waitFor(h.roster.deleteManagedProfile(QStringLiteral("u1"), club.id, claimed.profileId));
        // The claim is taken by u9 after the deletion was requested. That must keep the player,
        // although its waiting time is as long as Old's.
        ProfileClaim taken = claimed.claim;
        taken.claimedByUid = QStringLiteral("u9");
        QCoro::waitFor(h.repository.insertProfileClaim(taken));

        h.now = h.now.addDays(10);
        const ManagedProfile fresh = QCoro::waitFor(h.managed.createManagedProfile(club.id, QStringLiteral("Fresh")));
        QCoro::waitFor(h.roster.deleteManagedProfile(QStringLiteral("u1"), club.id, fresh.profileId));

        h.now = h.now.addDays(21);
        QCOMPARE(QCoro::waitFor(h.roster.purgeExpiredDeletions(QStringLiteral("u1"), club.id)),
            QStringList { old.profileId });
        QCOMPARE(h.deleted, QStringList { old.profileId });
        QCOMPARE(h.sql(QStringLiteral("SELECT group_concat(name) FROM players WHERE name IN ('Old','Claimed','Fresh')")),
            QStringLiteral("Claimed,Fresh"));
        // Only the row of Fresh is left: the purge also drops the deletion row of Claimed, whose
        // player it keeps.
        QCOMPARE(h.sql(QStringLiteral("SELECT group_concat(profileId) FROM club_profile_deletions")), fresh.profileId);
        // Two purged profiles would give "purge,purge", so this also shows that exactly one was
        // logged.
        QCOMPARE(h.sql(QStringLiteral("SELECT group_concat(action) FROM club_audit_log WHERE action = 'purge'")),
            QStringLiteral("purge"));
    }

    // l1 belongs to club c1 and l2 to no club. Removing the athlete from c1 must revoke l1 and
    // leave l2 in force.
    void removingLeavesClubIndependentLinks()
    {
        RosterHome h;
        CoachLink clubLink { QStringLiteral("l1"), QStringLiteral("coach"), QStringLiteral("p1"), QStringLiteral("c1"), h.now,
            std::nullopt, true };
        CoachLink ownLink { QStringLiteral("l2"), QStringLiteral("coach"), QStringLiteral("p1"), std::nullopt, h.now,
            std::nullopt, false };
        QCoro::waitFor(h.repository.insertCoachLink(clubLink));
        QCoro::waitFor(h.repository.insertCoachLink(ownLink));
        // No managed profile was created for p1, so deleting it is refused with an error, whereas
        // removeFromClub below works for such a profile.
        QCOMPARE(stateErrorText(h.roster.deleteManagedProfile(QStringLiteral("u1"), QStringLiteral("c1"), QStringLiteral("p1"))),
            QStringLiteral("not a managed profile: p1"));
        QCoro::waitFor(h.roster.removeFromClub(QStringLiteral("u1"), QStringLiteral("c1"), QStringLiteral("p1")));
        QCOMPARE(h.sql(QStringLiteral("SELECT group_concat(id) FROM coach_links WHERE revokedAt IS NULL")),
            QStringLiteral("l2"));
        // The single row also shows that the refused deletion left no audit entry.
        QCOMPARE(h.sql(QStringLiteral("SELECT action, targetProfileId FROM club_audit_log")),
            QStringLiteral("removeFromClub|p1"));
    }

private:
    // Waits for the task and returns the text of the exception it ended with; an empty string
    // means that it raised none. The error of a coroutine is kept in its task until awaited, so
    // callers can pass the call directly as the argument.
    static QString stateErrorText(QCoro::Task<> task)
    {
        return QCoro::waitFor([](QCoro::Task<> inner) -> QCoro::Task<QString> {
            try {
                // A task can be moved but not copied, so it is handed on with std::move at each
                // step.
                co_await std::move(inner);
            } catch (const std::exception& e) {
                co_return QString::fromStdString(e.what());
            }
            co_return QString {};
        }(std::move(task)));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ClubRoster)
#include "tst_club_roster.moc"
