// The range controller's dashboard as the application builds it (the registry's controller service,
// its database and display link on loopback port 0, the dashboard screen the controller role opens,
// offscreen and tall enough that every card is on screen), with N lanes in a practice session each
// firing at a steady rate. Every shot goes through the controller's own shot road (the target link's
// batch, the gates, the lane, the commit, the hand-offs) as a target's report would; no target
// socket is opened. Measured per run: the process's CPU time per shot (from its own clock, pacing
// included, the event loop sleeping between shots as the application's does), the time from the shot's intake to the first paint of its lane card that shows it, and
// whether its commit came first. Beside it in the same run: the same road with no screen open, and
// the bare reference, LaneManager::addShot of the same shots. Rate 0 is the idle range.
//
// Closing note (Release, clang, a shared 15-core machine at load 7 to 20, so figures move by some
// 20 % between runs; CPU per shot, % of one core, card p50/p99 in ms; two runs back to back):
//   lanes x shots/s   before: us/shot  %core  card p50/p99    after: us/shot  %core  card p50/p99
//     8 x 1                   6140     4.9    17.7/31.2               5010     4.0    17.8/27.0
//     8 x 4                   4450    14.1    17.6/28.3               3290    10.4    17.3/28.0
//    64 x 1                   3390    21.5    16.5/23.2               2380    15.1    16.6/26.2
//    64 x 4                   2120    53.2    19.6/41.4               1650    41.4    15.1/24.5
//   256 x 1                   2100    52.8    18.4/37.2               1710    43.0    15.6/39.1
//   256 x 4                   1010    95.5   181.6/359.6               950    92.7   106.5/265.9
// On a quieter pass the after figures were 256 x 1: 1410 us, 35 %, 12.6/19.5 ms and 256 x 4:
// 1020 us, 98 %, 21.7/55.1 ms (before, same pass: 1830 us, 52 %, 18.1/29.7 and 166/342). Bare
// addShot 15-20 us a shot (ratio about 85 at 256 x 1). Every card painted once per shot and every
// shot committed before its card. The road without a screen alone costs 640-840 us a shot (16 % of a
// core at 256 x 1, 81 % at 256 x 4), most of it the event loop's wake-ups and the one short commit
// of each shot; the idle range costs under 0.12 % of a core at any size. Where the dashboard's time
// went (perf): 57 % of the measured samples were the lane cards' target rings drawn again on every
// shot; a card now keeps its rings as a picture and draws only the shots over it. What is left of a
// card's paint is its text and shot labels (about 0.9 ms a card).
//
// Second pass (same kind of machine, load 5 to 36). The pacing timer was started for the time to the
// next shot cut down to whole milliseconds, so in the last millisecond before each shot it fired
// again at once: some 90 event-loop passes a shot at 256 x 1, a polling wait timed as the
// controller's work. It now waits until the shot is due; both columns below use that pacing, each
// row's before and after run one after the other (us of CPU a shot, % of one core, card p50/p99 ms;
// the road without a screen in the last column):
//   lanes x shots/s   before: us/shot  %core  card p50/p99    after: us/shot  %core  card p50/p99   no screen
//     8 x 1                   2590     2.1    16.7/17.2               1510     1.2    16.7/17.4     465 / 490
//     8 x 4                   2010     6.4    16.8/18.3               1280     4.1    16.7/20.1     476 / 473
//    64 x 1                   1430     9.1    16.4/20.0                940     5.9    16.4/20.1     488 / 463
//    64 x 4                    856    21.5    11.2/18.2                522    13.1     9.8/17.6     229 / 227
//   256 x 1                    832    20.9    11.0/18.3                450    11.3    10.1/17.5     234 / 157
//   256 x 4                    469    47.1    12.0/24.3                304    30.5    11.0/18.8     145 / 147
// Bare addShot 7.5-10 us a shot (ratio 60 at 256 x 1, 94 before). With the old pacing the same
// before build measured 1390-1530 us and 35-38 % at 256 x 1 and 103 % at 256 x 4. Every card painted
// once per shot, every shot committed before its card; the idle range 0.08-0.12 % of a core. Where
// the time went at 256 x 1 (perf, before): the cards' paint 38 % of the samples (the face's rings
// drawn again at zoom 4 though most lay far outside the face, the backdrop drawn through the
// rounded clip, the frame, header and name texts of every card again), Qt's thread pool woken for
// the large fills of those paints 9 %, the commit 13 %, the intake 8 %. Now a card keeps the parts a
// shot leaves alone and the face's settled shots as pictures, a face leaves out what lies outside
// its raster, and the transaction's begin and commit are compiled once. After (perf, 256 x 1): the
// cards' paint 36 % (the newest shots and their labels 10 %, a backdrop drawn again when the zoom
// changes 7 %, the clip of the newest shots 4 %), the commit 21 %, the intake 14 %, Qt's widget
// paint around the cards 13 %.
#include "bench/silent_bench_main.h"
#include "players/player.h"
#include "players/player_repository.h"
#include "range/controller/controller_service.h"
#include "range/controller/controller_shot_intake.h"
#include "range/controller/lane_manager.h"
#include "range/dashboard/ui/lane_card.h"
#include "range/dashboard/ui/range_dashboard_screen.h"
#include "range/display_link/ws_server.h"
#include "range/registry/range_registry.h"
#include "shell/service_locator.h"
#include "composition/service_registry.h"
#include "storage/database_helper.h"
#include "target/range_shot_parser.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"
#include "tests/support/test_registry.h"
#include "training/session_repository.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <QCoroTask>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <deque>
#include <map>
#include <memory>
#include <vector>

