/*
 * Checks what happens when a user claims a profile that a club made for them and it is folded into
 * the user's own one. The claim runs through the real services on a fresh SQLite file: sessions
 * are merged, club rows and coach links are moved to the own profile, and the managed player is
 * deleted. The first test makes the claim fail half way and then repeats it, so it also fixes that
 * a retry neither loses nor doubles data. The second covers links that would clash after the move.
 */
#include "accounts/clubs/claimed_session_merger.h"
#include "accounts/clubs/club_registry.h"
#include "accounts/clubs/club_repository.h"
#include "accounts/clubs/club_service.h"
#include "accounts/clubs/coach_link.h"
#include "accounts/clubs/managed_profile_service.h"
#include "accounts/clubs/profile_claim_service.h"
#include "players/player_repository.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/storage_settings.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"
#include "training/session.h"
#include "training/session_repository.h"
#include "training/session_store.h"

#include <QCoroTask>
#include <QTest>

#include <memory>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::clubs;

namespace
{

// Built from top to bottom, so a member may refer only to those above it. Players and sessions are
// shared pointers because the delete step handed to the claim service takes them that way; the
// other services use references into this struct.
struct ClaimHome {
    test::TestHome home;
    QString file = home.filePath(QStringLiteral("tarvex.db"));
    storage::DatabaseHelper helper { storage::StorageSettings { file } };
    std::shared_ptr<players::PlayerRepository> players = std::make_shared<players::PlayerRepository>(helper);
    training::SessionStore store { helper };
    std::shared_ptr<training::SessionRepository> sessions
        = std::make_shared<training::SessionRepository>(store, *players);
    ClubRepository repository { helper };
    ClubService clubs { repository, *players };
    ManagedProfileService managed { repository, *players };
    ClaimedSessionMerger merger { *sessions, store };
    QStringList links;
    ProfileClaimService claims { repository, merger,
        [this](QString uid, QString profile) -> QCoro::Task<> {
            // Stands in for the step that ties an account to a profile, and records each call as
            // "uid>profile" so a test can see whether and how often it ran.
            links << uid + QLatin1Char('>') + profile;
            co_return;
        },
        deletePlayerWithSessions(players, sessions) };

    QString sql(const QString& query) const { return test::sqliteRead(file, query); }
};

const QDateTime kStart(QDate(2026, 6, 1), QTime(9, 0));

// The value x tells the shots apart in the comparisons below, and the second sets their order in
// time.
training::Shot shotAt(int second, double x)
{
    training::Shot shot;
    shot.x = x;
    shot.y = -x;
    shot.score = 9;
    shot.timestamp = kStart.addSecs(second);
    return shot;
}

// Makes a session with a single series. The total is passed in and not summed from the shots, so a
// test can use it as a marker.
training::Session sessionOf(const QString& player, const QDateTime& start, QList<training::Shot> shots, double total)
{
    training::Session session;
    session.playerId = player;
    session.startTime = start;
    session.totalScore = total;
    training::Series series;
    // The series is tied to its session by id and must get it before it is copied into the
    // session.
    series.sessionId = session.id;
    series.shots = std::move(shots);
    session.series = { series };
    return session;
}

// Gives the text of whatever the claim threw, or an empty string if it did not throw; the claim's
// own result is dropped. It catches std::exception because a refusal here may come from the
// database as well as from the club rules.
QString claimError(ProfileClaimService& claims, const QString& code, const QString& own)
{
    // The strings are passed by value so that the coroutine owns them. The service can be a
    // reference because waitFor blocks until the claim has ended.
    return QCoro::waitFor([](ProfileClaimService& service, QString c, QString o) -> QCoro::Task<QString> {
        try {
            co_await service.claimProfileByToken(c, QStringLiteral("uid-1"), o);
        } catch (const std::exception& e) {
            co_return QString::fromStdString(e.what());
        }
        co_return QString {};
    }(claims, code, own));
}

} // namespace

