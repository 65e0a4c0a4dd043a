// One Zirav Ov run on the real database: start (the ghost's shots drawn, the run row inserted), 60
// processed shots (one run-row update each) and the end (the run row, the ladder update and its
// read-back). Beside it, in the same run, the bare reference: raw SQLite doing the same row work
// with statements compiled once.
#include "bench/bare_connection.h"
#include "bench/silent_bench_main.h"
#include "modes/challenges/catch_me/catch_me_service.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "tests/support/test_home.h"

#include <QCoreApplication>
#include <QCoroTask>

#include <benchmark/benchmark.h>


using namespace tarvex;
using namespace tarvex::modes;

namespace
{

// Both benchmarks call this while the clock is paused, so the cost of the parent row stays out of
// their figures. The playerId matches the row that CatchMeBenchHome inserts, and the id has to be
// new on each call.
void addSessionRow(storage::Database& db, const QString& id)
{
    db.insert(QStringLiteral("sessions"),
        Json { { "id", id }, { "playerId", "p" }, { "matchType", "MatchMode.catchMe" },
            { "targetType", "TargetType.airPistol" }, { "status", "in_progress" }, { "totalScore", 0 },
            { "totalDecimalScore", 0.0 }, { "startTime", "t" }, { "currentPhase", "MatchPhase.match" },
            { "lastUpdated", "t" }, { "createdAt", "t" }, { "updatedAt", "t" } });
}

// The order of the fields matters: the helper needs the path from home, and db comes from the
// helper. Destruction runs the other way, so the helper goes before the home that holds its file.
struct CatchMeBenchHome {
    test::TestHome home;
    storage::DatabaseHelper helper { storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) } };
    // waitFor blocks until the coroutine has finished, turning the event loop if it has to, so the
    // constructor body can already insert through db.
    storage::Database* db = QCoro::waitFor(helper.database());

    CatchMeBenchHome()
    {
        db->insert(QStringLiteral("players"),
            Json { { "id", "p" }, { "name", "p" }, { "createdAt", "t" }, { "updatedAt", "t" }, { "pin", "1" } });
    }
};

// One service plays all the runs, and its setup stays outside the timed loop. A run feeds the
// ghost's shots in first, fills up with the fixed ten and then completes the session.
void BM_CatchMeRun(benchmark::State& state)
{
    CatchMeBenchHome h;
    std::uint64_t seed = 1;
    // The generator takes the next seed on each call, 1, 2, 3 and so on, so the draws repeat from
    // one execution of the benchmark to the next. The lambda holds seed by reference, so seed is
    // declared before the service and outlives it.
    CatchMeService service(h.helper, CatchMeServiceKind::lane, [&seed] { return std::mt19937_64(seed++); });
    QCoro::waitFor(service.initializeForPlayer(QStringLiteral("p"), training::EventType::airPistol10m));
    int runs = 0;
    training::Shot ten;
    ten.score = 10;
    ten.decimalScore = 10.4;
    for (auto _ : state) {
        state.PauseTiming();
        // The counter rises before it is used, giving s1, s2 and so on, so no two runs share a
        // session row.
        const QString id = QStringLiteral("s%1").arg(++runs);
        addSessionRow(*h.db, id);
        state.ResumeTiming();
        const auto ghosts = QCoro::waitFor(service.startSession(id, CatchMeStage::beginner));
        // The second argument marks a shot as the ghost's; the filler shots below leave it at its
        // default.
        for (const training::Shot& ghost : *ghosts) {
            QCoro::waitFor(service.processShot(ghost, true));
        }
        // Counting starts at the number of ghost shots, so both loops together make kShotsPerRun.
        // With 8 ghost shots and 60 per run, i goes from 8 to 59 and 52 tens are fired.
        for (qsizetype i = ghosts->size(); i < CatchMeSession::kShotsPerRun; ++i) {
            QCoro::waitFor(service.processShot(ten));
        }
        benchmark::DoNotOptimize(QCoro::waitFor(service.completeSession()));
        // The application's loop turns after a run, and its connection copies its log back on that
        // turn: without it the log grew to its bound over the runs and every page a run read was looked
        // for in it. The reference turns it at the same place, so the pair does the same work.
        QCoreApplication::processEvents();
    }
}
// A fixed count, the same as for the bare reference, lets the tables of both grow by the same
// number of runs, so the averages cover equal table sizes.
BENCHMARK(BM_CatchMeRun)->Unit(benchmark::kMicrosecond)->Iterations(200);

