// The range final's cost per shot: complete finals of two real lanes and six ghosts driven at full
// speed on the injected clock, each shot taken from the lane manager's shot hook through the
// standings, the TV payload (built and encoded) and the lane pushes. Beside it, in the same run, the
// bare reference: LaneManager::addShot of the same number of shots on eight lanes with no hook.
#include "bench/silent_bench_main.h"
#include "modes/range_simulation/academy_finals_session_service.h"
#include "modes/range_simulation/finals_clock_schedule.h"
#include "range/controller/lane_manager.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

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
    int shots = 0;
    int tvPushes = 0;
    int lanePushes = 0;
    std::size_t payloadBytes = 0;
};

// One complete final: the real lanes fire what they owe 25 s into each firing window.
FinalRun runOneFinal()
{
    FinalRun run;
    ManualSimTickSource ticks;
    range::LaneManager lanes;
    lanes.setOnShot([&run](int, const training::Shot&, bool sighting) { run.shots += sighting ? 0 : 1; });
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
    qint64 openedAt = -1;
    while (!engine.isComplete() && ticks.nowMs() < 4000000) {
        ticks.advance(100);
        QCoreApplication::processEvents();
        const AcademyFinalsClockState& state = engine.clock().state();
        const int owed = expectedShotsOf(state.window);
        if (!state.windowOpen || owed == 0) {
            openedAt = -1;
            continue;
        }
        if (openedAt < 0) {
            openedAt = ticks.nowMs();
        }
        if (ticks.nowMs() - openedAt < 25000) {
            continue;
        }
        for (int lane : { 1, 2 }) {
            if (engine.rules().finalRankOf(lane)) {
                continue;
            }
            while (static_cast<int>(shotsOfWindow(state.window, state.shotNumber, lanes.getLane(lane)->matchShots).size())
                < owed) {
                const int index = static_cast<int>(lanes.getLane(lane)->matchShots.size()) + 1;
                if (!lanes.addShot(lane, benchShot(index, lane == 1 ? 9.6 : 9.5))) {
                    break;
                }
            }
        }
        QCoreApplication::processEvents();
    }
    return run;
}

double& finalNsPerShot()
{
    static double value = 0.0;
    return value;
}

double& bareNsPerShot()
{
    static double value = 0.0;
    return value;
}

int& shotsPerFinal()
{
    static int value = 0;
    return value;
}

void BM_TxFinalsWholeFinal(benchmark::State& state)
{
    std::int64_t shots = 0;
    FinalRun last;
    for (auto _ : state) {
        last = runOneFinal();
        shots += last.shots;
    }
    shotsPerFinal() = last.shots;
    state.SetItemsProcessed(shots);
    state.counters["shots_per_final"] = last.shots;
    state.counters["tv_pushes"] = last.tvPushes;
    state.counters["lane_pushes"] = last.lanePushes;
}
BENCHMARK(BM_TxFinalsWholeFinal)->Unit(benchmark::kMillisecond);

void BM_BareLaneManagerAddShot(benchmark::State& state)
{
    const int perFinal = shotsPerFinal() > 0 ? shotsPerFinal() : 120;
    std::int64_t shots = 0;
    for (auto _ : state) {
        range::LaneManager lanes;
        for (int lane = 1; lane <= 8; ++lane) {
            lanes.registerVirtualLane(lane, training::EventType::airPistol10m, range::SessionType::finals, {}, true);
        }
        for (int i = 0; i < perFinal; ++i) {
            lanes.addShot(1 + i % 8, benchShot(i / 8 + 1, 10.1));
        }
        shots += perFinal;
    }
    state.SetItemsProcessed(shots);
}
BENCHMARK(BM_BareLaneManagerAddShot)->Unit(benchmark::kMillisecond);

class NoteReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const double perShot = run.GetAdjustedRealTime() * 1e6 / std::max<double>(1.0, shotsPerFinal());
            if (run.benchmark_name().find("WholeFinal") != std::string::npos) {
                finalNsPerShot() = perShot;
            } else if (run.benchmark_name().find("Bare") != std::string::npos) {
                bareNsPerShot() = perShot;
            }
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(tarvex::bench::dropMessage);
    ::benchmark::Initialize(&argc, argv);
    NoteReporter reporter;
    ::benchmark::RunSpecifiedBenchmarks(&reporter);
    ::benchmark::Shutdown();
    if (finalNsPerShot() > 0.0 && bareNsPerShot() > 0.0) {
        std::printf("range final: %.1f us per shot over whole finals (clock, replay, standings, TV and lane "
                    "pushes), bare addShot %.2f us per shot: %.0fx\n",
            finalNsPerShot() / 1000.0, bareNsPerShot() / 1000.0, finalNsPerShot() / bareNsPerShot());
    }
    return 0;
}