class tst_ProfileClaim : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aClaimFoldsTheManagedProfileIntoTheOwnOne()
    {
        ClaimHome h;
        players::Player me;
        me.name = QStringLiteral("Me");
        me.pin = QStringLiteral("1111");
        const QString own = QCoro::waitFor(h.players->createPlayer(me))->id;
        const Club club = QCoro::waitFor(h.clubs.createClub(QStringLiteral("Riverside"), QString(), QStringLiteral("u0")));
        const ManagedProfile anna = QCoro::waitFor(h.managed.createManagedProfile(club.id, QStringLiteral("Anna K")));

        QCoro::waitFor(h.store.saveSessionCritical(sessionOf(own, kStart, { shotAt(1, 1.0), shotAt(3, 3.0) }, 18)));
        // Same start as the own session, so the two are merged into one. The shot at second 1 is
        // in both, and the other two are saved out of time order.
        QCoro::waitFor(h.store.saveSessionCritical(
            sessionOf(anna.profileId, kStart, { shotAt(1, 1.0), shotAt(5, 5.0), shotAt(2, 2.0) }, 27)));
        // No own session starts on this day, so this one has to be copied as a whole. Its total of
        // 77 is what the trigger below looks for.
        QCoro::waitFor(h.store.saveSessionCritical(
            sessionOf(anna.profileId, kStart.addDays(1), { shotAt(90000, 4.0) }, 77)));

        // The second save is refused: the first stays copied and the claim stays open.
        storage::Database* db = QCoro::waitFor(h.helper.database());
        // Fires only when the session with total 77 is inserted for the own profile. The managed
        // profile's row with that total is already stored and has another player id, so only the
        // copy fails.
        db->execute(QStringLiteral("CREATE TRIGGER refuse_copy BEFORE INSERT ON sessions WHEN NEW.totalScore = 77 "
                                   "AND NEW.playerId = '")
            + own + QStringLiteral("' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        QVERIFY(!claimError(h.claims, anna.claim.token, own).isEmpty());
        QCOMPARE(h.sql(QStringLiteral("SELECT claimedByUid IS NULL FROM profile_claims")), QStringLiteral("1"));
        // One session, not two: the managed session with the same start was merged into the own
        // one instead of being added beside it.
        QCOMPARE(QCoro::waitFor(h.sessions->getSessionsForPlayer(own)).size(), 1);
        // Both source sessions survive the failed claim, so the retry still has all it needs.
        QCOMPARE(QCoro::waitFor(h.sessions->getSessionsForPlayer(anna.profileId)).size(), 2);

        db->execute(QStringLiteral("DROP TRIGGER refuse_copy"));
        // The retry meets a session that was merged the first time, and must not add its shots
        // again. The space before the token is trimmed off.
        QVERIFY(QCoro::waitFor(h.claims.claimProfileByToken(QStringLiteral(" ") + anna.claim.token, QStringLiteral("uid-1"), own)));
        const QList<training::Session> mine = QCoro::waitFor(h.sessions->getSessionsForPlayer(own));
        QCOMPARE(mine.size(), 2);
        for (const training::Session& session : mine) {
            if (session.startTime == kStart) {
                QList<double> xs;
                for (const training::Shot& shot : session.series.last().shots) {
                    xs << shot.x;
                }
                // The own shots 1 and 3 keep their places. The shared shot at second 1 is not
                // repeated, and the new ones follow by time, second 2 before second 5, though they
                // were saved the other way round.
                QCOMPARE(xs, (QList<double> { 1.0, 3.0, 2.0, 5.0 }));
            } else {
                QCOMPARE(session.series.size(), 1);
                // The copied series gets an id built from the id of its new session and its index,
                // here "-0" for the first.
                QCOMPARE(session.series.first().id, session.id + QStringLiteral("-0"));
                QCOMPARE(session.series.first().shots.size(), 1);
            }
        }
        // Only after the claim succeeds are the managed player and its sessions gone.
        QVERIFY(QCoro::waitFor(h.sessions->getSessionsForPlayer(anna.profileId)).isEmpty());
        QCOMPARE(h.sql(QStringLiteral("SELECT count(*) FROM players WHERE id = '") + anna.profileId + QStringLiteral("'")),
            QStringLiteral("0"));
        // The claim row now names the own profile instead of the deleted one, next to the user who
        // claimed it.
        QCOMPARE(h.sql(QStringLiteral("SELECT profileId, claimedByUid FROM profile_claims")), own + QStringLiteral("|uid-1"));
        // The own profile had no membership or grant before, so the one of each counted here was
        // carried over from the managed profile.
        QCOMPARE(h.sql(QStringLiteral("SELECT count(*) FROM club_memberships WHERE profileId = '") + own + QStringLiteral("'")),
            QStringLiteral("1"));
        QCOMPARE(h.sql(QStringLiteral("SELECT count(*) FROM share_grants WHERE profileId = '") + own + QStringLiteral("'")),
            QStringLiteral("1"));
        // A single entry: the failed attempt stopped before the account was linked.
        QCOMPARE(h.links, QStringList { QStringLiteral("uid-1>") + own });

        // A claimed token cannot be used twice, and the message must not repeat it.
        const QString again = claimError(h.claims, anna.claim.token, own);
        QVERIFY(!again.isEmpty());
        QVERIFY(!again.contains(anna.claim.token));
    }

    void aClaimMovesTheClaimedProfilesCoachLinksToTheOwnOne()
    {
        ClaimHome h;
        const auto player = [&h](const QString& name) {
            players::Player p;
            p.name = name;
            p.pin = QStringLiteral("1111");
            return QCoro::waitFor(h.players->createPlayer(p))->id;
        };
        const QString own = player(QStringLiteral("Me"));
        const QString kim = player(QStringLiteral("Kim"));
        const QString lee = player(QStringLiteral("Lee"));
        const Club club = QCoro::waitFor(h.clubs.createClub(QStringLiteral("Riverside"), QString(), QStringLiteral("u0")));
        const ManagedProfile anna = QCoro::waitFor(h.managed.createManagedProfile(club.id, QStringLiteral("Anna K")));
        // Links are written through the repository with fixed ids, so the checks can name each
        // one.
        const auto link = [&](const QString& id, const QString& coach, const QString& athlete) {
            CoachLink made;
            made.id = id;
            made.coachProfileId = coach;
            made.athleteProfileId = athlete;
            made.clubId = club.id;
            QCoro::waitFor(h.repository.insertCoachLink(made));
        };
        // Four cases: Kim's link simply moves, Lee's would double the one Lee already has with the
        // claimant, and the last would make the claimant their own coach.
        link(QStringLiteral("kim-anna"), kim, anna.profileId);
        link(QStringLiteral("lee-anna"), lee, anna.profileId);
        link(QStringLiteral("lee-me"), lee, own);
        link(QStringLiteral("me-anna"), own, anna.profileId);

        QVERIFY(QCoro::waitFor(h.claims.claimProfileByToken(anna.claim.token, QStringLiteral("uid-1"), own)));
        // Kim coaches the claimant now; Lee's second link and a link to oneself end.
        QCOMPARE(h.sql(QStringLiteral("SELECT group_concat(id || '>' || coachProfileId || '>' || athleteProfileId) "
                                      "FROM (SELECT * FROM coach_links WHERE revokedAt IS NULL ORDER BY id)")),
            QStringLiteral("kim-anna>") + kim + QStringLiteral(">") + own + QStringLiteral(",lee-me>") + lee
                + QStringLiteral(">") + own);
        // Links that clash are ended by a revoke time and stay in the table.
        QCOMPARE(h.sql(QStringLiteral("SELECT group_concat(id) FROM (SELECT id FROM coach_links WHERE revokedAt IS "
                                      "NOT NULL ORDER BY id)")),
            QStringLiteral("lee-anna,me-anna"));
        // No live link may still name the managed profile, on the coach's side or the athlete's,
        // as that player is deleted.
        QCOMPARE(h.sql(QStringLiteral("SELECT count(*) FROM coach_links WHERE revokedAt IS NULL AND '")
                     + anna.profileId + QStringLiteral("' IN (coachProfileId, athleteProfileId)")),
            QStringLiteral("0"));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ProfileClaim)
#include "tst_profile_claim.moc"
