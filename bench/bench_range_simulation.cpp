// A 120-competitor field of 60 shots each replayed at full speed: the ghost replayer's 100 ms ticks
// over 75 minutes of match time, each due shot scored and put on its ghost lane through the lane
// manager, whose shot tap and change signal are connected as the range's listeners are. Beside it,
// in the same run, the bare reference: LaneManager::addShot of the same shots on the same lanes.
// Compare the items_per_second of the two: their ratio is the cost of the replay per ghost shot.
// The third runs the same replay on the range controller's own lanes with its display link on
// loopback: a leaderboard TV and a lane display on each of the first eight ghost lanes receive the
// fan-out of every shot, as in a run on the range.
// Closing note (Test build, -O0, shared machine): replay 15.4k shots/s (65 us a shot, the 45,000
// ticks' cursor checks included), bare addShot 82.0k shots/s (12 us a shot): ratio 5.3. Through the
// range with its display fan-out: 5.7k shots/s (176 us a shot) beside bare addShot 63.8k shots/s
// (16 us) in the same run: ratio 11.3, the TV's leaderboard and the lane displays' frames included.
// Release build, shared machine (load 17 on 15 cores): replay 61.4k shots/s, through the range
// 24.1k shots/s, bare addShot 146.6k shots/s: ratios 2.4 and 6.1.
#include "bench/silent_bench_main.h"
#include "modes/range_simulation/academy_lane_bridge.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/controller/virtual_lane_feed.h"
#include "range/display_link/controller_display_link.h"
#include "range/display_link/lane_display_registry.h"
#include "range/registry/range_registry.h"
#include "shell/service_locator.h"
#include "composition/service_registry.h"
#include "storage/database_helper.h"
#include "tests/support/event_loop.h"
#include "tests/support/lane_tablet_client.h"
#include "tests/support/test_home.h"
#include "tests/support/test_registry.h"
#include "tests/support/tv_test_client.h"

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

// The registry's controller with its display link on loopback, a leaderboard TV and eight lane
// displays on it.
struct RangeRig {
    static constexpr int kTablets = 8;

    RangeRig()
    {
        QCoro::waitFor(composition::runServiceLocator(tarvex::test::registry()));
        auto& locator = tarvex::test::registry();
        range::WsServerSettings links;
        links.port = 0;
        links.discoveryPort = 0;
        range::setDisplayLinkSettings(links);
        range::registerRangeServices(locator);
        controller = range::startControllerService(locator);
        link = range::runningDisplayLink();
        test::waitUntil([this] { return link->isWired(); });
        const quint16 port = link->server().port();
        tv.open(port);
        tv.hello(1, QStringLiteral("leaderboard"));
        for (int lane = 1; lane <= kTablets; ++lane) {
            auto tablet
                = std::make_unique<test::LaneTabletClient>(lane, QStringLiteral("tablet-%1").arg(lane));
            tablet->open(port);
            tablet->hello();
            tablets.push_back(std::move(tablet));
        }
        ready = test::waitUntil(
            [this] { return link->tvClientCount() == 1 && link->registry()->count() == kTablets; }, 20000);
    }

    ~RangeRig()
    {
        tablets.clear();
        tv.close();
        controller->dispose();
        controller.reset();
        // The registry holds the database helper, so its reset closes the helper too.
        tarvex::test::registry().reset();
    }

    void drain()
    {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }

    test::TestHome home;
    std::shared_ptr<range::ControllerService> controller;
    range::ControllerDisplayLink* link = nullptr;
    test::TvTestClient tv { QStringLiteral("tv-bench"), QStringLiteral("Hall") };
    std::vector<std::unique_ptr<test::LaneTabletClient>> tablets;
    bool ready = false;
};

void BM_GhostReplayThroughTheRange(benchmark::State& state)
{
    const SimulationLineup lineup = lineupOf120();
    RangeRig rig;
    if (!rig.ready) {
        state.SkipWithError("the TV and the lane displays did not connect");
        return;
    }
    range::LaneManager& lanes = rig.controller->lanes();
    qint64 shots = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ManualSimTickSource ticks;
        AcademyLaneBridge bridge(lanes, lineup, rig.controller.get(), ticks);
        bridge.registerGhostLanes();
        rig.drain();
        state.ResumeTiming();
        bridge.startGhostReplay();
        ticks.advance(kMatchMs);
        // What the shots wrote reaches the sockets.
        rig.drain();
        state.PauseTiming();
        for (int lane : bridge.ghostLanes()) {
            shots += lanes.lanePointer(lane) != nullptr ? lanes.lanePointer(lane)->matchShotCount : 0;
        }
        bridge.teardown();
        rig.drain();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(shots);
}
BENCHMARK(BM_GhostReplayThroughTheRange)->Unit(benchmark::kMillisecond)->Iterations(2);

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
    qputenv("TARVEX_NETWORK", "loopback");
    return bench::runSilentBenchmarks<QCoreApplication>(argc, argv);
}
