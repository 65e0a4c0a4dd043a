// The range final's cost per shot: complete finals of two real lanes and six ghosts driven at full
// speed on the injected clock. Timed per shot: each real shot from LaneManager::addShot (the lane
// manager's shot hook) through the standings, the window check queued after it and what the shot
// that completes a window sets off (eliminations, the TV payload built and encoded, the lane
// pushes). The real lanes fire once the ghosts are done, so their last shot closes the window.
// Beside it, in the same run: bare LaneManager::addShot of the same shots on lanes registered
// alike with no hook. The clock steps (the 100 ms ticks with the ghost replay and the per-second
// pushes) are timed apart and reported on their own.
#include "bench/silent_bench_main.h"
#include "modes/range_simulation/academy_finals_session_service.h"
#include "modes/range_simulation/finals_clock_schedule.h"
#include "range/controller/lane_manager.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

using namespace tarvex;
using namespace tarvex::simulation;

namespace
{

TxFinalsLineup benchLineup()
{
    TxFinalsLineup lineup;
    lineup.event.id = QStringLiteral("bench_final");
    lineup.event.discipline = QStringLiteral("AP");
    lineup.event.gender = QStringLiteral("M");
    for (int rank = 1; rank <= 8; ++rank) {
        HistoricalCompetitor competitor;
        competitor.rank = rank;
        competitor.name = QStringLiteral("Finalist %1").arg(rank);
        for (int n = 1; n <= 24; ++n) {
            const QString tag = n <= 5 ? QStringLiteral("series1")
                : n <= 10              ? QStringLiteral("series2")
                                       : QStringLiteral("single_%1").arg(n);
            const qint64 t = n <= 10 ? 20000 * ((n - 1) % 5 + 1) : 20000;
            competitor.shots.append(CompetitorShot { n, t, 10.0 + 0.1 * (8 - rank), false, 0.1 * rank, 0.1 * n, tag });
        }
        lineup.field.append(competitor);
    }
    for (int lane : { 1, 2 }) {
        RealLaneAssignment assignment;
        assignment.lane = lane;
        players::Player player;
        player.id = QStringLiteral("p%1").arg(lane);
        player.name = player.id;
        assignment.player = player;
        lineup.realLanes.append(assignment);
    }
    return lineup;
}

training::Shot benchShot(int index, double score)
{
    training::Shot shot;
    shot.decimalScore = score;
    shot.score = static_cast<int>(score);
    shot.x = 0.1 * index;
    shot.y = -0.1 * index;
    shot.index = index;
    return shot;
}

struct FinalRun {
    int realShots = 0;
    int ghostShots = 0;
    int clockSteps = 0;
    int tvPushes = 0;
    int lanePushes = 0;
    std::size_t payloadBytes = 0;
    std::int64_t shotNs = 0;
    std::int64_t bareNs = 0;
    std::int64_t stepNs = 0;
};

std::int64_t nsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
}

// The ghosts still owing shots in the open window.
bool ghostsOwe(const AcademyFinalsSessionService& engine, const range::LaneManager& lanes,
    const AcademyFinalsClockState& state, int owed)
{
    for (const TxFinalsStanding& standing : engine.standings()) {
        if (standing.seat.isReal() || standing.finalRank) {
            continue;
        }
        const range::LaneState* lane = lanes.lanePointer(standing.seat.lane);
        if (lane != nullptr && shotsOfWindow(state.window, state.shotNumber, lane->matchShots).size() < owed) {
            return true;
        }
    }
    return false;
}

// The bare reference: the same shots on the same lanes of a lane manager without a final.
std::int64_t bareAddShots(const QList<QPair<int, training::Shot>>& fired)
{
    range::LaneManager lanes;
    for (int lane : { 1, 2 }) {
        lanes.registerVirtualLane(lane, training::EventType::airPistol10m, range::SessionType::finals, {}, true);
    }
    const auto start = std::chrono::steady_clock::now();
    for (const auto& [lane, shot] : fired) {
        lanes.addShot(lane, shot);
    }
    return nsSince(start);
}

