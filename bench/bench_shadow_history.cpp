// The Rizuro Vorize track record's start-up read over 5,000 stored races: the store's statistics
// (one history read, tallied) and its unfiltered history, as the screen asks for them. Beside it, in
// the same run, the bare reference: raw SQLite selecting the same rows once with a statement compiled
// once, reading every column, and aggregating wins, ties, per-event tallies, best win and closest loss
// in the same loop.
#include "bench/bare_connection.h"
#include "bench/silent_bench_main.h"
#include "modes/shadow/shadow_finals_store.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "tests/support/test_home.h"

#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>

using namespace tarvex;

namespace
{

constexpr int kRaces = 5000;

// Members initialise in the order written: the helper opens a path inside home, db comes from the
// helper, and the store reads through it. Reordering them would use a member before it exists. On
// teardown the home goes last, after everything that uses its file.
struct ShadowBenchHome {
    test::TestHome home;
    storage::DatabaseHelper helper { storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) } };
    storage::Database* db = QCoro::waitFor(helper.database());
    shadow::ShadowFinalsStore store { helper };

    ShadowBenchHome()
    {
        db->insert(QStringLiteral("players"),
            Json { { "id", "p" }, { "name", "p" }, { "createdAt", "t" }, { "updatedAt", "t" }, { "pin", "1" } });
        // One transaction spans all 10,000 inserts. Without it SQLite would commit each row on its
        // own, and the untimed setup would take far longer.
        storage::Database::Transaction transaction(*db);
        for (int i = 0; i < kRaces; ++i) {
            const QString session = QStringLiteral("s%1").arg(i);
            db->insert(QStringLiteral("sessions"),
                Json { { "id", session }, { "playerId", "p" }, { "matchType", "MatchMode.shadowFinals" },
                    { "status", "completed" }, { "startTime", "t" }, { "currentPhase", "MatchPhase.complete" },
                    { "lastUpdated", "t" }, { "createdAt", "t" }, { "updatedAt", "t" } });
            // Gives a repeating mix of results: i % 7 sets the whole points from -3 to 3, and i %
            // 3 adds up to 0.02. So i = 2 gives -0.98, a loss; i = 10 gives 0.01, a tie; i = 20
            // gives 3.02, a win. With the 0.05 threshold below, no row is both a win and a tie.
            const double margin = (i % 7) - 3.0 + (i % 3) * 0.01;
            db->insert(QStringLiteral("shadow_finals_sessions"),
                Json { { "id", QStringLiteral("r%1").arg(i) }, { "sessionId", session }, { "playerId", "p" },
                    { "eventType", "airRifle10m" }, { "eventCode", i % 2 ? "ARW" : "ARM" },
                    { "opponentName", "Ana Berg" }, { "opponentNation", "NOR" }, { "competitionName", "World Cup" },
                    { "competitionCity", "Oslo" }, { "competitionCountry", "Norway" },
                    { "competitionDate", "2021-07-26" }, { "competitionTier", "international" },
                    { "userTotal", 250.0 + margin }, { "opponentTotal", 250.0 }, { "margin", margin },
                    { "isWin", margin >= 0.05 ? 1 : 0 }, { "isTied", std::abs(margin) < 0.05 ? 1 : 0 },
                    { "closestMargin", 0.2 },
                    { "stageResultsJson",
                        R"([{"stageIndex":0,"shotCount":5,"userScore":52.0,"opponentScore":51.0}])" },
                    { "createdAt", 1000 + i }, { "updatedAt", 1000 + i } });
        }
        transaction.commit();
    }
};

void BM_ShadowTrackRecordLoad(benchmark::State& state)
{
    // Seeding happens before the loop, so the iterations time reads only. Each benchmark builds
    // its own home with identical rows.
    ShadowBenchHome h;
    for (auto _ : state) {
        // The two reads run one after the other, each waited for to its end, so an iteration is
        // their sum and not an overlap.
        const Json stats = QCoro::waitFor(h.store.getShadowFinalsStats(QStringLiteral("p")));
        const QList<Json> races = QCoro::waitFor(h.store.getShadowFinalsHistory(QStringLiteral("p")));
        benchmark::DoNotOptimize(stats.size() + races.size());
    }
}
BENCHMARK(BM_ShadowTrackRecordLoad)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_BareShadowTrackRecordLoad(benchmark::State& state)
{
    ShadowBenchHome h;
    bench::BareConnection bare(h.db->path());
    sqlite3_stmt* select
        = bare.prepare("SELECT * FROM shadow_finals_sessions WHERE playerId = ? ORDER BY createdAt DESC");
    for (auto _ : state) {
        // The screen's two reads over the same rows: twice through the select.
        std::int64_t checksum = 0;
        for (int pass = 0; pass < 2; ++pass) {
            // A statement that has been stepped must be reset before it is bound again, or SQLite
            // refuses the bind. On the very first pass the reset does nothing.
            sqlite3_reset(select);
            bench::BareConnection::bindText(select, 1, "p");
            int total = 0;
            int wins = 0;
            int ties = 0;
            // Both start values lie far outside the seeded margins of -3 to 3.02, so the first win
            // and the first loss replace them.
            double best = -1e9;
            double closest = 1e9;
            std::map<std::string, std::pair<int, int>> perEvent;
            const int columns = sqlite3_column_count(select);
            while (sqlite3_step(select) == SQLITE_ROW) {
                for (int c = 0; c < columns; ++c) {
                    if (sqlite3_column_type(select, c) == SQLITE_TEXT) {
                        // Sums the byte lengths of text values only; numbers and nulls pass the
                        // type test without adding anything.
                        checksum += sqlite3_column_bytes(select, c);
                    }
                }
                ++total;
                // These column numbers are zero-based positions in the SELECT * result and so
                // depend on the table's column order. A column inserted before them would shift
                // the values read without raising an error.
                const double margin = sqlite3_column_double(select, 14);
                const bool win = sqlite3_column_int(select, 15) == 1;
                const bool tie = sqlite3_column_int(select, 16) == 1;
                wins += win;
                ties += tie;
                // SQLite's text pointer holds only until the next step, but the std::string key
                // keeps its own copy. In the pair, first counts races and second counts wins.
                auto& tally = perEvent[reinterpret_cast<const char*>(sqlite3_column_text(select, 4))];
                ++tally.first;
                tally.second += win;
                if (win && margin > best) {
                    best = margin;
                }
                // A loss is a row that is neither win nor tie. Its margin is negative, so the
                // absolute value is compared and the smallest one kept.
                if (!win && !tie && std::abs(margin) < closest) {
                    closest = std::abs(margin);
                }
            }
            checksum += total + wins + ties + static_cast<std::int64_t>(perEvent.size());
        }
        benchmark::DoNotOptimize(checksum);
    }
}
BENCHMARK(BM_BareShadowTrackRecordLoad)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace


int main(int argc, char** argv)
{
    return bench::runSilentBenchmarks<QCoreApplication>(argc, argv);
}
