// A claim code folding a managed profile with 300 sessions of 60 shots into the account's own
// profile, which holds the same 300 sessions with only the first 30 shots of each: every session
// gets 30 shots appended, the memberships move and the managed profile goes. Beside it the bare
// reference: the same 300 sessions, their series and 18,000 shots copied with plain SQLite
// statements in one transaction.
#include "accounts/clubs/claimed_session_merger.h"
#include "accounts/clubs/club_registry.h"
#include "accounts/clubs/club_repository.h"
#include "accounts/clubs/club_service.h"
#include "accounts/clubs/managed_profile_service.h"
#include "accounts/clubs/profile_claim_service.h"
#include "bench/silent_bench_main.h"
#include "players/player_repository.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/storage_settings.h"
#include "tests/support/test_home.h"
#include "training/session.h"
#include "training/session_repository.h"
#include "training/session_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <sqlite3.h>

#include <memory>

using namespace tarvex;
using namespace tarvex::clubs;

namespace
{

// prepare stores this many sessions for both profiles, so the database starts with twice as many.
constexpr int kSessions = 300;
constexpr int kShots = 60;

// Members are built from top to bottom, and claims comes last because it takes the repository and
// the merger. The player and session repositories are shared pointers since the deletion callback
// is given both. prepare fills own and token.
struct BenchClaimHome {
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
    // The first callback is a coroutine that finishes at once, so it adds no work to the claim.
    ProfileClaimService claims { repository, merger, [](QString, QString) -> QCoro::Task<> { co_return; },
        deletePlayerWithSessions(players, sessions) };
    QString own;
    QString token;
};

// The result depends on index and shots alone, apart from the player and the session's own id. Two
// calls with the same index therefore give the same start, and the shorter session holds exactly
// the first shots of the longer one.
training::Session benchSession(const QString& player, int index, int shots)
{
    // Sessions start an hour apart, and index 299 lies 1,076,400 seconds, about twelve and a half
    // days, after the first. The LL suffix does the multiplication in 64 bits.
    const QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(8, 0)).addSecs(3600LL * index);
    training::Session session;
    session.playerId = player;
    session.matchType = training::MatchMode::match60;
    session.targetType = training::TargetType::airRifle;
    session.status = training::kSessionComplete;
    session.startTime = start;
    training::Series series;
    // The series takes its id from the session, so the session has to be created first.
    series.id = session.id + QStringLiteral("-0");
    series.sessionId = session.id;
    for (int n = 0; n < shots; ++n) {
        training::Shot shot;
        shot.score = 10;
        shot.decimalScore = 10.1;
        shot.x = 0.1 * n;
        shot.y = -0.05 * n;
        // The first shot falls 20 seconds after the start and the 60th after 1,200, well before
        // the next session begins.
        shot.timestamp = start.addSecs(20 * (n + 1));
        series.shots.append(shot);
    }
    session.series = { series };
    return session;
}

// Both profiles with their sessions; the managed one made by the club, with its claim.
bool prepare(BenchClaimHome& h)
{
    // The order is fixed: the own profile must exist to own the club, and the club must exist
    // before it can make the managed profile whose claim carries the token.
    players::Player player;
    player.name = QStringLiteral("Owner");
    player.pin = QStringLiteral("1234");
    const auto own = QCoro::waitFor(h.players->createPlayer(player));
    if (!own) {
        return false;
    }
    h.own = own->id;
    const Club club = QCoro::waitFor(h.clubs.createClub(QStringLiteral("Bench Club"), h.own, QStringLiteral("uid")));
    const ManagedProfile managed = QCoro::waitFor(h.managed.createManagedProfile(club.id, QStringLiteral("Managed")));
    h.token = managed.claim.token;
    for (int i = 0; i < kSessions; ++i) {
        QCoro::waitFor(h.store.saveSessionCritical(benchSession(managed.profileId, i, kShots)));
        // The same index as the line above gives the partner session with 30 of the 60 shots.
        QCoro::waitFor(h.store.saveSessionCritical(benchSession(h.own, i, kShots / 2)));
    }
    return true;
}

