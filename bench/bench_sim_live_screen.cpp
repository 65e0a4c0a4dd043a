// The live championship simulation screen with 51 lanes, 8 real and 43 ghosts, in a 1600 x 1000
// offscreen window: one ghost shot reaches its lane through the lane manager and the screen is
// brought up to date (its coalesced redraw: the clock and status texts, the field list of 51 rows,
// the top ghosts, the lane cards in view, then the paint). At real pace the ghosts of a 43-strong
// field fire about 0.7 shots a second together, so the time of one redraw is the screen's share
// of a core at that pace: 10 ms a redraw is 0.7 %; at TARVEX_SIM_SPEED 20, 14 % per ms.
// Its argument: 1 as built, where a redraw repaints only the cards whose lane changed; 0 gives
// every card in view its inputs again at each shot, as the grid did before it compared them, so
// both are measured in one run (run with --benchmark_repetitions and
// --benchmark_enable_random_interleaving to take them alternately). "cardPaints" counts the lane
// cards painted per shot.
// Beside it, in the same run, the bare reference: the same shot on the lane manager alone.
// Closing notes (Test build, -O0, shared machine under other builds): 29.8 ms a shot before the
// field list and the top ghosts kept their rows and the texts and styles were set only on change,
// 6.9 ms after (the lane cards in view, all repainted on every redraw, are most of what is left);
// the bare shot 0.04 ms. Release build, 5 repetitions each taken alternately in one run, load
// average 48 to 38 on 15 shared cores: every card in view repainted at each shot 8.21 ms a shot
// (median 8.21, 14 card paints a shot); only the changed card 5.65 ms (median 6.26, 0.18 card paints
// a shot, the shot's lane being in view about one time in five); the bare shot 0.016 ms.
#include "bench/silent_bench_main.h"
#include "modes/range_simulation/academy_lane_bridge.h"
#include "modes/range_simulation/sim_tick_source.h"
#include "modes/range_simulation/ui/championship_sim_live_screen.h"
#include "modes/range_simulation/ui/sim_lane_grid.h"
#include "range/controller/lane_manager.h"
#include "range/dashboard/ui/lane_card.h"

#include <QApplication>
#include <QEvent>

#include <memory>

using namespace tarvex;
using namespace tarvex::simulation;

namespace
{

constexpr int kReal = 8;
constexpr int kGhosts = 43;
constexpr int kShots = 60;

SimulationLineup lineupOf51()
{
    SimulationLineup lineup;
    lineup.event.id = QStringLiteral("bench");
    lineup.event.discipline = QStringLiteral("AR");
    lineup.event.gender = QStringLiteral("W");
    lineup.event.shotsTotal = kShots;
    lineup.event.decimalScoring = true;
    for (int rank = 1; rank <= kGhosts; ++rank) {
        HistoricalCompetitor competitor;
        competitor.rank = rank;
        competitor.name = QStringLiteral("Ghost %1").arg(rank);
        competitor.nation = QStringLiteral("GHO");
        for (int n = 1; n <= kShots; ++n) {
            competitor.shots.append(CompetitorShot { n, 20000 + (n - 1) * 70000 + rank * 100, 10.2, false,
                ((n * 7 + rank) % 13) * 0.31 - 1.9, ((n * 5 + rank) % 11) * 0.27 - 1.4, std::nullopt });
        }
        lineup.field.append(competitor);
    }
    for (int lane = 1; lane <= kReal; ++lane) {
        RealLaneAssignment seat;
        seat.lane = lane;
        players::Player player;
        player.id = QStringLiteral("p%1").arg(lane);
        player.name = QStringLiteral("Shooter %1").arg(lane);
        seat.player = player;
        lineup.lanes.append(seat);
    }
    return lineup;
}

training::Shot shotNumber(qint64 n)
{
    training::Shot shot;
    shot.x = static_cast<double>(n % 17) * 0.4 - 3.0;
    shot.y = static_cast<double>(n % 13) * 0.5 - 3.0;
    shot.score = 9 + static_cast<int>(n % 2);
    shot.decimalScore = 9.5 + static_cast<double>(n % 10) / 10.0;
    shot.timestamp = QDateTime::fromMSecsSinceEpoch(1765000000000 + n);
    return shot;
}

// Counts the paints of the lane cards it watches.
class PaintCount : public QObject
{
public:
    qint64 paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return QObject::eventFilter(watched, event);
    }
};

void BM_GhostShotOnLiveScreen(benchmark::State& state)
{
    const bool asBuilt = state.range(0) == 1;
    SimulationServices services;
    services.ticks = std::make_shared<ManualSimTickSource>();
    const SimulationLineup lineup = lineupOf51();
    auto screen = std::make_unique<ChampionshipSimLiveScreen>(lineup, services);
    screen->resize(1600, 1000);
    screen->show();
    QApplication::processEvents();
    range::LaneManager& lanes = screen->lanes();
    const int firstGhost = AcademyLaneBridge::firstGhostLane(lineup);
    auto* grid = screen->findChild<SimLaneGrid*>();
    PaintCount count;
    for (range::LaneCard* card : grid->findChildren<range::LaneCard*>()) {
        card->installEventFilter(&count);
    }
    qint64 n = 0;
    const int before = screen->redrawCount();
    for (auto _ : state) {
        lanes.addShot(firstGhost + static_cast<int>(n % kGhosts), shotNumber(n), false);
        if (!asBuilt) {
            for (int lane : grid->shownLanes()) {
                range::LaneCard* card = grid->card(lane);
                card->setInputs(card->inputs(), true);
            }
        }
        QApplication::processEvents();
        ++n;
    }
    state.counters["redraws"] = static_cast<double>(screen->redrawCount() - before);
    state.counters["cardPaints"] = benchmark::Counter(static_cast<double>(count.paints), benchmark::Counter::kAvgIterations);
    screen.reset();
}

void BM_GhostShotBare(benchmark::State& state)
{
    range::LaneManager lanes;
    for (int lane = 1; lane <= kReal + kGhosts; ++lane) {
        lanes.addOrUpdateLane(lane, QStringLiteral("127.0.0.%1").arg(lane));
    }
    qint64 n = 0;
    for (auto _ : state) {
        lanes.addShot(kReal + 1 + static_cast<int>(n % kGhosts), shotNumber(n), false);
        ++n;
    }
}

} // namespace

BENCHMARK(BM_GhostShotOnLiveScreen)->ArgName("asBuilt")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GhostShotBare)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return tarvex::bench::runSilentBenchmarks<QApplication>(argc, argv);
}
