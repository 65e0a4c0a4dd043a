/*
 * Measures how long a solo shot takes from the intake until the session save is no longer pending,
 * and sets that beside bare SQLite writes to the same database file. Bench owns the temporary
 * home, the database and the services, and opens a new controller for each run. fireShot pushes
 * one shot through that controller while spinning the Qt event loop, because the work is made of
 * coroutines that resume from events. Each measurement yields a Took, and the benchmarks sum these
 * and publish the means as counters. Setup and teardown of a controller happen with the benchmark
 * clock paused.
 */
#include "bench/bare_connection.h"
#include "bench/silent_bench_main.h"
#include "platform/preference_store.h"
#include "players/player.h"
#include "players/player_repository.h"
#include "solo/screen/database_solo_flow_records.h"
#include "solo/screen/database_solo_store.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/shot_intake.h"
#include "solo/screen/shot_recorder.h"
#include "solo/screen/solo_store.h"
#include "storage/database_helper.h"
#include "tests/support/test_home.h"
#include "training/session_metadata_store.h"
#include "training/session_store.h"
#include "training/session_timing_preset.h"

#include <QCoreApplication>
#include <QUuid>

#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <exception>
#include <memory>

using namespace std::chrono_literals;
using namespace tarvex;
using namespace tarvex::solo;

namespace
{

// Turns the end of a task into a flag that a plain loop can poll. The exception is caught so that
// done is set on failure too; otherwise spinUntil would never return. QCoro tasks start at once
// and run on after the Task object is dropped, so error and done must stay alive until done is
// true.
QCoro::Task<> intoVoid(QCoro::Task<> task, std::exception_ptr* error, bool* done)
{
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}

// The result is stored before done is raised, so whoever sees the flag finds out filled.
template <typename T> QCoro::Task<> into(QCoro::Task<T> task, std::optional<T>* out, bool* done)
{
    *out = co_await std::move(task);
    *done = true;
}

// Takes the flag by reference because a coroutine resumed inside processEvents changes it during
// the loop. The 10 is a limit in milliseconds for one pass, not a timeout for the whole wait.
void spinUntil(const bool& done)
{
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

template <typename T> T finish(QCoro::Task<T> task)
{
    // The optional lets T be a type without a default constructor. These locals are written
    // through pointers, so the function must not return before the spin ends.
    std::optional<T> out;
    bool done = false;
    into(std::move(task), &out, &done);
    spinUntil(done);
    return std::move(*out);
}

// Takes every write and keeps nothing: the shot road without the session save.
class DiscardingStore : public SoloStore
{
public:
    // These bodies finish without suspending, so an awaiting caller goes on without a turn of the
    // event loop. The loads answer as if nothing had been stored.
    QCoro::Task<> saveSession(training::Session) override { co_return; }
    QCoro::Task<> saveFinalsState(QString, Json) override { co_return; }
    QCoro::Task<> saveThreePositionState(QString, Json) override { co_return; }
    QCoro::Task<> updateSessionMetadata(training::SessionMetadata) override { co_return; }
    QCoro::Task<Json> loadSessionMetadataRow(QString) override { co_return Json::object(); }
    QCoro::Task<std::optional<Json>> loadFinalsState(QString) override { co_return std::nullopt; }
    QCoro::Task<std::optional<Json>> loadThreePositionState(QString) override { co_return std::nullopt; }
    QCoro::Task<int> updatePlayerColumns(QString, Json) override { co_return 0; }
};

// A temporary home with its database and one stored shooter; a new 60-shot match per run.
struct Bench {
    Bench()
        : helper(storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) })
        , sessions(helper)
        , metadata(sessions)
        , players(helper)
        , preferences(home.filePath(QStringLiteral("prefs.ini")))
    {
        // Waits for the database here, before the player is written and before any shot is timed.
        finish(helper.database());
        preferences.setString(QStringLiteral("connection_ip_address"), QStringLiteral("127.0.0.1"));
        players::Player shooter;
        shooter.name = QStringLiteral("Bench Shooter");
        shooter.pin = QStringLiteral("1234");
        shooter.eventType = training::EventType::airRifle10m;
        // Keeps the player as the repository returns it, since its id is used later for the bare
        // saves. If no player comes back, the local one is used instead.
        player = finish(players.createPlayer(shooter)).value_or(shooter);
        records = std::make_shared<DatabaseSoloFlowRecords>(sessions);
    }

    std::unique_ptr<HomeScreenController> openMatch(bool saving)
    {
        training::SessionTimingPreset preset;
        preset.mode = training::MatchMode::match60;
        preset.shotCount = 60;
        preset.matchDuration = 75min;
        return open(preset, saving);
    }