using namespace tarvex;
using namespace tarvex::range;

namespace
{

double processCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

Json targetShot(int lane, qint64 n)
{
    return Json { { "x", static_cast<double>((n * 7 + lane) % 13) * 0.31 - 1.9 },
        { "y", static_cast<double>((n * 5 + lane) % 11) * 0.27 - 1.4 }, { "ts", 1765000000000 + n } };
}

// The registry's controller service in a temporary home, with N lanes in an unlimited practice
// session, each with its own stored training session.
struct ControllerRig {
    explicit ControllerRig(int lanes)
    {
        QCoro::waitFor(composition::runServiceLocator(tarvex::test::registry()));
        auto& locator = tarvex::test::registry();
        WsServerSettings links;
        links.port = 0;
        links.discoveryPort = 0;
        setDisplayLinkSettings(links);
        registerRangeServices(locator);
        controller = startControllerService(locator);
        auto players = locator.lookup<players::PlayerRepository>();
        auto sessions = locator.lookup<training::SessionRepository>();
        for (int lane = 1; lane <= lanes; ++lane) {
            players::Player shooter;
            shooter.name = QStringLiteral("Shooter %1").arg(lane);
            shooter.pin = QStringLiteral("1234");
            shooter.eventType = training::EventType::airRifle10m;
            if (auto stored = QCoro::waitFor(players->createPlayer(shooter))) {
                shooter = *stored;
            }
            LaneManager& manager = controller->lanes();
            manager.addOrUpdateLane(lane, QStringLiteral("127.0.%1.%2").arg(lane / 250).arg(lane % 250 + 1));
            manager.configureLane(
                lane, shooter, training::EventType::airRifle10m, SessionType::unlimited, RuleSet::issf, false);
            storedSessions += QCoro::waitFor(sessions->startLaneSession(training::EventType::airRifle10m, lane,
                                  training::MatchMode::practice, shooter.id))
                ? 1
                : 0;
            manager.startLaneSession(lane, training::MatchPhase::match);
        }
    }

    ~ControllerRig()
    {
        controller->dispose();
        controller.reset();
        // The registry holds the database helper, so its reset closes the helper too.
        tarvex::test::registry().reset();
    }

    test::TestHome home;
    std::shared_ptr<ControllerService> controller;
    int storedSessions = 0;
};

// Notes the first paint of each lane card that shows a shot handed in.
class CardPaintWatch : public QObject
{
public:
    explicit CardPaintWatch(const QElapsedTimer& clock)
        : m_clock(clock)
    {
    }

