// The mode session history's load over 5,000 stored Zive Da sessions of one player: the record's
// one aggregate query, then the session list without its details, as the screen asks for them.
// Beside it, in the same run, the bare reference: raw SQLite running the same aggregate and selecting
// the same rows and columns with statements compiled once, reading every column.
#include "modes/academy/academy_mode_repository.h"
#include "bench/bare_connection.h"
#include "bench/silent_bench_main.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "tests/support/test_home.h"

#include <QCoroTask>

#include <benchmark/benchmark.h>

using namespace tarvex;

namespace
{

constexpr int kSessions = 5000;

// The database both benchmarks load, built anew for each. Member order matters: helper takes its
// path from home, and db comes from helper. waitFor() runs an event loop until the database is
// open, so an application object must exist first.
struct ModeHistoryBenchHome {
    test::TestHome home;
    storage::DatabaseHelper helper { storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) } };
    storage::Database* db = QCoro::waitFor(helper.database());

    ModeHistoryBenchHome()
    {
        // A detail of a real size: the list must not pay for it.
        const std::string detail(6000, 'x');
        // One transaction for all rows; otherwise SQLite would commit each of the 5,000 inserts by
        // itself.
        storage::Database::Transaction transaction(*db);
        for (int i = 0; i < kSessions; ++i) {
            // Cycles through 1 to 40, so each place occurs 125 times: the aggregate finds 125 wins
            // and 375 places in the top three.
            const int position = 1 + i % 40;
            db->insert(QStringLiteral("academy_mode_sessions"),
                Json { { "sessionId", QStringLiteral("s%1").arg(i) }, { "playerId", "p" }, { "modeKey", "rankMe" },
                    { "eventCode", "APM" }, { "date", 1000 + i }, { "playerScore", 560 + i % 30 },
                    { "playerDecimal", 560.0 + i % 30 }, { "opponentLabel", "World Class" },
                    { "position", position }, { "fieldSize", 40 },
                    { "outcome", academy::academyModeOutcome(position, 40) }, { "detailJson", detail } });
        }
        transaction.commit();
    }
};

void BM_ModeSessionHistoryLoad(benchmark::State& state)
{
    ModeHistoryBenchHome h;
    academy::AcademyModeRepository repository(h.helper);
    for (auto _ : state) {
        const academy::AcademyModeStats stats
            = QCoro::waitFor(repository.academyModeStats(QStringLiteral("p"), QStringLiteral("rankMe")));
        const QList<Json> rows
            = QCoro::waitFor(repository.academyModeSessionList(QStringLiteral("p"), QStringLiteral("rankMe")));
        // Uses both results so that neither load can be optimised away.
        benchmark::DoNotOptimize(stats.played + rows.size());
    }
}
// A fixed count, the same as the bare reference's, so both average over 20 loads.
BENCHMARK(BM_ModeSessionHistoryLoad)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_BareModeSessionHistoryLoad(benchmark::State& state)
{
    ModeHistoryBenchHome h;
    bench::BareConnection bare(h.db->path());
    sqlite3_stmt* aggregate = bare.prepare(
        "SELECT COUNT(*), SUM(CASE WHEN position = 1 THEN 1 ELSE 0 END), SUM(CASE WHEN position <= 3 THEN 1 ELSE 0 "
        "END), MAX(playerDecimal), MIN(position) FROM academy_mode_sessions WHERE playerId = ? AND modeKey = ?");
    // Leaves out detailJson, which holds 6,000 bytes in each of the 5,000 rows, 30 MB in all.
    sqlite3_stmt* select = bare.prepare(
        "SELECT id, sessionId, playerId, modeKey, eventCode, date, playerScore, playerDecimal, opponentLabel, "
        "opponentScore, position, fieldSize, outcome FROM academy_mode_sessions WHERE playerId = ? AND modeKey = ? "
        "ORDER BY date DESC, id DESC");
    for (auto _ : state) {
        std::int64_t checksum = 0;
        // SQLite refuses to bind to a statement that has been stepped and not reset, so each pass
        // resets before binding. Resetting a statement that has not run yet does no harm, which
        // covers the first pass.
        sqlite3_reset(aggregate);
        bench::BareConnection::bindText(aggregate, 1, "p");
        bench::BareConnection::bindText(aggregate, 2, "rankMe");
        // An aggregate without GROUP BY yields exactly one row, so this body runs once per pass
        // and adds 5000 + 125.
        while (sqlite3_step(aggregate) == SQLITE_ROW) {
            checksum += sqlite3_column_int(aggregate, 0) + sqlite3_column_int(aggregate, 1);
        }
        sqlite3_reset(select);
        bench::BareConnection::bindText(select, 1, "p");
        bench::BareConnection::bindText(select, 2, "rankMe");
        const int columns = sqlite3_column_count(select);
        while (sqlite3_step(select) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                // Text counts by its byte length. Other types are read as 64-bit integers: a
                // playerDecimal of 575.0 adds 575, and a NULL adds 0.
                if (sqlite3_column_type(select, c) == SQLITE_TEXT) {
                    checksum += sqlite3_column_bytes(select, c);
                } else {
                    checksum += sqlite3_column_int64(select, c);
                }
            }
        }
        benchmark::DoNotOptimize(checksum);
    }
}
BENCHMARK(BM_BareModeSessionHistoryLoad)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return bench::runSilentBenchmarks<QCoreApplication>(argc, argv);
}
