// The Black Box recovery of one relay lane over a real loopback socket: the
// lane's target holds N match shots the controller never heard; one
// reconciliation (COMP_CHECK, COMP_SHOTS, N CS records) puts them on the lane
// and into comp_shots. Beside it, in the same run, the bare references:
// json::parse of the same CS lines and a raw SQLite insert of one row per shot.
#include "bench/silent_bench_main.h"
#include "competition/competition_records.h"
#include "competition/competition_repository.h"
#include "range/controller/comp_session.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/ops/ops_log.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "tests/support/fake_target.h"
#include "tests/support/test_home.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <cstdio>
#include <map>
#include <memory>
#include <time.h>

using namespace tarvex;
using namespace tarvex::range;
namespace comp = tarvex::competition;

namespace
{

// Blocks the caller until the task ends and hands back its result. QCoro::waitFor runs an event
// loop meanwhile, so sockets and timers on this thread keep working, and a QCoreApplication must
// exist.
template <typename T> T finish(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

Json csLine(int n)
{
    return Json { { "CS",
        Json { { "N", n }, { "X", ((n * 7) % 13) * 0.31 - 1.9 }, { "Y", ((n * 5) % 11) * 0.27 - 1.4 },
            { "SI", 0 }, { "TS", qint64(1766000000000) + n * 1000 } } } };
}

// One live relay lane whose target holds shots the controller lacks.
class RecoveryLane
{
public:
    // The order matters: stored rows first, then the controller and its session, the registered
    // target, the loaded relay and the match phase. The shots go into the target last, once the
    // lane is live, so they are left for recover() to fetch.
    explicit RecoveryLane(int missing)
        : m_helper(storage::StorageSettings { m_home.filePath(QStringLiteral("tarvex.db")) })
        , m_repository(m_helper)
        , m_opsLog(nullptr)
    {
        storage::Database& db = *finish(m_helper.database());
        comp::Competition competition
            = comp::newCompetition(QStringLiteral("Bench Cup"), QDateTime::currentDateTime());
        // Rows go in from parent to child, since each later record carries the id of an earlier
        // one.
        db.insert(QStringLiteral("competitions"), comp::competitionToMap(competition));
        const comp::CompEvent event = comp::newCompEvent(competition.id, training::EventType::airRifle10m,
            training::MatchMode::match60, comp::Gender::men, comp::ParticipantCategory::open,
            comp::RuleSet::issf);
        db.insert(QStringLiteral("comp_events"), comp::compEventToMap(event));
        const comp::RelayGroup group = comp::newRelayGroup(competition.id, QStringLiteral("airRifle10m"));
        db.insert(QStringLiteral("relay_groups"), comp::relayGroupToMap(group));
        const comp::Relay relay = comp::newRelay(group.id, 1);
        db.insert(QStringLiteral("relays"), comp::relayToMap(relay));
        comp::CompPlayer player = comp::newCompPlayer(competition.id, QStringLiteral("Bench Shooter"));
        db.insert(QStringLiteral("comp_players"), comp::compPlayerToMap(player));
        comp::Assignment assignment;
        assignment.relayId = relay.id;
        assignment.playerId = player.id;
        assignment.laneNumber = 1;
        // The insert returns the row id; storedRows() later counts the shots by it.
        assignment.id = db.insert(QStringLiteral("player_assignments"), comp::assignmentToMap(assignment));

        ControllerTiming timing;
        timing.links.echoWindowMs = 30;
        // One hour for both intervals is far longer than a run, so neither periodic job adds work
        // to the measured time.
        timing.links.autoReconnectIntervalMs = 3600000;
        timing.links.livenessIntervalMs = 3600000;
        ControllerParts parts;
        // The parts take plain addresses of members. Those members are declared before
        // m_controller, so they are destroyed after it.
        parts.lanes = &m_lanes;
        parts.opsLog = &m_opsLog;
        parts.database = &m_helper;
        parts.competition = &m_repository;
        m_controller = std::make_unique<ControllerService>(parts, timing);
        m_session = std::make_unique<CompSession>(*m_controller, &m_repository, &m_helper);
        // Port 0 lets the system choose a free port, so the real one is read back below for the
        // device.
        m_target.listen(0, QStringLiteral("127.0.0.2"));
        m_target.setIdentity(QStringLiteral("Lane 01"), QStringLiteral("AA:BB:CC:00:09:01"));
        m_target.setLockMode(test::FakeTarget::LockMode::grant);
        m_target.setBlackBoxMode();
        target::DiscoveredDevice device;
        device.ip = m_target.host();
        device.port = m_target.port();
        if (!finish(m_controller->links().registerTargetSocket(device, 1))) {
            std::fprintf(stderr, "the lane target did not register\n");
            std::abort();
        }
        const RelayLoadResult loaded
            = finish(m_session->loadRelayIntoLanes({ assignment }, event, competition, {}, relay, 1));
        // Exactly lane 1 must be live; any other outcome would measure something else, so the run
        // stops.
        if (loaded.liveLanes != QList<int> { 1 }) {
            std::fprintf(stderr, "the lane did not go live\n");
            std::abort();
        }
        m_lanes.startLaneSession(1, training::MatchPhase::match);
        finish(m_session->setTargetPhase(QStringLiteral("MATCH")));
        for (int n = 1; n <= missing; ++n) {
            // The values come from the same csLine() that BM_BareCsParse serialises, so both sides
            // work on the same shots.
            const Json cs = csLine(n)["CS"];
            m_target.recordBlackBoxShot(cs["X"].get<double>(), cs["Y"].get<double>(), cs["TS"].get<qint64>());
        }
        m_db = &db;
        m_assignmentId = *assignment.id;
    }

    // One reconciliation; the shots it recovered.
    int recover() { return finish(m_session->reconcileLane(1)); }

    // Counts only this lane's assignment, read from the database itself and not from what the
    // session reports.
    qint64 storedRows() const
    {
        return m_db
            ->queryValue(QStringLiteral("SELECT COUNT(*) FROM comp_shots WHERE assignmentId = ?"),
                { Json(m_assignmentId) })
            .get<qint64>();
    }

private:
    // Declared first because m_helper's path is built from it during construction; it is also
    // destroyed last, after everything that uses its files.
    test::TestHome m_home;
    storage::DatabaseHelper m_helper;
    comp::CompetitionRepository m_repository;
    LaneManager m_lanes;
    OpsLog m_opsLog;
    std::unique_ptr<ControllerService> m_controller;
    std::unique_ptr<CompSession> m_session;
    test::FakeTarget m_target;
    // Not owned: it points to the database obtained from m_helper.
    storage::Database* m_db = nullptr;
    qint64 m_assignmentId = 0;
};

// Means per reconciliation for one shot count, not totals and not per shot.
struct Recovery {
    double wallNs = 0;
    double cpuNs = 0;
};
// Keyed by shot count. The ordered map lets closingNote() print the sizes in ascending order, and
// a repeated run of one size replaces its entry.
std::map<int, Recovery>& recoveries()
{
    static std::map<int, Recovery> all;
    return all;
}

// CPU time of all threads of the process, so the fake target's work counts too. Only the
// difference between two readings has a meaning.
double processCpuNs()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}
// Written by BM_BareCsParse and read by closingNote(); it stays 0 until that benchmark has run.
double& bareParseNs()
{
    static double ns = 0;
    return ns;
}
double& bareInsertNs()
{
    static double ns = 0;
    return ns;
}

// A fresh lane per iteration (not timed); the reconciliation until every recovered row is stored.
void BM_LaneRecovery(benchmark::State& state)
{
    const int missing = static_cast<int>(state.range(0));
    double total = 0;
    double cpu = 0;
    qint64 runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto lane = std::make_unique<RecoveryLane>(missing);
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = processCpuNs();
        const int recovered = lane->recover();
        // The reconciliation may return before its rows are stored, so the loop keeps the event
        // loop turning until they are, or until 20 seconds have passed. The polling queries are
        // part of the measured time.
        while (lane->storedRows() < missing && clock.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        const qint64 ns = clock.nsecsElapsed();
        cpu += processCpuNs() - cpuStart;
        // Both the reported count and the stored rows must match, so an incomplete recovery aborts
        // and yields no figure.
        if (recovered != missing || lane->storedRows() != missing) {
            std::fprintf(stderr, "recovered %d, stored %lld of %d\n", recovered,
                static_cast<long long>(lane->storedRows()), missing);
            std::abort();
        }
        // With UseManualTime this value, in seconds, is the iteration's reported time.
        state.SetIterationTime(double(ns) / 1e9);
        total += double(ns);
        ++runs;
        state.PauseTiming();
        // Tearing down the lane, its sockets and its files stays outside the measurement.
        lane.reset();
        state.ResumeTiming();
    }
    recoveries()[missing] = Recovery { total / double(runs), cpu / double(runs) };
    // Nanoseconds per run become microseconds per shot: a mean of 30 ms for 60 shots gives
    // 30,000,000 / 60 / 1000 = 500.
    state.counters["us_per_shot"] = total / double(runs) / missing / 1000.0;
    state.counters["cpu_us_per_shot"] = cpu / double(runs) / missing / 1000.0;
}
// The iteration count is fixed at five because each one needs a whole new lane, whose setup the
// manual time does not show.
BENCHMARK(BM_LaneRecovery)
    ->Arg(15)
    ->Arg(30)
    ->Arg(60)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// Bare reference: json::parse of the same CS lines.
void BM_BareCsParse(benchmark::State& state)
{
    // The lines are serialised before the clock starts, so only parsing is timed.
    std::vector<std::string> lines;
    for (int n = 1; n <= 60; ++n) {
        lines.push_back(csLine(n).dump());
    }
    qint64 parsed = 0;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        for (const std::string& line : lines) {
            benchmark::DoNotOptimize(nlohmann::ordered_json::parse(line));
        }
        parsed += qint64(lines.size());
    }
    // Divides by lines, not iterations: each iteration parses 60. The library may call this
    // function several times, and the last call's figure remains.
    bareParseNs() = double(clock.nsecsElapsed()) / double(parsed);
    state.counters["ns_per_line"] = bareParseNs();
}
BENCHMARK(BM_BareCsParse);

