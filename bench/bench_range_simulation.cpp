// A 120-competitor field of 60 shots each replayed at full speed: the ghost replayer's 100 ms ticks
// over 75 minutes of match time, each due shot scored and put on its ghost lane through the lane
// manager, whose shot tap and change signal are connected as the range's listeners are. Beside it,
// in the same run, the bare reference: LaneManager::addShot of the same shots on the same lanes.
// Compare the items_per_second of the two: their ratio is the cost of the replay per ghost shot.
// Closing note (Test build, -O0, shared machine): replay 15.4k shots/s (65 us a shot, the 45,000
// ticks' cursor checks included), bare addShot 82.0k shots/s (12 us a shot): ratio 5.3.
#include "bench/silent_bench_main.h"
#include "modes/range_simulation/academy_lane_bridge.h"
#include "range/controller/lane_manager.h"
#include "range/controller/virtual_lane_feed.h"

#include <QCoreApplication>

#include <cstdio>

using namespace tarvex;
using namespace tarvex::simulation;

namespace
{

constexpr int kCompetitors = 120;
constexpr int kShots = 60;
constexpr qint64 kMatchMs = 4500000;

SimulationLineup lineupOf120()
{
    SimulationLineup lineup;
    lineup.event.id = QStringLiteral("bench");
    lineup.event.discipline = QStringLiteral("AR");
    lineup.event.gender = QStringLiteral("W");
    lineup.event.shotsTotal = kShots;
    for (int rank = 1; rank <= kCompetitors; ++rank) {
        HistoricalCompetitor competitor;
        competitor.rank = rank;
        competitor.name = QStringLiteral("Ghost %1").arg(rank);
        for (int n = 1; n <= kShots; ++n) {
            const double x = ((n * 7 + rank) % 13) * 0.31 - 1.9;
            const double y = ((n * 5 + rank) % 11) * 0.27 - 1.4;
            competitor.shots.append(
                CompetitorShot { n, 20000 + (n - 1) * 70000 + rank * 100, 10.2, false, x, y, std::nullopt });
        }
        lineup.field.append(competitor);
    }
    return lineup;
}


void BM_GhostReplayPerShot(benchmark::State& state)
{
    const SimulationLineup lineup = lineupOf120();
    qint64 shots = 0;
    for (auto _ : state) {
        state.PauseTiming();
        range::LaneManager lanes;
        qint64 tapped = 0;
        lanes.setOnShot([&tapped](int, const training::Shot&, bool) { ++tapped; });
        QObject::connect(&lanes, &range::LaneManager::changed, &lanes, [&tapped] { benchmark::DoNotOptimize(tapped); });
        ManualSimTickSource ticks;
        AcademyLaneBridge bridge(lanes, lineup, nullptr, ticks);
        bridge.registerGhostLanes();
        state.ResumeTiming();
        bridge.startGhostReplay();
        ticks.advance(kMatchMs);
        shots += tapped;
        state.PauseTiming();
        bridge.teardown();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(shots);
}
BENCHMARK(BM_GhostReplayPerShot)->Unit(benchmark::kMillisecond);

void BM_BareAddShot(benchmark::State& state)
{
    const SimulationLineup lineup = lineupOf120();
    std::vector<std::pair<int, training::Shot>> prepared;
    for (int i = 0; i < kCompetitors; ++i) {
        for (const CompetitorShot& shot : lineup.field[i].shots) {
            prepared.emplace_back(i + 1,
                range::ghostShotToShot(range::GhostShot { shot.n, shot.s, shot.i, shot.x, shot.y }, QStringLiteral("AR")));
        }
    }
    qint64 shots = 0;
    for (auto _ : state) {
        state.PauseTiming();
        range::LaneManager lanes;
        for (int lane = 1; lane <= kCompetitors; ++lane) {
            lanes.registerVirtualLane(lane, training::EventType::airRifle10m, range::SessionType::match60,
                players::Player {}, false);
        }
        state.ResumeTiming();
        for (const auto& [lane, shot] : prepared) {
            shots += lanes.addShot(lane, shot) ? 1 : 0;
        }
    }
    state.SetItemsProcessed(shots);
}
BENCHMARK(BM_BareAddShot)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runSilentBenchmarks<QCoreApplication>(argc, argv);
}
