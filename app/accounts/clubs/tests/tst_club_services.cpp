/*
 * Exercises the club services against a real SQLite file, one fresh home per test. A test drives a
 * service or the repository through QCoro::waitFor, then mostly reads the stored rows back with
 * plain SQL, so both the returned value and the written data are checked. The services in one home
 * share a database and one counting clock, which lets tests rely on row order. Refusals are
 * checked by their message text. Two table-driven tests cover the text parsers and need no
 * database.
 */
#include "accounts/clubs/club_invite_code.h"
#include "accounts/clubs/club_invite_service.h"
#include "accounts/clubs/club_registry.h"
#include "accounts/clubs/club_repository.h"
#include "accounts/clubs/club_service.h"
#include "accounts/clubs/club_state_error.h"
#include "players/player_repository.h"
#include "shell/service_locator.h"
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

// Ids count up and the clock moves one second per read, so rows are predictable.
struct FixedClock {
    // Raised before use, so the first id is "id-1" and the next "id-2".
    int nextId = 0;
    // The stored value is moved on and then returned: the first read gives 10:00:01, the second
    // 10:00:02.
    QDateTime time { QDate(2026, 4, 1), QTime(10, 0) };

    // Both lambdas hold a pointer to this object, so it must stay in place and outlive the
    // services that use the clock. Clocks made from the same object draw on one counter, so two
    // services never hand out the same id.
    ClubClock clock()
    {
        return ClubClock { [this] { return QStringLiteral("id-%1").arg(++nextId); },
            [this] { return time = time.addSecs(1); } };
    }
};

// Member order matters, since members are built from top to bottom: the file path needs the home,
// the helper needs the path, and the services need the repositories and the clock. Teardown runs
// in reverse, so the services go before what they refer to.
struct ServiceHome {
    test::TestHome home;
    QString file = home.filePath(QStringLiteral("tarvex.db"));
    storage::DatabaseHelper helper { storage::StorageSettings { file } };
    players::PlayerRepository players { helper };
    ClubRepository repository { helper };
    FixedClock fixed;
    ClubService clubs { repository, players, fixed.clock() };
    ClubInviteService invites { repository, players, fixed.clock() };

    // Reads by file path instead of through the repository under test. In the expected strings
    // columns are joined by "|" and rows by a line break, as in "revoked|1" or "athlete\ncoach".
    QString sql(const QString& query) const { return test::sqliteRead(file, query); }

    // Returns the id from what createPlayer hands back, not from the local object.
    QString addPlayer(const QString& name)
    {
        players::Player player;
        player.name = name;
        player.pin = QStringLiteral("1234");
        return QCoro::waitFor(players.createPlayer(player))->id;
    }
};

// A throwing task is awaited inside another one: waiting on it directly would never return.
template <typename T> QString stateErrorOf(QCoro::Task<T> task)
{
    // The lambda captures nothing and takes the task as a parameter, so the task lives in the
    // coroutine's own frame and not in the temporary closure. A ClubStateError becomes its text
    // and a task that ends normally gives an empty string; other exception types are not turned
    // into text.
    return QCoro::waitFor([](QCoro::Task<T> inner) -> QCoro::Task<QString> {
        try {
            co_await std::move(inner);
        } catch (const ClubStateError& e) {
            co_return QString::fromStdString(e.what());
        }
        co_return QString {};
    }(std::move(task)));
}

// Flattens contexts to strings such as "personal" or "Hillside:owner,coach", so that order, name
// and roles can be compared in one go.
QStringList contextNames(const QList<ActingContext>& contexts)
{
    QStringList names;
    for (const ActingContext& context : contexts) {
        // The name is dereferenced unchecked, so a context that is not individual must carry one,
        // even when the club has no row.
        names << (context.individual ? QStringLiteral("personal")
                                     : *context.clubName + QLatin1Char(':') + rolesText(context.roles));
    }
    return names;
}

} // namespace