// Bare reference: the run row inserted, updated 60 times with all its columns, then the ladder row
// updated and read back.
void BM_BareCatchMeRun(benchmark::State& state)
{
    CatchMeBenchHome h;
    // The ladder statement below is a plain UPDATE, so its row has to exist beforehand; without it
    // nothing would be changed and the read-back would find no row.
    CatchMeProgress progress = newCatchMeProgress(training::EventType::airPistol10m, QStringLiteral("p"));
    h.db->insert(QStringLiteral("catch_me_progress"), progress.toMap());
    // A second connection to the same file. It is declared after h and is therefore destroyed
    // before the home goes.
    bench::BareConnection bare(h.db->path());
    sqlite3_stmt* insert = bare.prepare(
        "INSERT OR REPLACE INTO catch_me_sessions (id, playerId, sessionId, eventType, stage, isSuccess, totalShots, "
        "shooterShots, virtualShotCount, targetScore, currentTotal, shotScores, virtualShotScores, "
        "virtualShotCoordinates, isGameOver, isTargetReached, startTime, endTime, duration, failureReason, "
        "metadata) VALUES (?, 'p', ?, 'airPistol10m', 'beginner', 0, 0, 0, 8, 471.0, 0.0, '', ?, ?, 0, 0, ?, "
        "NULL, 0, NULL, '{}')");
    sqlite3_stmt* update = bare.prepare(
        "UPDATE catch_me_sessions SET playerId = 'p', sessionId = ?, eventType = 'airPistol10m', stage = "
        "'beginner', isSuccess = ?, totalShots = ?, shooterShots = ?, virtualShotCount = 8, targetScore = 471.0, "
        "currentTotal = ?, shotScores = ?, virtualShotScores = ?, virtualShotCoordinates = ?, isGameOver = 0, "
        "isTargetReached = ?, startTime = ?, endTime = ?, duration = 0, failureReason = NULL, metadata = '{}' "
        "WHERE id = ?");
    // The totals are raised from the stored values, so the one ladder row keeps counting across
    // the iterations.
    sqlite3_stmt* ladder = bare.prepare(
        "UPDATE catch_me_progress SET currentStage = 'amateur', currentStreak = 0, totalSessions = "
        "totalSessions + 1, totalWins = totalWins + 1, stageWins = ?, updatedAt = ? WHERE playerId = 'p' AND "
        "eventType = 'airPistol10m'");
    sqlite3_stmt* readBack
        = bare.prepare("SELECT * FROM catch_me_progress WHERE playerId = 'p' AND eventType = 'airPistol10m' LIMIT 1");
    // The eight scores add up to 53, which is the base of currentTotal in the updates.
    const std::string virtualScores = "6.0,7.0,8.0,6.0,5.0,7.0,6.0,8.0";
    const std::string coordinates = R"([{"x":12.5,"y":-3.25},{"x":4.0,"y":20.5}])";
    const std::string now = "2026-12-19T11:00:00.000";
    int runs = 0;
    std::int64_t checksum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string session = "b" + std::to_string(++runs);
        addSessionRow(*h.db, QString::fromStdString(session));
        // Session b1 gets the run row b1_catch_me; the same id is bound again as the key of the
        // updates.
        const std::string id = session + "_catch_me";
        state.ResumeTiming();
        bench::BareConnection::bindText(insert, 1, id);
        bench::BareConnection::bindText(insert, 2, session);
        bench::BareConnection::bindText(insert, 3, virtualScores);
        bench::BareConnection::bindText(insert, 4, coordinates);
        bench::BareConnection::bindText(insert, 5, now);
        bench::BareConnection::run(insert);
        std::string scores;
        for (int shot = 1; shot <= CatchMeSession::kShotsPerRun; ++shot) {
            // The first eight updates stand for the ghost's shots and leave the list empty. Shot 9
            // makes it "10.0", and later shots put a comma in front, so the text written grows to
            // 52 entries.
            if (shot > 8) {
                scores += scores.empty() ? "10.0" : ",10.0";
            }
            bench::BareConnection::bindText(update, 1, session);
            sqlite3_bind_int(update, 2, shot == 60 ? 1 : 0);
            sqlite3_bind_int(update, 3, shot);
            sqlite3_bind_int(update, 4, shot > 8 ? shot - 8 : 0);
            // The ghost's 53 points count from the first update on. Shot 9 gives 63 and shot 60,
            // with 52 shooter shots, gives 573.
            sqlite3_bind_double(update, 5, 53.0 + 10.0 * (shot > 8 ? shot - 8 : 0));
            bench::BareConnection::bindText(update, 6, scores);
            bench::BareConnection::bindText(update, 7, virtualScores);
            bench::BareConnection::bindText(update, 8, coordinates);
            sqlite3_bind_int(update, 9, shot > 50 ? 1 : 0);
            bench::BareConnection::bindText(update, 10, now);
            if (shot == 60) {
                bench::BareConnection::bindText(update, 11, now);
            } else {
                // SQLite keeps bindings when a statement is reset, so NULL is bound explicitly;
                // otherwise the end time of the previous run could stay in the first 59 updates of
                // the next one.
                sqlite3_bind_null(update, 11);
            }
            bench::BareConnection::bindText(update, 12, id);
            bench::BareConnection::run(update);
        }
        bench::BareConnection::bindText(ladder, 1, R"({"beginner":1,"amateur":0,"pro":0,"champion":0})");
        bench::BareConnection::bindText(ladder, 2, now);
        bench::BareConnection::run(ladder);
        bench::BareConnection::drain(readBack, &checksum);
        QCoreApplication::processEvents();
    }
    // Keeps the value the read-backs were given to fill in use, so the compiler cannot drop it.
    benchmark::DoNotOptimize(checksum);
}
BENCHMARK(BM_BareCatchMeRun)->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace

int main(int argc, char** argv)
{
    return bench::runSilentBenchmarks<QCoreApplication>(argc, argv);
}
