/*
 * Checks how club records move between C++ values and their Json row form, purely in memory and
 * with no database. Most tests build a small row, pass it to a record's fromMap and compare one
 * field, which pins down what happens to missing, empty or unknown input.
 * recordsSurviveTheirRowForm goes the other way, through toMap and back, and compares whole
 * records. The remaining tests cover timestamp text and the comparison and display text of acting
 * contexts.
 */
#include "accounts/clubs/acting_context.h"
#include "accounts/clubs/club.h"
#include "accounts/clubs/club_invite.h"
#include "accounts/clubs/club_row.h"
#include "accounts/clubs/coach_link.h"
#include "accounts/clubs/join_request.h"
#include "accounts/clubs/membership.h"
#include "accounts/clubs/profile_claim.h"
#include "accounts/clubs/share_grant.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::clubs;

namespace
{

// Walks the name table of E and converts each entry in both directions, so an entry added to the
// table is covered without a change here. A failing QCOMPARE returns from this helper only; the
// calling slot then goes on to the next enumeration.
template <typename E> void checkRoundTrip()
{
    for (const auto& [value, name] : EnumNames<E>::values) {
        QCOMPARE(storedName(value), QString::fromLatin1(name));
        QCOMPARE(enumFromName<E>(QString::fromLatin1(name)), std::optional<E>(value));
    }
    // Unknown and null text must give an empty optional, which leaves the choice of a fallback to
    // the caller.
    QVERIFY(!enumFromName<E>(QStringLiteral("no such name")).has_value());
    QVERIFY(!enumFromName<E>(QString {}).has_value());
}

// Gives 09:minute:05.ms on one fixed day, so recordAt(1, 123) is 09:01:05.123. The minute has to
// stay within 0 to 59, or the time is invalid.
QDateTime recordAt(int minute, int ms = 0)
{
    return QDateTime(QDate(2026, 3, 14), QTime(9, minute, 5, ms));
}

} // namespace

