// The range controller's shot road over real loopback sockets: N fake lane
// targets each send one shot per wave; a wave ends when every lane's shot is
// framed, routed, on its lane, committed to the training session in
// tarvex.db and handed on. Beside it, in the same run, the bare references:
// json::parse of the same lines and a raw SQLite insert of one row per shot.
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/ops/ops_log.h"
#include "bench/silent_bench_main.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/test_home.h"
#include "training/session_player_access.h"
#include "training/session_repository.h"
#include "training/session_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

using namespace tarvex;
using namespace tarvex::range;

namespace
{

// The length of the 60-shot match that startSessions() configures. wave() opens a new match once
// this many shots are sent, so the two must change together.
constexpr int kShotsPerLane = 60;

// Completes at once with no value, so the end of a session adds no player statistics work to the
// measured road.
class NoPlayerStats : public training::SessionPlayerAccess
{
public:
    QCoro::Task<std::optional<int>> addCompletedSession(QString) override { co_return std::nullopt; }
};

// The line depends on lane and shot alone, so runs are repeatable and the bare parse can use the
// same text. Lane 1, shot 0 gives x = -1.59 and y = -1.13; x stays within -1.9 to 1.82 and y
// within -1.4 to 1.3. Lanes are 1000000 apart in ts and a match spans 59000, so the times of two
// lanes never overlap. The newline ends the line for the receiver.
QByteArray shotLine(int lane, int shot)
{
    const double x = ((shot * 7 + lane) % 13) * 0.31 - 1.9;
    const double y = ((shot * 5 + lane) % 11) * 0.27 - 1.4;
    const qint64 ts = 1765000000000 + qint64(lane) * 1000000 + qint64(shot) * 1000;
    return QByteArray::fromStdString(Json { { "x", x }, { "y", y }, { "ts", ts } }.dump()) + '\n';
}

template <typename T> T finish(QCoro::Task<T> task)
{
    // Runs the event loop until the task is done, so that the setup code can call coroutines in
    // plain sequence.
    return QCoro::waitFor(std::move(task));
}

// One range of N lanes, registered once and reused by every benchmark of that size.
class Range
{
public:
    explicit Range(int lanes)
        : m_lanes(lanes)
        , m_helper(storage::StorageSettings { m_home.filePath(QStringLiteral("tarvex.db")) })
        , m_store(m_helper)
        , m_repository(m_store, m_players)
        , m_opsLog(nullptr)
    {
        // The database is opened before the controller is built; the pointer is needed for the
        // player rows below.
        m_db = finish(m_helper.database());
        ControllerTiming timing;
        timing.links.echoWindowMs = 30;
        // 3600000 ms is one hour, so reconnect and liveness rounds stay out of the measured waves.
        timing.links.autoReconnectIntervalMs = 3600000;
        timing.links.livenessIntervalMs = 3600000;
        ControllerParts parts;
        parts.lanes = &m_laneManager;
        parts.opsLog = &m_opsLog;
        parts.sessions = &m_repository;
        parts.database = &m_helper;
        m_controller = std::make_unique<ControllerService>(parts, timing);
        // This count is what wave() waits on. The intake is both sender and context, so the
        // connection ends with it, before the members that the lambda reaches through this are
        // gone.
        QObject::connect(&m_controller->shotIntake(), &ControllerShotIntake::shotCommitted,
            &m_controller->shotIntake(), [this](int, const training::Shot&, bool) { ++m_committed; });
        for (int lane = 1; lane <= lanes; ++lane) {
            auto target = std::make_unique<test::FakeTarget>();
            // 127.0.1.x, 127.0.2.x, ...: every lane its own loopback address.
            const QString host = QStringLiteral("127.0.%1.%2").arg(1 + lane / 250).arg(1 + lane % 250);
            // Port 0 leaves the choice of a free port to the system, so registration below reads
            // it back from the target. The last address part stays within 1 to 250: lane 249 ends
            // in 1.250, lane 250 in 2.1.
            if (!target->listen(0, host)) {
                std::fprintf(stderr, "cannot listen on %s\n", qPrintable(host));
                std::abort();
            }
            // The lane number fills the last two bytes in hexadecimal, which keeps the identities
            // distinct: lane 80 ends in 00:50, lane 256 in 01:00.
            target->setIdentity(QStringLiteral("Lane %1").arg(lane),
                QStringLiteral("AA:BB:CC:00:%1:%2")
                    .arg(lane / 256, 2, 16, QLatin1Char('0'))
                    .arg(lane % 256, 2, 16, QLatin1Char('0')));
            target->setLockMode(test::FakeTarget::LockMode::grant);
            m_targets.push_back(std::move(target));
        }
        for (int lane = 1; lane <= lanes; ++lane) {
            const test::FakeTarget& target = *m_targets[static_cast<std::size_t>(lane - 1)];
            target::DiscoveredDevice device;
            device.ip = target.host();
            device.port = target.port();
            // The targets live in this process, so the event loop that finish() runs also lets
            // them answer. A lane that fails here ends the program, since wave() would otherwise
            // wait for a shot that can't come.
            if (!finish(m_controller->links().registerTargetSocket(device, lane))) {
                std::fprintf(stderr, "lane %d did not register\n", lane);
                std::abort();
            }
            // The ids p1, p2 and so on are those that startSessions() gives its shooters, so the
            // rows are written before it is called.
            m_db->insert(QStringLiteral("players"),
                Json { { "id", QStringLiteral("p%1").arg(lane) }, { "name", "p" }, { "createdAt", "t" },
                    { "updatedAt", "t" }, { "pin", "1" } });
        }
        startSessions();
    }