    // The lane's card must show `shown` shots for this intake to count as painted.
    void expect(int lane, int shown) { m_pending[lane].push_back({ shown, m_clock.nsecsElapsed() }); }
    void committed(int lane) { m_committedAt[lane].push_back(m_clock.nsecsElapsed()); }
    const std::vector<double>& paintedMs() const { return m_paintedMs; }
    int committedFirst() const { return m_committedFirst; }
    // Every paint of a lane card, also of cards no shot changed.
    qint64 paints() const { return m_paints; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint) {
            return false;
        }
        auto* card = qobject_cast<LaneCard*>(watched);
        if (card == nullptr) {
            return false;
        }
        ++m_paints;
        auto pending = m_pending.find(card->lane());
        if (pending == m_pending.end()) {
            return false;
        }
        const qint64 now = m_clock.nsecsElapsed();
        std::deque<Expected>& queue = pending->second;
        std::vector<qint64>& commits = m_committedAt[card->lane()];
        while (!queue.empty() && queue.front().shown <= card->shownShots()) {
            m_paintedMs.push_back(static_cast<double>(now - queue.front().at) / 1e6);
            if (!commits.empty()) {
                commits.erase(commits.begin());
                ++m_committedFirst;
            }
            queue.pop_front();
        }
        return false;
    }

private:
    struct Expected {
        int shown = 0;
        qint64 at = 0;
    };
    const QElapsedTimer& m_clock;
    std::map<int, std::deque<Expected>> m_pending;
    std::map<int, std::vector<qint64>> m_committedAt;
    std::vector<double> m_paintedMs;
    int m_committedFirst = 0;
    qint64 m_paints = 0;
};

// Shots at `rate` per lane per second, lane after lane, for `seconds`: each one at its due time
// through the target link's batch and the controller's intake, the event loop running between.
qint64 fireAtRate(ControllerService& controller, int lanes, int rate, double seconds, CardPaintWatch* watch,
    const QElapsedTimer& clock)
{
    // Rate 0: the range idle for the whole time, only its per-second work running.
    const qint64 total = static_cast<qint64>(lanes * rate * seconds);
    const double gapNs = rate > 0 ? 1e9 / (lanes * rate) : 0.0;
    const qint64 startNs = clock.nsecsElapsed();
    ControllerShotIntake& intake = controller.shotIntake();
    qint64 fired = 0;
    QEventLoop loop;
    QTimer pace;
    pace.setSingleShot(true);
    pace.setTimerType(Qt::PreciseTimer);
    QObject::connect(&pace, &QTimer::timeout, &pace, [&] {
        const qint64 now = clock.nsecsElapsed() - startNs;
        while (fired < total && static_cast<double>(fired) * gapNs <= static_cast<double>(now)) {
            const int lane = static_cast<int>(fired % lanes) + 1;
            const LaneState* state = controller.lanes().lanePointer(lane);
            if (watch != nullptr && state != nullptr) {
                watch->expect(lane, static_cast<int>(state->matchShots.size() + state->sightingShots.size()) + 1);
            }
            intake.beginBatch();
            intake.handleTargetShot(lane, targetShot(lane, fired));
            intake.endBatch();
            ++fired;
        }
        if (fired < total) {
            const double dueNs = static_cast<double>(fired) * gapNs - static_cast<double>(now);
            // Rounded up: a wait cut down to whole milliseconds would end early and run again at once
            // until the shot is due, a polling wait timed as the controller's work.
            pace.start(std::max(0, static_cast<int>(std::ceil(dueNs / 1e6))));
        } else {
            // The last shots' commits and paints.
            QTimer::singleShot(100, &loop, &QEventLoop::quit);
        }
    });
    if (total == 0) {
        QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    } else {
        pace.start(0);
    }
    // The application's own kind of loop, which sleeps in its poll between events: a polling wait
    // would be timed as the controller's work.
    loop.exec();
    return fired;
}

