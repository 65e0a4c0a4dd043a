// The range dashboard with N lane cards on screen (offscreen window, every
// card visible) and every lane shooting: one shot is applied to its lane
// and the screen brought up to date (the card's inputs, face and repaint;
// the app bar's counters). Beside it, in the same run, the bare reference:
// the same shot on the lane registry with no screen at all.
// The screen is shown and painted whole before the timing: the first paint of
// every card (its backdrop and chrome pictures) is the cost of opening the
// screen, once, not of a shot. Every lane holds the same shots before the
// timing (one whole turn of the positions below), so each card's face has
// settled its zoom and the cards are alike at 8 and 256.
//
// BM_ShotOnScreen is the same work per shot at every size: the shot, then the
// event loop run (sleeping between events, as the application's does) until
// that lane's card has painted it, and the process's CPU time of all that is
// the shot's cost. A range does this for every shot: a lane shoots at most a
// few shots a second, while cards repaint once a display frame (16 ms), so
// each shot gets a card paint of its own whatever the number of lanes. The
// cost per shot should not grow from 8 to 256 lanes.
//
// BM_ShotBurstOnScreen fires shots back to back, as fast as the screen takes
// them, with one turn of the event loop after each; it is not the same work
// at each size and is not the figure to compare across sizes. Cards repaint
// at most once a frame, so a frame's burst of some 50 to 100 shots lands on
// every card of an 8-lane range about ten times (one paint for ten shots)
// and on 50 to 100 different cards of a 256-lane range (a paint for every
// shot): its cost per shot grows with the lane count only by the paints that
// coalescing saves on a small range. cards_painted_per_shot says how many card
// paints a shot cost on average there, s_per_card_paint the whole per-shot time
// over the paints.
//
// Closing note (Release, clang, cores 7-8 of a shared 15-core machine at load 45; medians of 3
// interleaved repetitions, before and after one after the other in the same run; us of CPU a shot):
//   lanes   ShotOnScreen before  after    ShotBurstOnScreen before  after (paints a shot)   bare
//       8                  1440   1235                       128   36.5 (0.059 / 0.017)   15-19
//      64                  1099    833                       204   63.0 (0.30  / 0.080)   12-13
//     256                  1166    905                       416    144 (0.99  / 0.31)    12-14
// Growth 8 to 256 of the same work per shot: 0.81 before, 0.73 after (an 8-lane range lays its
// cards out in four columns, so each card, and its paint, is larger). Before, every shot laid out
// the app bar again (every control measured, the title elided, every nested layout activated)
// though no counter's text had changed: a fifth of the samples of a burst on 8 lanes. Where a
// shot's time goes now (perf, 256 lanes): the card's paint 48 % (its face 35 %), the six widgets
// under the card painting its rectangle's background 12 %, the painters begun for them 10 %, the
// shot on the registry 6 %. No shot reads, lays out or repaints any other card.
#include "bench/silent_bench_main.h"
#include "range/controller/lane_manager.h"
#include "range/dashboard/ui/face_backdrop_cache.h"
#include "range/dashboard/ui/lane_card.h"
#include "range/dashboard/ui/range_dashboard_screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QWindow>

#include <ctime>
#include <memory>

using namespace tarvex;
using namespace tarvex::range;

namespace
{

training::Shot shotNumber(qint64 n);

// Shot positions repeat after 17 x 13 shots: by then a face's zoom has met its farthest shot.
constexpr qint64 kSettlingShots = 17 * 13;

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
    for (qint64 n = 0; n < kSettlingShots * count; ++n) {
        lanes.addShot(static_cast<int>(n % count) + 1, shotNumber(n), false);
    }
}