    int lanes() const { return m_lanes; }

    // Every lane starts a 60-shot match with an open training session.
    void startSessions()
    {
        // Also called between matches, on lanes that still hold the previous one. The repository's
        // lane is cleared first, then the lane is configured and started, then its session is
        // opened. finish() waits for each session, so all are open before the first shot is sent.
        for (int lane = 1; lane <= m_lanes; ++lane) {
            players::Player shooter;
            shooter.id = QStringLiteral("p%1").arg(lane);
            shooter.name = shooter.id;
            m_repository.clearLane(lane);
            m_laneManager.configureLane(
                lane, shooter, training::EventType::airRifle10m, SessionType::match60, RuleSet::issf, true);
            m_laneManager.startLaneSession(lane, training::MatchPhase::match);
            finish(m_repository.startLaneSession(
                training::EventType::airRifle10m, lane, training::MatchMode::match60, shooter.id));
        }
        // Only the wave index goes back to zero. m_committed keeps running over the matches, and
        // wave() works with its difference.
        m_wave = 0;
    }

    // One shot from every lane; the time from the first write until all are committed.
    qint64 wave()
    {
        // Restarting comes before the clock, so a new match is not part of the returned time.
        // BM_RangeShotRoad restarts before each 60 waves itself and does not reach this branch.
        if (m_wave == kShotsPerLane) {
            startSessions();
        }
        const int shot = m_wave++;
        // A running total: with 8 lanes and 16 shots committed so far, the wave ends at 24. A shot
        // still uncommitted from an earlier wave would upset this, which is why each wave waits
        // for its last commit.
        const int target = m_committed + m_lanes;
        QElapsedTimer clock;
        clock.start();
        for (int lane = 1; lane <= m_lanes; ++lane) {
            m_targets[static_cast<std::size_t>(lane - 1)]->sendRaw(shotLine(lane, shot));
        }
        // The sockets of both ends are served by this event loop, so the wave advances only while
        // it is being run.
        while (m_committed < target) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            // A lost shot would keep the loop going forever, so it gives up after 20 seconds. The
            // message counts this wave alone: with 8 lanes, a target of 24 and 21 committed, it
            // prints 5 of 8.
            if (clock.elapsed() > 20000) {
                std::fprintf(stderr, "wave %d: %d of %d shots committed\n", shot,
                    m_committed - (target - m_lanes), m_lanes);
                std::abort();
            }
        }
        return clock.nsecsElapsed();
    }