// Bare reference: raw SQLite, one comp_shots-like row per shot, one transaction per row.
void BM_BareSqliteInsert(benchmark::State& state)
{
    test::TestHome home;
    SQLite::Database db(
        home.filePath(QStringLiteral("bare.db")).toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // The application's own connection settings, so both sides write under the same rules.
    storage::Database::applyConnectionSettings(db.getHandle(), true);
    db.exec(
        "CREATE TABLE comp_shots (id INTEGER PRIMARY KEY, assignmentId INTEGER, shotNumber INTEGER, x REAL, "
        "y REAL, decimalScore REAL, timestamp TEXT)");
    // Prepared once and reused, so the cost of compiling the SQL is not in the figure.
    SQLite::Statement insert(db,
        "INSERT INTO comp_shots (assignmentId, shotNumber, x, y, decimalScore, timestamp) VALUES (?, ?, ?, "
        "?, ?, ?)");
    qint64 rows = 0;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        SQLite::Transaction transaction(db);
        insert.bind(1, 1);
        insert.bind(2, static_cast<int>(rows));
        insert.bind(3, 0.5);
        insert.bind(4, -0.25);
        insert.bind(5, 10.3);
        insert.bind(6, "2026-03-01T09:30:00.000");
        insert.exec();
        // The statement must be reset before it can be bound and run again in the next iteration.
        insert.reset();
        transaction.commit();
        ++rows;
    }
    bareInsertNs() = double(clock.nsecsElapsed()) / double(rows);
    state.counters["ns_per_row"] = bareInsertNs();
}
BENCHMARK(BM_BareSqliteInsert);

