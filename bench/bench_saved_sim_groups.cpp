// The saved simulations' list load over 20,000 sessions of which 2,000 groups of simulation runs
// (four rows each, their snapshot on every row, the other 12,000 rows plain training sessions):
// the grouped query on the group index and the reading of every group into the load screen's
// entries, beside the same SQL stepped on a bare SQLite connection to the same file, every column
// of every row touched. Compare the two times: their ratio is what the application's query path
// and the entry reading cost over the statement itself.
// Closing note (Test build, -O0, shared machine, load about 19): the list load 124 ms for the
// 2,000 groups (62 us a group), the bare statement 16.5 ms (8 us a group): ratio 7.5. Before the
// load read its columns straight from the statement and parsed each snapshot once, it took 264 ms
// beside 16.9 ms in the same conditions (ratio 15.6; an earlier run gave 243 ms beside 16.0 ms):
// each group's snapshot was parsed twice and every row became a map first. What is left is the one
// parse of each snapshot (about two thirds of the load) and the entries' own texts.
#include "bench/bare_connection.h"
#include "bench/silent_bench_main.h"
#include "modes/range_simulation/saved_simulation_entry.h"
#include "storage/database.h"
#include "storage/database_helper.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>

#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <exception>
#include <memory>
#include <optional>

using namespace tarvex;

namespace
{

constexpr int kSessions = 20000;
constexpr int kGroups = 2000;
constexpr int kRowsPerGroup = 4;
constexpr int kPlayers = 50;

// The grouped query of the saved list, as the application runs it.
constexpr char kGroupedQuery[]
    = "SELECT s.academy_session_group_id AS group_id, MIN(s.startTime) AS startedAt, "
      "MAX(s.updatedAt) AS updatedAt, COUNT(*) AS playerCount, "
      "(SELECT l.academy_state_json FROM sessions l "
      "WHERE l.academy_session_group_id = s.academy_session_group_id "
      "ORDER BY l.updatedAt DESC, l.rowid DESC LIMIT 1) AS state_json, "
      "MAX(s.simSourceRef) AS simSourceRef FROM sessions s "
      "WHERE s.academy_session_group_id IS NOT NULL GROUP BY s.academy_session_group_id "
      "ORDER BY updatedAt DESC";

template <typename T> T finish(QCoro::Task<T> task)
{
    std::optional<T> out;
    std::exception_ptr error;
    bool done = false;
    [](QCoro::Task<T> task, std::optional<T>* out, std::exception_ptr* error, bool* done) -> QCoro::Task<> {
        try {
            *out = co_await std::move(task);
        } catch (...) {
            *error = std::current_exception();
        }
        *done = true;
    }(std::move(task), &out, &error, &done);
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    if (error) {
        std::rethrow_exception(error);
    }
    return std::move(*out);
}

struct SavedGroupsFixture {
    QTemporaryDir dir;
    std::unique_ptr<storage::DatabaseHelper> helper;
    storage::Database* db = nullptr;

    SavedGroupsFixture()
        : helper(std::make_unique<storage::DatabaseHelper>(
            storage::StorageSettings { dir.filePath(QStringLiteral("tarvex.db")) }))
    {
        db = finish(helper->database());
        db->transaction([](storage::Database& tx) {
            const QDateTime base(QDate(2025, 3, 7), QTime(8, 0), Qt::UTC);
            for (int p = 0; p < kPlayers; ++p) {
                Json player = Json::object();
                player["id"] = QStringLiteral("p%1").arg(p).toStdString();
                player["name"] = QStringLiteral("Shooter %1").arg(p).toStdString();
                player["createdAt"] = base.toString(Qt::ISODate).toStdString();
                player["updatedAt"] = base.toString(Qt::ISODate).toStdString();
                player["pin"] = "1234";
                tx.insert(QStringLiteral("players"), player);
            }
            for (int n = 0; n < kSessions; ++n) {
                const int group = n < kGroups * kRowsPerGroup ? n / kRowsPerGroup : -1;
                const QString at = base.addSecs(n).toString(Qt::ISODateWithMs);
                Json row = Json::object();
                row["id"] = QStringLiteral("s%1").arg(n).toStdString();
                row["playerId"] = QStringLiteral("p%1").arg(n % kPlayers).toStdString();
                row["matchType"] = "MatchType.match";
                row["status"] = "in_progress";
                row["startTime"] = at.toStdString();
                row["currentPhase"] = "match";
                row["lastUpdated"] = at.toStdString();
                row["createdAt"] = at.toStdString();
                row["updatedAt"] = at.toStdString();
                if (group >= 0) {
                    const QString id = QStringLiteral("grp_%1").arg(group);
                    row["isSimulation"] = 1;
                    row["simSourceRef"] = "arw_yog_q";
                    row["academy_session_group_id"] = id.toStdString();
                    row["academy_state_json"]
                        = QStringLiteral(R"({"group_id":"%1","event_id":"arw_yog_q","elapsed_ms":%2,)"
                                         R"("operator_status":"paused","real_player_lane_assignments":)"
                                         R"({"1":"p1","2":"p2","3":"p3","4":"p4"},"real_player_session_ids":)"
                                         R"({"p1":"a","p2":"b","p3":"c","p4":"d"}})")
                              .arg(id)
                              .arg(n * 1000)
                              .toStdString();
                }
                tx.insert(QStringLiteral("sessions"), row);
            }
        });
    }
};

SavedGroupsFixture& fixture()
{
    static SavedGroupsFixture shared;
    return shared;
}

void BM_SavedGroupsListLoad(benchmark::State& state)
{
    SavedGroupsFixture& data = fixture();
    qint64 entries = 0;
    for (auto _ : state) {
        const QList<simulation::SavedSimulationEntry> loaded = finish(simulation::loadSavedSimulations(*data.helper));
        entries += loaded.size();
        benchmark::DoNotOptimize(loaded);
    }
    state.SetItemsProcessed(entries);
}
BENCHMARK(BM_SavedGroupsListLoad)->Unit(benchmark::kMillisecond);

void BM_BareSavedGroupsQuery(benchmark::State& state)
{
    SavedGroupsFixture& data = fixture();
    bench::BareConnection bare(data.dir.filePath(QStringLiteral("tarvex.db")));
    sqlite3_stmt* statement = bare.prepare(kGroupedQuery);
    qint64 rows = 0;
    std::int64_t checksum = 0;
    for (auto _ : state) {
        rows += bench::BareConnection::drain(statement, &checksum);
    }
    benchmark::DoNotOptimize(checksum);
    state.SetItemsProcessed(rows);
}
BENCHMARK(BM_BareSavedGroupsQuery)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return tarvex::bench::runSilentBenchmarks<QCoreApplication>(argc, argv);
}