    int waveIndex() const { return m_wave; }

private:
    // The order of the members matters. They are built from top to bottom: the helper needs the
    // home's path, and the store and repository need what stands above them. They are destroyed
    // from bottom to top, so the targets go first, then the controller, and only then the objects
    // it was given pointers to.
    int m_lanes;
    test::TestHome m_home;
    storage::DatabaseHelper m_helper;
    training::SessionStore m_store;
    NoPlayerStats m_players;
    training::SessionRepository m_repository;
    LaneManager m_laneManager;
    OpsLog m_opsLog;
    // Not owned; it comes from m_helper and is valid only as long as that is.
    storage::Database* m_db = nullptr;
    std::unique_ptr<ControllerService> m_controller;
    std::vector<std::unique_ptr<test::FakeTarget>> m_targets;
    int m_committed = 0;
    int m_wave = 0;
};

std::map<int, std::unique_ptr<Range>>& ranges()
{
    // Kept across benchmarks, because registering up to 256 lanes is costly. main empties the map
    // in its closing callback and does not leave the ranges to static destruction.
    static std::map<int, std::unique_ptr<Range>> all;
    return all;
}

Range& rangeOf(int lanes)
{
    // operator[] adds an empty pointer for a new size, and the reference lets it be filled in
    // place. The returned range stays valid until the map is cleared.
    auto& range = ranges()[lanes];
    if (!range) {
        range = std::make_unique<Range>(lanes);
    }
    return *range;
}

double processCpuNs()
{
    timespec now {};
    // Counts the CPU time of the whole process over all its threads, so the fake targets' share is
    // in it, while time spent waiting is not.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

// All values are nanoseconds per shot. firstNs and sixtiethNs are medians over the waves at the
// start and end of a match, the other two are means over all shots.
struct Figures {
    double cpuPerShotNs = 0;
    double perShotNs = 0;
    double firstNs = 0;
    double sixtiethNs = 0;
};
std::map<int, Figures>& figures()
{
    static std::map<int, Figures> all;
    return all;
}
// Returns a reference, so that the benchmark can store its result and closingNote() can read it
// after the runs.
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

// Whole matches: 60 waves per iteration; per-shot cost and the first and 60th shot.
void BM_RangeShotRoad(benchmark::State& state)
{
    const int lanes = static_cast<int>(state.range(0));
    Range& range = rangeOf(lanes);
    std::vector<double> first;
    std::vector<double> last;
    double total = 0;
    double cpu = 0;
    qint64 shots = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Opening the sessions is setup: it lies before the clock, and the pause keeps it out of
        // the library's own timers as well.
        range.startSessions();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = processCpuNs();
        for (int w = 0; w < kShotsPerLane; ++w) {
            const qint64 ns = range.wave();
            // Three waves from each end of the match are sampled, with the wave's time divided by
            // its lanes. Three iterations give nine samples per end. Comparing the two ends shows
            // whether a shot gets dearer as the match grows.
            if (w < 3) {
                first.push_back(double(ns) / lanes);
            }
            if (w >= kShotsPerLane - 3) {
                last.push_back(double(ns) / lanes);
            }
        }
        total += double(clock.nsecsElapsed());
        cpu += processCpuNs() - cpuStart;
        // With 8 lanes an iteration adds 480 shots, with 256 lanes 15360.
        shots += qint64(lanes) * kShotsPerLane;
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    std::sort(first.begin(), first.end());
    std::sort(last.begin(), last.end());
    Figures& f = figures()[lanes];
    f.perShotNs = total / double(shots);
    f.cpuPerShotNs = cpu / double(shots);
    // The middle of the sorted samples, index 4 of 9, so that a single slow wave does not move the
    // figure.
    f.firstNs = first[first.size() / 2];
    f.sixtiethNs = last[last.size() / 2];
    state.counters["shots_per_s"] = benchmark::Counter(double(shots), benchmark::Counter::kIsRate);
    state.counters["us_per_shot"] = f.perShotNs / 1000.0;
    state.counters["cpu_us_per_shot"] = f.cpuPerShotNs / 1000.0;
    state.counters["first_shot_us"] = f.firstNs / 1000.0;
    state.counters["shot60_us"] = f.sixtiethNs / 1000.0;
}
// The manual time is what SetIterationTime reports, so session setup does not count. The 8 and 256
// lane runs are the two that closingNote() sets against each other.
BENCHMARK(BM_RangeShotRoad)
    ->Arg(8)
    ->Arg(80)
    ->Arg(256)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Bare reference: json::parse of the same lines.
void BM_BareJsonParse(benchmark::State& state)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 1000; ++i) {
        lines.push_back(shotLine(i % 256, i % 60).toStdString());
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
    // The library may call this function several times with growing iteration counts. Each call
    // overwrites the figure, so the last one stands.
    bareParseNs() = double(clock.nsecsElapsed()) / double(parsed);
    state.counters["ns_per_line"] = bareParseNs();
}
BENCHMARK(BM_BareJsonParse);