void runRoad(benchmark::State& state, bool withDashboard)
{
    const int lanes = static_cast<int>(state.range(0));
    const int rate = static_cast<int>(state.range(1));
    const double seconds = rate == 0 ? 5.0 : lanes * rate >= 256 ? 5.0 : 10.0;
    for (auto _ : state) {
        ControllerRig rig(lanes);
        std::unique_ptr<QWidget> screen;
        if (withDashboard) {
            screen.reset(buildRangeDashboardScreen(tarvex::test::registry()));
            if (!screen) {
                state.SkipWithError("no dashboard");
                return;
            }
            const int rows = (lanes + 7) / 8;
            screen->resize(1920, 400 + rows * 230);
            screen->show();
        }
        // Settled: the screen laid out and painted, the first ticks run.
        test::spinFor(1500);
        QElapsedTimer clock;
        clock.start();
        CardPaintWatch watch(clock);
        qApp->installEventFilter(&watch);
        QObject::connect(&rig.controller->shotIntake(), &ControllerShotIntake::shotCommitted, &watch,
            [&watch](int lane, const training::Shot&, bool) { watch.committed(lane); });
        const double cpuBefore = processCpuSeconds();
        const qint64 fired = fireAtRate(*rig.controller, lanes, rate, seconds, withDashboard ? &watch : nullptr, clock);
        const double cpu = processCpuSeconds() - cpuBefore;
        const double wall = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        qApp->removeEventFilter(&watch);
        qint64 onLanes = 0;
        for (int lane = 1; lane <= lanes; ++lane) {
            const LaneState* laneState = rig.controller->lanes().lanePointer(lane);
            onLanes += laneState != nullptr ? laneState->matchShotCount : 0;
        }
        state.counters["shots"] = static_cast<double>(fired);
        state.counters["on_lanes"] = static_cast<double>(onLanes);
        state.counters["stored_sessions"] = rig.storedSessions;
        if (fired > 0) {
            state.counters["cpu_us_per_shot"] = cpu * 1e6 / static_cast<double>(fired);
        }
        state.counters["cpu_pct_core"] = 100.0 * cpu / wall;
        if (withDashboard) {
            state.counters["card_p50_ms"] = percentile(watch.paintedMs(), 0.5);
            state.counters["card_p99_ms"] = percentile(watch.paintedMs(), 0.99);
            state.counters["cards_painted"] = static_cast<double>(watch.paintedMs().size());
            state.counters["committed_before_card"] = watch.committedFirst();
            state.counters["card_paints_per_shot"]
                = static_cast<double>(watch.paints()) / static_cast<double>(std::max<qint64>(fired, 1));
        }
        screen.reset();
    }
}

void BM_DashboardShotRoad(benchmark::State& state) { runRoad(state, true); }
void BM_HeadlessShotRoad(benchmark::State& state) { runRoad(state, false); }

void BM_BareAddShot(benchmark::State& state)
{
    const int lanes = static_cast<int>(state.range(0));
    LaneManager manager;
    for (int lane = 1; lane <= lanes; ++lane) {
        manager.registerVirtualLane(
            lane, training::EventType::airRifle10m, SessionType::unlimited, players::Player {}, false);
    }
    qint64 n = 0;
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        const int lane = static_cast<int>(n % lanes) + 1;
        const LaneState* laneState = manager.lanePointer(lane);
        benchmark::DoNotOptimize(manager.addShot(lane,
            target::shotFromJsonWithEventType(targetShot(lane, n), training::EventType::airRifle10m,
                static_cast<int>(laneState->matchShotCount)),
            false));
        ++n;
    }
    state.counters["cpu_us_per_shot"] = (processCpuSeconds() - cpuBefore) * 1e6 / std::max<qint64>(n, 1);
}

void laneRates(benchmark::internal::Benchmark* bench)
{
    for (const int lanes : { 8, 64, 256 }) {
        for (const int rate : { 0, 1, 4 }) {
            bench->Args({ lanes, rate });
        }
    }
}

} // namespace

BENCHMARK(BM_DashboardShotRoad)->Apply(laneRates)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HeadlessShotRoad)->Apply(laneRates)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareAddShot)->Arg(8)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    qputenv("TARVEX_NETWORK", "loopback");
    return tarvex::bench::runSilentBenchmarks<QApplication>(argc, argv);
}