// One complete final.
FinalRun runOneFinal()
{
    FinalRun run;
    ManualSimTickSource ticks;
    range::LaneManager lanes;
    lanes.setOnShot([&run](int lane, const training::Shot&, bool sighting) {
        if (!sighting && lane > 2) {
            ++run.ghostShots;
        }
    });
    AcademyFinalsSessionService::Outputs outputs;
    outputs.tvState = [&run](const Json& payload) {
        run.payloadBytes += payload.dump().size();
        ++run.tvPushes;
    };
    outputs.laneStandings = [&run](int, const Json& payload) {
        run.payloadBytes += payload.dump().size();
        ++run.lanePushes;
    };
    outputs.laneTimer = [&run](int, int, const QString&, bool) { ++run.lanePushes; };
    AcademyFinalsSessionService engine(lanes, benchLineup(), ticks, {}, outputs, QStringLiteral("Bench"), 6);
    engine.startFinalsEngine();
    engine.startFinalsClock();
    QList<QPair<int, training::Shot>> fired;
    while (!engine.isComplete() && ticks.nowMs() < 4000000) {
        const auto step = std::chrono::steady_clock::now();
        ticks.advance(100);
        QCoreApplication::processEvents();
        run.stepNs += nsSince(step);
        ++run.clockSteps;
        const AcademyFinalsClockState& state = engine.clock().state();
        const int owed = expectedShotsOf(state.window);
        if (engine.isComplete() || !state.windowOpen || owed == 0
            || (ghostsOwe(engine, lanes, state, owed) && state.remainingSeconds > 5)) {
            continue;
        }
        QList<QPair<int, training::Shot>> burst;
        for (int lane : { 1, 2 }) {
            if (engine.rules().finalRankOf(lane)) {
                continue;
            }
            const range::LaneState* current = lanes.lanePointer(lane);
            const int missing = owed - static_cast<int>(shotsOfWindow(state.window, state.shotNumber, current->matchShots).size());
            for (int k = 0; k < missing; ++k) {
                const int index = static_cast<int>(current->matchShots.size()) + 1 + k;
                burst.append({ lane, benchShot(index, lane == 1 ? 10.8 : 10.75) });
            }
        }
        if (burst.isEmpty()) {
            continue;
        }
        const auto start = std::chrono::steady_clock::now();
        for (const auto& [lane, shot] : burst) {
            lanes.addShot(lane, shot);
        }
        // The check the shots queued, and the window's close that the last of them sets off.
        QCoreApplication::processEvents();
        run.shotNs += nsSince(start);
        run.realShots += static_cast<int>(burst.size());
        fired.append(burst);
    }
    run.bareNs = bareAddShots(fired);
    return run;
}

FinalRun& totals()
{
    static FinalRun value;
    return value;
}

void BM_TxFinalsShotRoad(benchmark::State& state)
{
    FinalRun sum;
    int finals = 0;
    for (auto _ : state) {
        const FinalRun run = runOneFinal();
        state.SetIterationTime(static_cast<double>(run.shotNs) * 1e-9);
        sum.realShots += run.realShots;
        sum.ghostShots += run.ghostShots;
        sum.clockSteps += run.clockSteps;
        sum.tvPushes += run.tvPushes;
        sum.lanePushes += run.lanePushes;
        sum.shotNs += run.shotNs;
        sum.bareNs += run.bareNs;
        sum.stepNs += run.stepNs;
        ++finals;
    }
    totals() = sum;
    state.SetItemsProcessed(sum.realShots);
    const double n = std::max(1, finals);
    state.counters["real_shots_per_final"] = sum.realShots / n;
    state.counters["ghost_shots_per_final"] = sum.ghostShots / n;
    state.counters["tv_pushes_per_final"] = sum.tvPushes / n;
    state.counters["lane_pushes_per_final"] = sum.lanePushes / n;
}
BENCHMARK(BM_TxFinalsShotRoad)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    tarvex::bench::startAsTheHost();
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(tarvex::bench::dropMessage);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    const FinalRun& sum = totals();
    if (sum.realShots > 0 && sum.bareNs > 0 && sum.clockSteps > 0) {
        const double shot = static_cast<double>(sum.shotNs) / sum.realShots;
        const double bare = static_cast<double>(sum.bareNs) / sum.realShots;
        std::printf("range final: %.2f us per real shot (shot hook, standings, window check, TV payload and lane "
                    "pushes), bare addShot of the same shots %.3f us: %.0fx; clock steps apart: %.2f us per 100 ms "
                    "step with %d ghost shots over %d steps\n",
            shot / 1000.0, bare / 1000.0, shot / bare, static_cast<double>(sum.stepNs) / sum.clockSteps / 1000.0,
            sum.ghostShots, sum.clockSteps);
    }
    return 0;
}