// Bare reference: raw SQLite, one row per shot, a transaction per wave of 256.
void BM_BareSqliteInsert(benchmark::State& state)
{
    // Declared before the connection, so the database is closed before its directory goes.
    test::TestHome home;
    SQLite::Database db(
        home.filePath(QStringLiteral("bare.db")).toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // The application's own connection settings, so both sides write under the same rules.
    storage::Database::applyConnectionSettings(db.getHandle(), true);
    db.exec("CREATE TABLE shots (id INTEGER PRIMARY KEY, seriesId TEXT, x REAL, y REAL, score INTEGER, "
            "decimalScore REAL, isInnerTen INTEGER, timestamp INTEGER, shotIndex INTEGER)");
    // Prepared once outside the loop, so the rows pay for binding and stepping but not for
    // compiling the SQL. The id is left out and SQLite assigns it.
    SQLite::Statement insert(db,
        "INSERT INTO shots (seriesId, x, y, score, decimalScore, isInnerTen, timestamp, "
        "shotIndex) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    qint64 rows = 0;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        // Rolls back in its destructor unless committed, so the commit below is needed for the
        // rows to stay and for its cost to be in the time.
        SQLite::Transaction transaction(db);
        for (int i = 0; i < 256; ++i) {
            insert.bind(1, "series");
            insert.bind(2, 0.5 * i);
            insert.bind(3, -0.25 * i);
            insert.bind(4, 10);
            insert.bind(5, 10.3);
            insert.bind(6, 0);
            insert.bind(7, static_cast<int64_t>(1765000000000 + i));
            insert.bind(8, i);
            insert.exec();
            // SQLite refuses new bindings on a statement that has been stepped and not reset, so
            // this must come before the next row's bind calls.
            insert.reset();
        }
        transaction.commit();
        rows += 256;
    }
    bareInsertNs() = double(clock.nsecsElapsed()) / double(rows);
    state.counters["ns_per_row"] = bareInsertNs();
}
BENCHMARK(BM_BareSqliteInsert);

void closingNote()
{
    // Nanoseconds for parsing one line plus inserting one row: the least work that a stored shot
    // needs.
    const double bare = bareParseNs() + bareInsertNs();
    std::printf("\nRange shot road (framing, router, intake, commit, hand-off) over loopback sockets:\n");
    for (const auto& [lanes, f] : figures()) {
        std::printf(
            "  %3d lanes: %8.1f us/shot wall (%.1f us CPU, fake targets included), %7.0f shots/s; "
            "1st shot %.1f us, 60th shot %.1f us (%.2fx); CPU %.1fx the bare parse+insert (%.2f us)\n",
            lanes, f.perShotNs / 1000.0, f.cpuPerShotNs / 1000.0, 1e9 / f.perShotNs, f.firstNs / 1000.0,
            f.sixtiethNs / 1000.0, f.sixtiethNs / f.firstNs, f.cpuPerShotNs / bare, bare / 1000.0);
    }
    // A filter on the command line can leave a size out. Without this check operator[] would add
    // an entry of zeros and the ratios would divide by it.
    if (figures().count(8) && figures().count(256)) {
        std::printf("  per-shot cost at 256 lanes is %.2fx that at 8 (wall), %.2fx (CPU)\n",
            figures()[256].perShotNs / figures()[8].perShotNs,
            figures()[256].cpuPerShotNs / figures()[8].cpuPerShotNs);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The callback prints the figures first and then takes down the ranges, with their sockets and
    // databases, before main returns.
    return tarvex::bench::runSocketBenchmarks<QCoreApplication>(argc, argv, [] {
        closingNote();
        ranges().clear();
    });
}