void BM_ClaimFolds300SessionsInto300Overlapping(benchmark::State& state)
{
    for (auto _ : state) {
        // A claim uses up its token and changes both profiles, so each iteration needs a newly
        // filled home.
        BenchClaimHome home;
        if (!prepare(home)) {
            state.SkipWithError("no profiles");
            return;
        }
        QElapsedTimer timer;
        timer.start();
        const bool merged = QCoro::waitFor(home.claims.claimProfileByToken(home.token, QStringLiteral("uid"), home.own));
        // The clock covers the claim alone, not the filling before it or the teardown after it.
        // The benchmark library expects seconds, hence the division of the nanoseconds.
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        if (!merged) {
            state.SkipWithError("not merged");
            return;
        }
    }
}

bool run(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void BM_BareCopyOfTheSameRowsInOneTransaction(benchmark::State& state)
{
    for (auto _ : state) {
        BenchClaimHome home;
        if (!prepare(home)) {
            state.SkipWithError("no profiles");
            return;
        }
        // A second connection beside the helper's, as WAL allows.
        sqlite3* db = nullptr;
        if (sqlite3_open(home.file.toUtf8().constData(), &db) != SQLITE_OK) {
            state.SkipWithError("no database");
            return;
        }
        tarvex::storage::Database::applyConnectionSettings(db, true);
        const QByteArray own = home.own.toUtf8();
        QElapsedTimer timer;
        timer.start();
        // Each step runs only if the ones before it succeeded, so the first failure skips the
        // rest, COMMIT included. Closing the connection then rolls the open transaction back.
        bool ok = run(db, "BEGIN");
        // The ids are noted before anything is inserted, so the later steps keep reading the 300
        // source sessions and not their copies.
        ok = ok && run(db, "CREATE TEMP TABLE copied AS SELECT id FROM sessions WHERE playerId <> '" + own + "'");
        // Every row of the claimed sessions once more, under the own profile and new ids.
        ok = ok
            && run(db,
                "CREATE TEMP TABLE s AS SELECT * FROM sessions WHERE id IN (SELECT id FROM copied)");
        // The rows are changed in a temporary table first, because inserting them with their old
        // ids would clash with the originals.
        ok = ok && run(db, "UPDATE s SET id = id || '-c', playerId = '" + own + "'");
        ok = ok && run(db, "INSERT INTO sessions SELECT * FROM s");
        ok = ok
            && run(db,
                "CREATE TEMP TABLE r AS SELECT * FROM series WHERE sessionId IN (SELECT id FROM copied)");
        // The series and its link to the session get the same suffix, so X-0 of session X becomes
        // X-0-c of session X-c.
        ok = ok && run(db, "UPDATE r SET id = id || '-c', sessionId = sessionId || '-c'");
        ok = ok && run(db, "INSERT INTO series SELECT * FROM r");
        ok = ok
            && run(db,
                "CREATE TEMP TABLE h AS SELECT * FROM shots WHERE seriesId IN (SELECT id FROM series WHERE "
                "sessionId IN (SELECT id FROM copied))");
        // A table made by CREATE TABLE AS carries no key constraint, so the id can be emptied here
        // and SQLite numbers the shots on insert. The suffix on seriesId leads them to the copied
        // series.
        ok = ok && run(db, "UPDATE h SET id = NULL, seriesId = seriesId || '-c'");
        ok = ok && run(db, "INSERT INTO shots SELECT * FROM h");
        ok = ok && run(db, "COMMIT");
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        // Closed before ok is looked at, so success and failure both release the file before the
        // home goes.
        sqlite3_close(db);
        if (!ok) {
            state.SkipWithError("bare copy failed");
            return;
        }
    }
}

} // namespace

// UseManualTime makes the benchmark report what SetIterationTime was given. Two iterations keep
// the run bearable, since each one stores 600 sessions first.
BENCHMARK(BM_ClaimFolds300SessionsInto300Overlapping)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BareCopyOfTheSameRowsInOneTransaction)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv)
{
    return tarvex::bench::runSilentBenchmarks<QCoreApplication>(argc, argv);
}
