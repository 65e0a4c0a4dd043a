// The range dashboard with N lane cards on screen (offscreen window, every
// card visible) and every lane shooting: one shot is applied to its lane
// and the screen brought up to date (the card's inputs, face and repaint;
// the app bar's counters). Beside it, in the same run, the bare reference:
// the same shot on the lane registry with no screen at all. The cost per
// shot should not grow from 8 to 256 lanes; fps is shots (frames) per second.
#include "bench/silent_bench_main.h"
#include "range/controller/lane_manager.h"
#include "range/dashboard/ui/range_dashboard_screen.h"

#include <QApplication>

#include <memory>

using namespace tarvex;
using namespace tarvex::range;

namespace
{

void fillRange(LaneManager& lanes, int count)
{
    for (int lane = 1; lane <= count; ++lane) {
        lanes.addOrUpdateLane(lane, QStringLiteral("127.0.%1.%2").arg(lane / 250).arg(lane % 250 + 1));
        players::Player shooter;
        shooter.id = QStringLiteral("p%1").arg(lane);
        shooter.name = QStringLiteral("Shooter %1").arg(lane);
        lanes.configureLane(
            lane, shooter, training::EventType::airRifle10m, SessionType::unlimited, RuleSet::issf, false);
        lanes.startLaneSession(lane, training::MatchPhase::match);
    }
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

void BM_ShotOnScreen(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    auto lanes = std::make_shared<LaneManager>();
    fillRange(*lanes, count);
    DashboardServices services;
    services.lanes = lanes;
    auto screen = std::make_unique<RangeDashboardScreen>(services, RangeDashboardScreen::Options {});
    // Tall enough that every card is on screen at 1920 wide.
    const int rows = (count + 7) / 8;
    screen->resize(1920, 120 + rows * 218 + 200);
    screen->show();
    QApplication::processEvents();
    qint64 n = 0;
    for (auto _ : state) {
        const int lane = static_cast<int>(n % count) + 1;
        lanes->addShot(lane, shotNumber(n), false);
        QApplication::processEvents();
        ++n;
    }
    state.counters["fps"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    screen.reset();
}

void BM_ShotBareRegistry(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    LaneManager lanes;
    fillRange(lanes, count);
    qint64 n = 0;
    for (auto _ : state) {
        lanes.addShot(static_cast<int>(n % count) + 1, shotNumber(n), false);
        ++n;
    }
}

} // namespace

BENCHMARK(BM_ShotOnScreen)->Arg(8)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ShotBareRegistry)->Arg(8)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return tarvex::bench::runSilentBenchmarks<QApplication>(argc, argv);
}