// Qt Test runs the private slots as tests, except those ending in _data: such a slot fills a
// table, and the slot with the matching name then runs once for each row of it.
class tst_ClubRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void enumerationsRoundTripTheirStoredNames()
    {
        checkRoundTrip<MembershipRole>();
        checkRoundTrip<CoachScope>();
        checkRoundTrip<MembershipStatus>();
        checkRoundTrip<GranteeType>();
        checkRoundTrip<ShareScope>();
        checkRoundTrip<InviteStatus>();
        checkRoundTrip<JoinRequestStatus>();
        QCOMPARE(enumDisplayText(CoachScope::allClub), QStringLiteral("CoachScope.allClub"));
        // The capital A keeps this from matching the stored name "active". The fallback is a
        // different value, left, so a lookup that ignored case would return active and fail here.
        QCOMPARE(enumFromName(QStringLiteral("Active"), MembershipStatus::left), MembershipStatus::left);
    }

    // Memberships and invites share one expected column, while join requests have their own,
    // because only they replace an empty result with athlete.
    void rolesAreReadFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("membership");
        QTest::addColumn<QString>("request");
        // Splitting at the commas gives " coach ", "", "athlete" and "captain". The first is
        // trimmed, the empty piece and the unknown captain are dropped, and coach,athlete is left.
        QTest::newRow("mixed") << QStringLiteral(" coach ,,athlete,captain") << QStringLiteral("coach,athlete")
                               << QStringLiteral("coach,athlete");
        QTest::newRow("empty") << QString() << QString() << QStringLiteral("athlete");
        QTest::newRow("no role") << QStringLiteral("captain") << QString() << QStringLiteral("athlete");
        QTest::newRow("order kept") << QStringLiteral("athlete,owner") << QStringLiteral("athlete,owner")
                                    << QStringLiteral("athlete,owner");
    }

    void rolesAreReadFromText()
    {
        QFETCH(QString, text);
        QFETCH(QString, membership);
        QFETCH(QString, request);
        // The same text sits under both keys because join requests read requestedRoles, while the
        // other two records read roles.
        const Json rolesRow { { "roles", text }, { "requestedRoles", text } };
        QCOMPARE(rolesText(Membership::fromMap(rolesRow).roles), membership);
        QCOMPARE(rolesText(ClubInvite::fromMap(rolesRow).roles), membership);
        QCOMPARE(rolesText(JoinRequest::fromMap(rolesRow).requestedRoles), request);
        QCOMPARE(rolesText(JoinRequest::fromMap(Json::object()).requestedRoles), QStringLiteral("athlete"));
    }

    void unknownNamesFallBack()
    {
        // Text that is present but unknown becomes assigned, whereas null on the next line leaves
        // the scope empty. The two cases must stay apart.
        QCOMPARE(Membership::fromMap(Json { { "coachScope", "foo" } }).coachScope, std::optional(CoachScope::assigned));
        QVERIFY(!Membership::fromMap(Json { { "coachScope", nullptr } }).coachScope);
        QCOMPARE(Membership::fromMap(Json { { "status", "gone" } }).status, MembershipStatus::active);
        const ShareGrant grant = ShareGrant::fromMap(Json { { "granteeType", "team" }, { "scope", "everything" } });
        QCOMPARE(grant.granteeType, GranteeType::club);
        QCOMPARE(grant.scope, ShareScope::all);
        QCOMPARE(ClubInvite::fromMap(Json { { "status", "x" } }).status, InviteStatus::pending);
        QCOMPARE(JoinRequest::fromMap(Json { { "status", "x" } }).status, JoinRequestStatus::pending);
    }

    void assignedByClubReadsAnyNonZeroNumber_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("assigned");
        QTest::newRow("absent") << QString() << false;
        QTest::newRow("0") << QStringLiteral("0") << false;
        QTest::newRow("1") << QStringLiteral("1") << true;
        QTest::newRow("2") << QStringLiteral("2") << true;
    }

    void assignedByClubReadsAnyNonZeroNumber()
    {
        QFETCH(QString, value);
        QFETCH(bool, assigned);
        Json row = Json::object();
        // An empty value leaves the key out of the row altogether, so "absent" tests a missing key
        // and "0" a stored zero.
        if (!value.isEmpty()) {
            row["assignedByClub"] = value.toInt();
        }
        CoachLink link = CoachLink::fromMap(row);
        QCOMPARE(link.assignedByClub, assigned);
        // Whatever was read, a true flag has to be written back as the number 1.
        link.assignedByClub = true;
        QVERIFY(link.toMap()["assignedByClub"] == Json(1));
    }

    void subscriptionReadsOnlyAnObject_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("present");
        QTest::newRow("object text") << QStringLiteral("{\"plan\":\"club\"}") << true;
        // This is valid JSON but not an object, so it must count as no subscription. The "garbage"
        // row does not parse at all and must end the same way instead of raising an error.
        QTest::newRow("list") << QStringLiteral("[1,2]") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("garbage") << QStringLiteral("{nope") << false;
    }

    void subscriptionReadsOnlyAnObject()
    {
        QFETCH(QString, stored);
        QFETCH(bool, present);
        const Club club = Club::fromMap(Json { { "id", "c" }, { "subscription", stored } });
        QCOMPARE(club.subscription.has_value(), present);
        // The subscription may also arrive as an object that is already parsed, not only as text.
        const Club fromObject = Club::fromMap(Json { { "subscription", Json { { "plan", "club" } } } });
        QVERIFY(fromObject.subscription && (*fromObject.subscription)["plan"] == "club");
    }

    void recordsSurviveTheirRowForm()
    {
        // The timestamp has non-zero milliseconds, so a row form that cut them off would fail the
        // comparison.
        Club club { QStringLiteral("c1"), QStringLiteral("uid-1"), QStringLiteral("Riverside"), std::nullopt,
            Json { { "tier", 2 } }, recordAt(1, 123) };
        QCOMPARE(Club::fromMap(club.toMap()), club);
        // Clearing one optional field must make the clubs unequal, which shows that the comparison
        // takes the subscription into account.
        Club other = club;
        other.subscription.reset();
        QVERIFY(!(other == club));

        Membership membership { QStringLiteral("m1"), QStringLiteral("c1"), QStringLiteral("p1"),
            { MembershipRole::coach, MembershipRole::athlete }, CoachScope::allClub, MembershipStatus::left, recordAt(2, 7),
            recordAt(3, 999) };
        QCOMPARE(Membership::fromMap(membership.toMap()), membership);
        // Role order does not count for equality, although the display text below prints the roles
        // in the order they were given.
        Membership reordered = membership;
        reordered.roles = { MembershipRole::athlete, MembershipRole::coach };
        QCOMPARE(reordered, membership);
        QCOMPARE(membership.displayText(),
            QStringLiteral("Membership(id: m1, club: c1, profile: p1, roles: {coach,athlete}, status: left)"));

        const ClubInvite invite { QStringLiteral("i1"), QStringLiteral("c1"), QStringLiteral("t1"),
            { MembershipRole::athlete }, QStringLiteral("a@b"), std::nullopt, InviteStatus::revoked, recordAt(4), recordAt(5),
            std::nullopt };
        QCOMPARE(ClubInvite::fromMap(invite.toMap()), invite);

        const ShareGrant grant { QStringLiteral("g1"), QStringLiteral("p1"), GranteeType::coach, QStringLiteral("p2"),
            ShareScope::paused, recordAt(6), std::nullopt };
        QCOMPARE(ShareGrant::fromMap(grant.toMap()), grant);
        // A paused scope still prints active: true, since this grant has no revocation time.
        QCOMPARE(grant.displayText(),
            QStringLiteral("ShareGrant(id: g1, profile: p1, grantee: coach:p2, scope: paused, active: true)"));

        const ProfileClaim claim { QStringLiteral("k1"), QStringLiteral("p1"), QStringLiteral("c1"),
            QStringLiteral("secret-token"), std::nullopt, QStringLiteral("+1"), recordAt(7), QStringLiteral("u9"), recordAt(8) };
        QCOMPARE(ProfileClaim::fromMap(claim.toMap()), claim);
        // The token has to survive toMap and fromMap, yet must not appear in text meant for
        // display.
        QVERIFY(!claim.displayText().contains(QStringLiteral("secret-token")));
    }

    // Zero-padded fields make text order equal to time order: 09:09:05.005 sorts before
    // 09:10:05.001. The earlier time has the larger millisecond part, so the minutes have to
    // decide.
    void timestampsOrderAsText()
    {
        const QDateTime early = recordAt(9, 5);
        const QDateTime late = recordAt(10, 1);
        QVERIFY(timestampText(early) < timestampText(late));
        QCOMPARE(timestampFromText(timestampText(early)), early);
        QCOMPARE(timestampText(early), QStringLiteral("2026-03-14T09:09:05.005"));
    }

    void actingContextsCompareByValue()
    {
        const ActingContext a = ActingContext::forClub(
            QStringLiteral("c1"), QStringLiteral("Riverside"), { MembershipRole::owner, MembershipRole::coach });
        const ActingContext b = ActingContext::forClub(
            QStringLiteral("c1"), QStringLiteral("Riverside"), { MembershipRole::coach, MembershipRole::owner });
        // The contexts list the same roles in opposite order and must still be equal.
        QCOMPARE(a, b);
        QVERIFY(!(a == ActingContext::personal()));
        QCOMPARE(ActingContext::personal().displayText(), QStringLiteral("ActingContext.individual"));
        QCOMPARE(a.displayText(), QStringLiteral("ActingContext.club(c1, roles: {owner,coach})"));
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output is included below, after
// the class.
TARVEX_TEST_GUILESS_MAIN(tst_ClubRecords)
#include "tst_club_records.moc"