class tst_ClubServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void invitesAreMadeAndRevoked()
    {
        ServiceHome h;
        // No clubs row exists for "c1" here: an invite is made from the club id alone.
        const ClubInvite plain = QCoro::waitFor(h.invites.createClubInvite(QStringLiteral("c1")));
        const ClubInvite coach = QCoro::waitFor(
            h.invites.createClubInvite(QStringLiteral("c1"), RoleSet { MembershipRole::coach }));
        QVERIFY(plain.id != plain.token);
        // The clock gives the two invites different creation times, which settles the ORDER BY.
        // The first call named no roles and is stored as athlete.
        QCOMPARE(h.sql(QStringLiteral("SELECT roles FROM club_invites ORDER BY createdAt")),
            QStringLiteral("athlete\ncoach"));
        // Revoking an unknown id is an error that quotes the id, not a silent no-op.
        QCOMPARE(stateErrorOf(h.invites.revokeInvite(QStringLiteral("missing"))),
            QStringLiteral("No invite \"missing\""));
        QCoro::waitFor(h.invites.revokeInvite(coach.id));
        // Revoking keeps the row: the status changes and the response time is filled in.
        QCOMPARE(h.sql(QStringLiteral("SELECT status, respondedAt IS NOT NULL FROM club_invites WHERE id = '")
                     + coach.id + QStringLiteral("'")),
            QStringLiteral("revoked|1"));
        // Two invites were made and one was revoked, so one is still pending.
        QCOMPARE(QCoro::waitFor(h.repository.pendingInvitesOfClub(QStringLiteral("c1"))).size(), 1);
    }

    void anApprovedRequestWritesTheClubsNameOnTheProfile()
    {
        ServiceHome h;
        // The owner profile is left empty, so the club is tied to a user id alone and the stamped
        // profile below can come only from the join request.
        const Club club = QCoro::waitFor(h.clubs.createClub(QStringLiteral("Riverside"), QString(), QStringLiteral("u0")));
        const QString cy = h.addPlayer(QStringLiteral("Cy"));
        const QString dov = h.addPlayer(QStringLiteral("Dov"));
        // Both requests are open before either is answered, so the approval has a chance to touch
        // the wrong profile if it looked only at the club.
        const JoinRequest approved = QCoro::waitFor(h.invites.createJoinRequest(club.id, cy));
        const JoinRequest declined = QCoro::waitFor(h.invites.createJoinRequest(club.id, dov));
        QCoro::waitFor(h.invites.approveJoinRequest(approved.id));
        QCoro::waitFor(h.invites.declineJoinRequest(declined.id));
        // ifnull lets a null club and an empty one read alike: Dov's row gives "Dov:" in both
        // cases.
        QCOMPARE(h.sql(QStringLiteral("SELECT name || ':' || ifnull(club, '') FROM players WHERE id IN ('") + cy
                     + QStringLiteral("', '") + dov + QStringLiteral("') ORDER BY name")),
            QStringLiteral("Cy:Riverside\nDov:"));
    }

    void approvingWritesOneMembershipAndOneGrant()
    {
        ServiceHome h;
        // Neither "c1" nor "p1" has a row of its own, so approval has to work without finding a
        // club or a player.
        const JoinRequest first = QCoro::waitFor(h.invites.createJoinRequest(QStringLiteral("c1"), QStringLiteral("p1")));
        const Membership member = QCoro::waitFor(h.invites.approveJoinRequest(first.id));
        // A plain athlete gets no coach scope; the coach request at the end of this test shows the
        // other case.
        QVERIFY(!member.coachScope);
        // Approval needs a request that is still pending, so a repeat is refused with "No pending
        // request". Declining an unknown id uses the shorter "No request".
        QCOMPARE(stateErrorOf(h.invites.approveJoinRequest(first.id)),
            QStringLiteral("No pending request \"") + first.id + QLatin1Char('"'));
        QCOMPARE(stateErrorOf(h.invites.declineJoinRequest(QStringLiteral("r?"))), QStringLiteral("No request \"r?\""));

        const JoinRequest second = QCoro::waitFor(h.invites.createJoinRequest(QStringLiteral("c1"), QStringLiteral("p1")));
        // Approving a second request from a member hands back the membership already there, equal
        // in its compared fields, and adds no membership or live grant.
        QCOMPARE(QCoro::waitFor(h.invites.approveJoinRequest(second.id)), member);
        QCOMPARE(h.sql(QStringLiteral("SELECT count(*) FROM club_memberships")), QStringLiteral("1"));
        QCOMPARE(h.sql(QStringLiteral("SELECT count(*) FROM share_grants WHERE revokedAt IS NULL")), QStringLiteral("1"));
        // The request itself is still marked approved. Both values are equal, so the order in
        // which group_concat joins them does not matter.
        QCOMPARE(h.sql(QStringLiteral("SELECT group_concat(status) FROM join_requests")), QStringLiteral("approved,approved"));

        // Declining a request that was approved earlier must not end the membership it led to.
        QCoro::waitFor(h.invites.declineJoinRequest(first.id));
        QCOMPARE(h.sql(QStringLiteral("SELECT count(*) FROM club_memberships WHERE status = 'active'")),
            QStringLiteral("1"));

        // Written through the repository because this case needs chosen roles, and the
        // createJoinRequest calls here pass none.
        JoinRequest coachRequest;
        coachRequest.id = QStringLiteral("rc");
        coachRequest.clubId = QStringLiteral("c1");
        coachRequest.profileId = QStringLiteral("p2");
        coachRequest.requestedRoles = { MembershipRole::athlete, MembershipRole::coach };
        QCoro::waitFor(h.repository.insertJoinRequest(coachRequest));
        // With coach among the roles the new membership starts with the assigned scope.
        QCOMPARE(QCoro::waitFor(h.invites.approveJoinRequest(QStringLiteral("rc"))).coachScope,
            std::optional(CoachScope::assigned));
    }

    void anInviteTokenJoinsOnce()
    {
        ServiceHome h;
        const ClubInvite invite = QCoro::waitFor(h.invites.createClubInvite(QStringLiteral("c1")));
        // Spaces around the token are dropped before the lookup, as a pasted token may carry them.
        const Membership member = QCoro::waitFor(
            h.invites.acceptInviteByToken(QStringLiteral("p2"), QStringLiteral("  ") + invite.token + QStringLiteral(" ")));
        QCOMPARE(rolesText(member.roles), QStringLiteral("athlete"));
        QCOMPARE(h.sql(QStringLiteral("SELECT count(*), group_concat(roles) FROM club_memberships WHERE status = 'active'")),
            QStringLiteral("1|athlete"));
        // Joining by invite also opens one live share grant to the club, just as an approved
        // request does.
        QCOMPARE(h.sql(QStringLiteral("SELECT count(*) FROM share_grants WHERE granteeType = 'club' AND revokedAt IS NULL")),
            QStringLiteral("1"));
        QCOMPARE(h.sql(QStringLiteral("SELECT status, acceptedByProfileId FROM club_invites")), QStringLiteral("accepted|p2"));

        const QString used = stateErrorOf(h.invites.acceptInviteByToken(QStringLiteral("p3"), invite.token));
        // A used invite must give an error with some text, and that text must not repeat the
        // token, since messages may end up on screen or in a log.
        QVERIFY(!used.isEmpty());
        QVERIFY(!used.contains(invite.token));
        // This token was never used, so the refusal below comes from the revoked status alone.
        const ClubInvite revoked = QCoro::waitFor(h.invites.createClubInvite(QStringLiteral("c1")));
        QCoro::waitFor(h.invites.revokeInvite(revoked.id));
        QVERIFY(!stateErrorOf(h.invites.acceptInviteByToken(QStringLiteral("p3"), revoked.token)).isEmpty());
        // Neither refused attempt left a row for "p3": the single membership is still that of
        // "p2".
        QCOMPARE(h.sql(QStringLiteral("SELECT count(*) FROM club_memberships")), QStringLiteral("1"));

        // A second invite to a club the profile is already in answers the invite, adds no row.
        const ClubInvite again = QCoro::waitFor(h.invites.createClubInvite(QStringLiteral("c1")));
        // Comparing with the first membership shows that the existing one is returned and not a
        // fresh one with a new id or time.
        QCOMPARE(QCoro::waitFor(h.invites.acceptInviteByToken(QStringLiteral("p2"), again.token)), member);
        QCOMPARE(h.sql(QStringLiteral("SELECT count(*) FROM club_memberships")), QStringLiteral("1"));
    }

    // An empty club column marks a row that must be refused; the token column of such a row is not
    // compared.
    void coachCodesAreReadStrictly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("club");
        QTest::addColumn<QString>("token");
        QTest::newRow("plain") << QStringLiteral("txclub:c1:t1") << QStringLiteral("c1") << QStringLiteral("t1");
        // White space is trimmed at the ends only as far as this row shows, including the line
        // break.
        QTest::newRow("spaces") << QStringLiteral("  txclub:c1:t1 \n") << QStringLiteral("c1") << QStringLiteral("t1");
        // The prefix is matched by case, unlike a typed UUID token, which may come in capitals.
        QTest::newRow("upper prefix") << QStringLiteral("TXCLUB:c1:t1") << QString() << QString();
        QTest::newRow("two parts") << QStringLiteral("txclub:c1") << QString() << QString();
        // Exactly three parts are accepted: two are too few, and a fourth makes the whole code
        // invalid instead of being dropped or joined to the token.
        QTest::newRow("four parts") << QStringLiteral("txclub:c1:t1:x") << QString() << QString();
        QTest::newRow("empty club") << QStringLiteral("txclub::t1") << QString() << QString();
        // A club id that could act as a path, by a slash or as "..", is refused even though the
        // code has three filled parts.
        QTest::newRow("path in club") << QStringLiteral("txclub:c1/members:t1") << QString() << QString();
        QTest::newRow("dot club") << QStringLiteral("txclub:..:t1") << QString() << QString();
    }

    void coachCodesAreReadStrictly()
    {
        QFETCH(QString, typed);
        QFETCH(QString, club);
        QFETCH(QString, token);
        const std::optional<ClubInviteCode> code = ClubInviteCode::parse(typed);
        // Derives the expected outcome from the club column, so the table needs no separate flag.
        QCOMPARE(code.has_value(), !club.isEmpty());
        if (code) {
            QCOMPARE(code->clubId, club);
            QCOMPARE(code->token, token);
        }
    }

    void typedTokensAreTakenAsShown_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("token");
        const QString uuid = QStringLiteral("533d6b35-e48d-46a1-9c3f-5d2e1a0b7c6d");
        QTest::newRow("as made") << uuid << uuid;
        QTest::newRow("in capitals") << uuid.toUpper() << uuid;
        // Inner spaces and the line break go, then the letters are lowered, because what remains
        // is a whole UUID.
        QTest::newRow("broken over lines") << QStringLiteral(" 533D6B35-E48D-\n46A1-9C3F- 5d2e1a0b7c6d ") << uuid;
        // These 16 characters are no full UUID, so even their capitals stay: the text is not made
        // to look like a token it is not.
        QTest::newRow("cut short stays short") << QStringLiteral("533D6B35-E48D-46") << QStringLiteral("533D6B35-E48D-46");
        // Text of another form loses its outer spaces but keeps its case and the space inside.
        QTest::newRow("another form, trimmed only") << QStringLiteral("  Tok 1 ") << QStringLiteral("Tok 1");
    }

    void typedTokensAreTakenAsShown()
    {
        QFETCH(QString, typed);
        QFETCH(QString, token);
        QCOMPARE(typedToken(typed), token);
    }

    void createdClubStampsItsOwner()
    {
        ServiceHome h;
        const QString owner = h.addPlayer(QStringLiteral("Ida"));
        const Club club = QCoro::waitFor(h.clubs.createClub(QStringLiteral("Riverside Air Club"), owner, QStringLiteral("u1")));
        QCOMPARE(h.sql(QStringLiteral("SELECT name, ownerUid FROM clubs")), QStringLiteral("Riverside Air Club|u1"));
        // Naming an owner profile also makes that profile an active member with the owner role.
        QCOMPARE(h.sql(QStringLiteral("SELECT profileId, roles, status FROM club_memberships")),
            owner + QStringLiteral("|owner|active"));
        // The first call changes one profile and the second none, so the result counts changed
        // profiles, not members. It also shows that createClub had not yet put the name on the
        // profile.
        QCOMPARE(QCoro::waitFor(h.clubs.restampClubName(club)), 1);
        QCOMPARE(QCoro::waitFor(h.clubs.restampClubName(club)), 0);
        QCOMPARE(h.sql(QStringLiteral("SELECT club FROM players WHERE id = '") + owner + QStringLiteral("'")),
            QStringLiteral("Riverside Air Club"));

        // No restamp call follows: renaming has to carry the new name to the profiles by itself.
        QCoro::waitFor(h.clubs.renameClub(QStringLiteral("u1"), club, QStringLiteral("Riverside")));
        QCOMPARE(h.sql(QStringLiteral("SELECT club FROM players WHERE id = '") + owner + QStringLiteral("'")),
            QStringLiteral("Riverside"));
        // The query has no WHERE, so this also shows that creating and restamping the club wrote
        // no audit rows.
        QCOMPARE(h.sql(QStringLiteral("SELECT action, detail FROM club_audit_log")),
            QStringLiteral("rename_club|{\"from\":\"Riverside Air Club\",\"to\":\"Riverside\"}"));
    }

    void theRegistryBuildsTheClubServicesOverOneDatabase()
    {
        ServiceHome h;
        shell::ServiceLocator locator;
        // The empty deleters keep the shared pointers from destroying objects that are members of
        // the home. The home is declared before the locator and so outlives it.
        locator.registerInstance(std::shared_ptr<storage::DatabaseHelper>(&h.helper, [](storage::DatabaseHelper*) {}));
        locator.registerInstance(std::shared_ptr<players::PlayerRepository>(&h.players, [](players::PlayerRepository*) {}));
        clubs::registerClubServices(locator);
        const Club club = QCoro::waitFor(
            locator.lookup<ClubService>()->createClub(QStringLiteral("Riverside"), QString(), QStringLiteral("u1")));
        // Services from the registry get random UUIDs as ids, not the counted "id-1" form of the
        // other tests.
        QVERIFY(QUuid::fromString(club.id).version() == QUuid::Random);
        const ClubInvite invite = QCoro::waitFor(locator.lookup<ClubInviteService>()->createClubInvite(club.id));
        QVERIFY(QUuid::fromString(invite.token).version() == QUuid::Random);
        // The invite made through the locator shows up in the home's file, so both work on the
        // same database.
        QCOMPARE(h.sql(QStringLiteral("SELECT count(*) FROM club_invites WHERE clubId = '") + club.id + QStringLiteral("'")),
            QStringLiteral("1"));
    }

    void contextsListOwnedClubsBeforeMemberClubs()
    {
        ServiceHome h;
        // The member club is made first on purpose: it must still be listed after the owned ones,
        // so creation order alone cannot pass the test.
        const Club member = QCoro::waitFor(h.clubs.createClub(QStringLiteral("Lakeside"), QString(), QStringLiteral("u2")));
        const Club owned = QCoro::waitFor(h.clubs.createClub(QStringLiteral("Riverside"), QString(), QStringLiteral("u1")));
        const Club both = QCoro::waitFor(h.clubs.createClub(QStringLiteral("Hillside"), QString(), QStringLiteral("u1")));
        const Club left = QCoro::waitFor(h.clubs.createClub(QStringLiteral("Gone"), QString(), QStringLiteral("u2")));
        // Riverside is left out, so it is owned but not joined. "no-row" is a club id without a
        // clubs row.
        for (const QString& clubId : { member.id, both.id, left.id, QStringLiteral("no-row") }) {
            JoinRequest request;
            request.id = QStringLiteral("r-") + clubId;
            request.clubId = clubId;
            request.profileId = QStringLiteral("p1");
            request.requestedRoles = clubId == both.id ? RoleSet { MembershipRole::coach } : RoleSet { MembershipRole::athlete };
            QCoro::waitFor(h.repository.insertJoinRequest(request));
            QCoro::waitFor(h.invites.approveJoinRequest(request.id));
        }
        // Left after joining, so a membership row exists and the list has to skip it by its state.
        QCoro::waitFor(h.clubs.leaveClub(left.id, QStringLiteral("p1")));

        const QList<ActingContext> contexts
            = QCoro::waitFor(h.clubs.actingContextsFor(QStringLiteral("p1"), QStringLiteral("u1")));
        // Hillside is both owned and joined. It appears once, among the owned clubs, with both
        // roles merged.
        QCOMPARE(contextNames(contexts).mid(0, 3),
            (QStringList { QStringLiteral("personal"), QStringLiteral("Riverside:owner"),
                QStringLiteral("Hillside:owner,coach") }));
        // The club that was left is gone from the list. For the club without a row its id stands
        // in as the name.
        QCOMPARE(contextNames(contexts).mid(3),
            (QStringList { QStringLiteral("Lakeside:athlete"), QStringLiteral("no-row:athlete") }));
        // Without a profile there are no memberships to look up: the personal context and the two
        // owned clubs remain.
        QCOMPARE(contextNames(QCoro::waitFor(h.clubs.actingContextsFor(std::nullopt, QStringLiteral("u1")))).size(), 3);
        QCOMPARE(h.sql(QStringLiteral("SELECT status, leftAt IS NOT NULL FROM club_memberships WHERE clubId = '")
                     + left.id + QStringLiteral("' AND profileId = 'p1'")),
            QStringLiteral("left|1"));
        // Leaving ends the sharing too: the grant row is kept but marked as revoked.
        QCOMPARE(h.sql(QStringLiteral("SELECT revokedAt IS NOT NULL FROM share_grants WHERE granteeId = '") + left.id
                     + QStringLiteral("'")),
            QStringLiteral("1"));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ClubServices)
#include "tst_club_services.moc"