    // Open-ended, up to the 999-shot cap.
    std::unique_ptr<HomeScreenController> openPractice()
    {
        return open(
            training::timingPresetFor(training::MatchMode::practice, training::EventType::airRifle10m), true);
    }

    // The preset is a copy, so the player can be added without touching the caller's. The services
    // hold raw pointers to preferences and players, so the controller must be destroyed before
    // this Bench.
    std::unique_ptr<HomeScreenController> open(training::SessionTimingPreset preset, bool saving)
    {
        preset.player = std::make_shared<const players::Player>(player);
        HomeScreenServices services;
        services.preferences = &preferences;
        // Both branches are converted to the base pointer because the conditional operator needs
        // one common type.
        services.store = saving
            ? std::shared_ptr<SoloStore>(std::make_shared<DatabaseSoloStore>(sessions, metadata))
            : std::shared_ptr<SoloStore>(std::make_shared<DiscardingStore>());
        services.players = &players;
        services.flowRecords = records;
        // The whole countdown is far away: only the shots are measured.
        services.flowTimings.countdownTick = 1h;
        auto screen = std::make_unique<HomeScreenController>(preset, std::nullopt, std::move(services));
        // Must be set before initHomeScreen, so that the initialisation already runs with it off.
        screen->state.autoConnect = false;
        screen->initHomeScreen();
        return screen;
    }

    // Members are built in this order and destroyed in reverse. The home comes first because the
    // database and preference paths lie in it, and the stores follow the helper they are built on.
    test::TestHome home;
    storage::DatabaseHelper helper;
    training::SessionStore sessions;
    training::SessionMetadataStore metadata;
    players::PlayerRepository players;
    PreferenceStore preferences;
    players::Player player;
    std::shared_ptr<DatabaseSoloFlowRecords> records;
};

// Milliseconds of the wall clock and of this thread's processor time: on a shared disk the commit's
// wait for the file dominates the first, the work the second.
struct Took {
    double wall = 0.0;
    double cpu = 0.0;

    Took& operator+=(const Took& other)
    {
        wall += other.wall;
        cpu += other.cpu;
        return *this;
    }
};

// Counts the calling thread only; work done on other threads does not appear. For example, 2 s and
// 500,000,000 ns give 2000 + 500 = 2500 ms.
double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

template <typename Work> Took timed(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuMs();
    work();
    // Braces evaluate left to right, so the wall clock is read before the processor clock.
    return Took { std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
        threadCpuMs() - cpuStart };
}

// The mean of the first and last ten as counters, beside their ratio.
void reportTens(benchmark::State& state, const Took& first, const Took& last, double runs)
{
    // The sums cover ten shots in each run: 60 ms over 3 runs is 60 / 3 / 10 = 2 ms per shot.
    state.counters["first10_ms"] = first.wall / runs / 10.0;
    state.counters["last10_ms"] = last.wall / runs / 10.0;
    state.counters["first10_cpu_ms"] = first.cpu / runs / 10.0;
    state.counters["last10_cpu_ms"] = last.cpu / runs / 10.0;
    // Runs and tens cancel out, so the raw sums suffice. A zero first sum reports 0 instead of
    // dividing by zero.
    state.counters["last_per_first_cpu"] = first.cpu > 0 ? last.cpu / first.cpu : 0.0;
}

// One shot handed to the intake, until the session is saved with it.
Took fireShot(HomeScreenController& screen, int i)
{
    training::Shot shot;
    // The values depend only on i, so each run fires the same series. Shot index 59 gets x = 0.6,
    // y = -0.4 and 10.5; the decimal score stays between 10.0 and 10.5, in line with the whole
    // score of 10.
    shot.x = 0.2 * (i % 7);
    shot.y = -0.1 * (i % 5);
    shot.decimalScore = 10.0 + 0.1 * (i % 6);
    shot.score = 10;
    return timed([&] {
        std::exception_ptr error;
        bool done = false;
        intoVoid(screen.shotIntake().handleShot(shot), &error, &done);
        spinUntil(done);
        // The intake task may end while a save is still pending, so the timing goes on until
        // needsSave drops. Events must be processed here for the save to proceed.
        while (screen.state.needsSave) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    });
}