// Counts the paints of the cards it watches, and notes when the awaited card paints the awaited shot.
class PaintCounter : public QObject
{
public:
    qint64 paints = 0;
    LaneCard* awaited = nullptr;
    int awaitedShots = 0;
    bool awaitedPainted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            if (watched == awaited && awaited->shownShots() >= awaitedShots) {
                awaitedPainted = true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

double processCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Shown, exposed and painted whole, with nothing left queued.
void paintWhole(QWidget& screen)
{
    screen.show();
    QElapsedTimer clock;
    clock.start();
    while (
        (screen.windowHandle() == nullptr || !screen.windowHandle()->isExposed()) && clock.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    screen.repaint();
    clock.restart();
    while (clock.elapsed() < 100) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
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

struct ScreenRig {
    explicit ScreenRig(int count)
        : lanes(std::make_shared<LaneManager>())
    {
        fillRange(*lanes, count);
        DashboardServices services;
        services.lanes = lanes;
        screen = std::make_unique<RangeDashboardScreen>(services, RangeDashboardScreen::Options {});
        // Tall enough that every card is on screen at 1920 wide.
        const int rows = (count + 7) / 8;
        screen->resize(1920, 120 + rows * 218 + 200);
        paintWhole(*screen);
        for (LaneCard* card : screen->findChildren<LaneCard*>()) {
            card->installEventFilter(&counter);
            cards.insert(card->lane(), card);
        }
    }

    // The screen goes first, before the counter that watches its cards.
    std::shared_ptr<LaneManager> lanes;
    PaintCounter counter;
    QHash<int, LaneCard*> cards;
    std::unique_ptr<RangeDashboardScreen> screen;
};

void BM_ShotOnScreen(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    ScreenRig rig(count);
    qint64 n = kSettlingShots * count;
    const qint64 first = n;
    bool allPainted = true;
    for (auto _ : state) {
        const int lane = static_cast<int>(n % count) + 1;
        const double cpuBefore = processCpuSeconds();
        rig.lanes->addShot(lane, shotNumber(n), false);
        rig.counter.awaited = rig.cards.value(lane);
        rig.counter.awaitedShots = rig.counter.awaited != nullptr ? rig.counter.awaited->shownShots() : 0;
        rig.counter.awaitedPainted = false;
        QElapsedTimer waited;
        waited.start();
        // Asleep in the loop between events, as the application is, until the frame paints the card.
        while (!rig.counter.awaitedPainted && waited.elapsed() < 1000) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        allPainted = allPainted && rig.counter.awaitedPainted;
        state.SetIterationTime(processCpuSeconds() - cpuBefore);
        ++n;
    }
    state.counters["cards_painted_per_shot"]
        = static_cast<double>(rig.counter.paints) / static_cast<double>(std::max<qint64>(1, n - first));
    state.counters["every_shot_painted"] = allPainted ? 1 : 0;
}

void BM_ShotBurstOnScreen(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    ScreenRig rig(count);
    qint64 n = kSettlingShots * count;
    const qint64 first = n;
    for (auto _ : state) {
        const int lane = static_cast<int>(n % count) + 1;
        rig.lanes->addShot(lane, shotNumber(n), false);
        QApplication::processEvents();
        ++n;
    }
    state.counters["fps"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["cards_painted_per_shot"]
        = static_cast<double>(rig.counter.paints) / static_cast<double>(std::max<qint64>(1, n - first));
    // Shown in seconds: 300u is 300 us a card paint.
    state.counters["s_per_card_paint"]
        = benchmark::Counter(static_cast<double>(std::max<qint64>(1, rig.counter.paints)),
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ShotBareRegistry(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    LaneManager lanes;
    fillRange(lanes, count);
    qint64 n = kSettlingShots * count;
    for (auto _ : state) {
        lanes.addShot(static_cast<int>(n % count) + 1, shotNumber(n), false);
        ++n;
    }
}

// One card painted after each shot of its lane, the shots of the range above: its face's zoom steps
// as a series spreads and falls back when the next starts. Arg 1 gives the card the grid's shared
// backdrop cache, arg 0 leaves it drawing its own; the paint (render into a picture) is timed alone,
// with no frame coalescing, so it is the cost a card paint adds to a shot wherever it lands.
void BM_CardPaintAfterShot(benchmark::State& state)
{
    const bool shared = state.range(0) != 0;
    LaneManager lanes;
    fillRange(lanes, 1);
    std::vector<LaneState> states;
    for (qint64 n = kSettlingShots; n < 3 * kSettlingShots; ++n) {
        lanes.addShot(1, shotNumber(n), false);
        states.push_back(*lanes.lanePointer(1));
    }
    LaneCard card(LaneCardActions {});
    card.resize(236, 214);
    if (shared) {
        card.setBackdropCache(std::make_shared<FaceBackdropCache>());
    }
    QImage picture(card.size(), QImage::Format_ARGB32_Premultiplied);
    std::size_t at = 0;
    qint64 drawn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LaneCardInputs inputs;
        inputs.laneState = states[at];
        at = (at + 1) % states.size();
        card.setInputs(inputs, false);
        state.ResumeTiming();
        card.render(&picture);
        ++drawn;
    }
    benchmark::DoNotOptimize(picture.constBits());
    state.counters["paints"] = static_cast<double>(drawn);
}

} // namespace

BENCHMARK(BM_CardPaintAfterShot)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// The process's CPU time of each shot and its paint; a fixed count, as every shot waits for a frame.
BENCHMARK(BM_ShotOnScreen)
    ->Arg(8)
    ->Arg(64)
    ->Arg(256)
    ->Iterations(400)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShotBurstOnScreen)->Arg(8)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ShotBareRegistry)->Arg(8)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return tarvex::bench::runSilentBenchmarks<QApplication>(argc, argv);
}