// Drops every Qt log message, so the console shows only what the benchmarks print themselves.
void silentRecoveryBench(QtMsgType, const QMessageLogContext&, const QString&) { }

void closingNote()
{
    // The bare cost of one shot in nanoseconds: one parsed line plus one committed row.
    const double bare = bareParseNs() + bareInsertNs();
    std::printf("\nBlack Box recovery of one lane (COMP_CHECK, COMP_SHOTS, CS records, lane, comp_shots):\n");
    for (const auto& [shots, r] : recoveries()) {
        std::printf("  %2d shots: %8.2f ms wall, %6.1f us/shot (%.1f us CPU, fake target included); "
                    "%.2fx the bare parse+insert with a commit per row (%.1f us)\n",
            shots, r.wallNs / 1e6, r.wallNs / shots / 1000.0, r.cpuNs / shots / 1000.0,
            r.wallNs / shots / bare, bare / 1000.0);
    }
    // The check comes first because operator[] would insert an empty entry for a size that was
    // filtered out. A ratio near 4 means the cost grows in line with the shots; a lower one means
    // a fixed share is spread over more of them.
    if (recoveries().count(15) && recoveries().count(60)) {
        std::printf("  60 shots take %.2fx the wall time of 15, %.2fx the CPU\n",
            recoveries()[60].wallNs / recoveries()[15].wallNs,
            recoveries()[60].cpuNs / recoveries()[15].cpuNs);
    }
}

} // namespace

int main(int argc, char** argv)
{
    tarvex::bench::startAsTheHost();
    // Set before the application and any controller exist, so code reading the variable later
    // finds it.
    qputenv("TARVEX_NETWORK", "loopback");
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    qInstallMessageHandler(silentRecoveryBench);
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    ::benchmark::RunSpecifiedBenchmarks();
    // Runs after the benchmarks, since it prints the figures they left behind.
    closingNote();
    ::benchmark::Shutdown();
    return 0;
}