// From handing a shot to the intake to the session saved with it, 60 shots of one match. With
// argument 0 the save writes nothing, which leaves the intake, gates and recording alone.
void BM_SixtyShotsIntakeToSaved(benchmark::State& state)
{
    // Shared by all iterations, so with saving on, the matches of earlier runs stay in the
    // database while later ones are timed.
    Bench bench;
    const bool saving = state.range(0) != 0;
    Took first;
    Took last;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<HomeScreenController> screen = bench.openMatch(saving);
        state.ResumeTiming();
        for (int i = 0; i < 60; ++i) {
            const Took took = fireShot(*screen, i);
            if (i == 0) {
                first += took;
            } else if (i == 59) {
                last += took;
            }
        }
        state.PauseTiming();
        // A shot that was not recorded would make the figures describe less work, so the count is
        // checked.
        if (screen->shotRecorder().matchShotCount() != 60) {
            state.SkipWithError("not all shots recorded");
        }
        // Destroyed while the clock is paused, which keeps the teardown out of the result.
        screen.reset();
        state.ResumeTiming();
    }
    // 20 iterations make 1200 items. The inverted rate below divides the elapsed time by the same
    // 1200.
    state.SetItemsProcessed(state.iterations() * 60);
    // Seconds per shot.
    state.counters["per_shot"] = benchmark::Counter(static_cast<double>(state.iterations()) * 60.0,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    const double runs = static_cast<double>(state.iterations());
    state.counters["shot1_ms"] = first.wall / runs;
    state.counters["shot60_ms"] = last.wall / runs;
    state.counters["shot1_cpu_ms"] = first.cpu / runs;
    state.counters["shot60_cpu_ms"] = last.cpu / runs;
    state.counters["shot60_per_shot1_cpu"] = first.cpu > 0 ? last.cpu / first.cpu : 0.0;
}
BENCHMARK(BM_SixtyShotsIntakeToSaved)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

// A practice on a real database file, saved after every shot, up to the given shot: the mean time of
// the first ten shots and of the last ten.
void BM_PracticeShotsFirstAndLastTen(benchmark::State& state)
{
    Bench bench;
    const int shots = static_cast<int>(state.range(0));
    Took first;
    Took last;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<HomeScreenController> screen = bench.openPractice();
        state.ResumeTiming();
        for (int i = 0; i < shots; ++i) {
            const Took took = fireShot(*screen, i);
            // With 300 shots, indexes 0 to 9 go to first and 290 to 299 to last. The two groups
            // are full and separate only from 20 shots upwards.
            if (i < 10) {
                first += took;
            } else if (i >= shots - 10) {
                last += took;
            }
        }
        state.PauseTiming();
        if (screen->shotRecorder().matchShotCount() != shots) {
            state.SkipWithError("not all shots recorded");
        }
        screen.reset();
        state.ResumeTiming();
    }
    reportTens(state, first, last, static_cast<double>(state.iterations()));
}
// A single iteration suffices for the means, since each covers ten shots; 999 is the practice cap.
BENCHMARK(BM_PracticeShotsFirstAndLastTen)
    ->Arg(300)
    ->Arg(600)
    ->Arg(999)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The bare-SQLite reference for the figures above: per shot only the rows the shot adds, written in
// one exclusive transaction through the C API on the same file; shots 1 and 60, the first and last ten.
void BM_BareShotSaves(benchmark::State& state)
{
    Bench bench;
    // A second connection to the file that Bench has already set up, so the tables exist before
    // the first bare save.
    bench::BareConnection bare(bench.helper.databasePath());
    const int shots = static_cast<int>(state.range(0));
    Took shot1;
    Took shot60;
    Took first;
    Took last;
    // Never reset between runs, so every save gets a new, larger timestamp.
    std::int64_t timestamp = 1'741'079'702'123;
    for (auto _ : state) {
        // A new UUID for each run keeps its rows apart from those of earlier runs. Building this
        // object counts in the benchmark's own time, but not in the counters, which come from
        // timed alone.
        bench::BareShotSave save(bare, QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(),
            bench.player.id.toStdString());
        for (int i = 0; i < shots; ++i) {
            const Took took = timed([&] { save.save(i, ++timestamp); });
            // The four sums are independent and may overlap: with 60 shots, index 59 counts in
            // both shot60 and last. An empty Took adds nothing.
            shot1 += i == 0 ? took : Took {};
            shot60 += i == 59 ? took : Took {};
            first += i < 10 ? took : Took {};
            last += i >= shots - 10 ? took : Took {};
        }
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["shot1_ms"] = shot1.wall / runs;
    state.counters["shot60_ms"] = shot60.wall / runs;
    state.counters["shot1_cpu_ms"] = shot1.cpu / runs;
    state.counters["shot60_cpu_ms"] = shot60.cpu / runs;
    reportTens(state, first, last, runs);
}
BENCHMARK(BM_BareShotSaves)
    ->Arg(60)
    ->Arg(300)
    ->Arg(600)
    ->Arg(999)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace

// The loops above process events through the application object, and a QCoreApplication is enough
// for that.
int main(int argc, char** argv)
{
    return tarvex::bench::runSilentBenchmarks<QCoreApplication>(argc, argv);
}
