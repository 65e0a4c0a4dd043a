// The finals fan-out over real loopback sockets: one publish of a Series 1 state (board to every finals
// TV, places and standings to the finalists' lane displays) with 8 finalists, 8 TVs and a lane display
// on each of 80 lanes, and again with 16 TVs and 160 lanes; one finals shot from the lane's intake to
// its published state. Beside them, in the same run, the bare reference: the same number of frames of
// the same size written straight to the same sockets.
#include "bench/silent_bench_main.h"
#include "competition/competition_records.h"
#include "competition/finals/finals_repository.h"
#include "competition/finals/finals_session_service.h"
#include "competition/finals/finals_tv_board.h"
#include "competition/finals/finals_tv_fanout.h"
#include "players/player.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/display_link/controller_display_link.h"
#include "range/display_link/lane_display_registry.h"
#include "range/display_link/tv_sessions.h"
#include "range/registry/range_registry.h"
#include "shell/service_locator.h"
#include "composition/service_registry.h"
#include "storage/database_helper.h"
#include "tests/support/event_loop.h"
#include "tests/support/lane_tablet_client.h"
#include "tests/support/test_home.h"
#include "tests/support/test_registry.h"
#include "training/shot.h"
#include "tv/tv_ws_client.h"

#include "app/competition/finals/tests/manual_finals_clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWebSocket>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

using namespace tarvex;

namespace
{

struct FanoutFigures {
    std::map<int, double> publishNs;
    std::map<int, double> bareNs;
    double shotNs = 0;
};

FanoutFigures& fanoutFigures()
{
    static FanoutFigures f;
    return f;
}

// The registry's controller with its display link on loopback, a final of eight in Series 1, the finals
// TVs and one lane display on every lane of the range.
struct FanoutBench {
    FanoutBench(int tvs, int lanes)
    {
        QCoro::waitFor(composition::runServiceLocator(tarvex::test::registry()));
        auto& locator = tarvex::test::registry();
        locator.registerInstance<finals::FinalsClock>(clock);
        range::WsServerSettings links;
        links.port = 0;
        links.discoveryPort = 0;
        // One display on every lane of the largest range.
        links.maxLaneDisplays = std::max(links.maxLaneDisplays, lanes);
        // Every TV of the bench connects from 127.0.0.1, where a range has one address a screen: past
        // the per-address bound the 16-TV hall never connected and its figures were missing.
        links.maxTvsPerAddress = std::max(links.maxTvsPerAddress, tvs);
        range::setDisplayLinkSettings(links);
        range::registerRangeServices(locator);
        controller = range::startControllerService(locator);
        link = range::runningDisplayLink();
        test::waitUntil([this] { return link->isWired(); });
        finals::Final final = finals::newFinal(QString(), QStringLiteral("airRifle10m"));
        QList<finals::FinalsEntry> entries;
        for (int lane = 1; lane <= 8; ++lane) {
            finals::FinalsEntry entry = finals::newFinalsEntry(
                final.id, QStringLiteral("Finalist %1").arg(lane), finals::QualSource::issfElectronic);
            entry.lane = lane;
            entry.startRank = lane;
            entries.append(entry);
            players::Player shooter;
            shooter.name = entry.name;
            controller->lanes().registerVirtualLane(
                lane, training::EventType::airRifle10m, range::SessionType::finals, shooter, true);
        }
        QCoro::waitFor(
            locator.lookup<finals::FinalsRepository>()->saveNewFinalWithEntries(final, entries, {}));
        session = locator.lookup<finals::FinalsSessionService>();
        fanout = locator.lookup<finals::FinalsTvFanout>();
        const quint16 port = link->server().port();
        for (int i = 0; i < tvs; ++i) {
            tv::TvWsClientSettings settings;
            settings.port = port;
            auto client = std::make_unique<tv::TvWsClient>(
                QStringLiteral("tv-%1").arg(i), QStringLiteral("TV %1").arg(i), 0, settings);
            client->setRole(display_protocol::TvDisplayRole::finals);
            client->tvWsConnectTo(QStringLiteral("127.0.0.1"));
            tvClients.push_back(std::move(client));
        }
        for (int lane = 1; lane <= lanes; ++lane) {
            auto tablet
                = std::make_unique<test::LaneTabletClient>(lane, QStringLiteral("tablet-%1").arg(lane));
            tablet->open(port);
            tablet->hello();
            tablets.push_back(std::move(tablet));
        }
        ready = test::waitUntil(
            [this, tvs, lanes] {
                int confirmed = 0;
                for (const auto& client : tvClients) {
                    confirmed += client->confirmed() ? 1 : 0;
                }
                return confirmed == tvs && link->registry()->count() == lanes;
            },
            20000);
        ready = ready && QCoro::waitFor(session->startFinal(final.id)).isEmpty();
        session->sendFinalsCommand(finals::FinalsCommand::start);
        session->sendFinalsCommand(finals::FinalsCommand::timeExpired);
        session->sendFinalsCommand(finals::FinalsCommand::beginShooting);
        drain();
    }

    ~FanoutBench()
    {
        tvClients.clear();
        tablets.clear();
        session->closeFinal();
        session.reset();
        fanout.reset();
        controller->dispose();
        controller.reset();
        // The registry holds the database helper, so its reset closes the helper too.
        tarvex::test::registry().reset();
    }

    // Lets the sockets carry what was written.
    void drain()
    {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }

    void fire(int lane, double score)
    {
        ++shots;
        training::Shot shot;
        shot.decimalScore = score;
        shot.score = static_cast<int>(score);
        shot.x = 0.5 * lane + 0.001 * shots;
        shot.y = -0.5;
        controller->lanes().addShot(lane, shot, false);
    }

    std::shared_ptr<finals::test::ManualFinalsClock> clock
        = std::make_shared<finals::test::ManualFinalsClock>();
    test::TestHome home;
    std::shared_ptr<range::ControllerService> controller;
    range::ControllerDisplayLink* link = nullptr;
    std::shared_ptr<finals::FinalsSessionService> session;
    std::shared_ptr<finals::FinalsTvFanout> fanout;
    std::vector<std::unique_ptr<tv::TvWsClient>> tvClients;
    std::vector<std::unique_ptr<test::LaneTabletClient>> tablets;
    bool ready = false;
    int shots = 0;
};

bool connected(benchmark::State& state, const FanoutBench& rig)
{
    if (!rig.ready) {
        state.SkipWithError("the TVs and lane displays did not all connect");
    }
    return rig.ready;
}

void BM_FinalsPublish(benchmark::State& state)
{
    const int tvs = static_cast<int>(state.range(0));
    const int lanes = static_cast<int>(state.range(1));
    FanoutBench rig(tvs, lanes);
    if (!connected(state, rig)) {
        return;
    }
    // Two shots each, so places and standings carry gaps.
    for (int round = 0; round < 2; ++round) {
        for (int lane = 1; lane <= 8; ++lane) {
            rig.fire(lane, 9.5 + lane / 10.0 + round / 10.0);
        }
    }
    rig.drain();
    finals::FinalsEngineState published = rig.session->engine()->state();
    qint64 runs = 0;
    qint64 ns = 0;
    int flip = 0;
    for (auto _ : state) {
        // Alternate two totals on lane 1 so positions and standings change every publish.
        state.PauseTiming();
        published.entries[0].cumulative = (++flip % 2 == 0) ? 30.0 : 10.0;
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        rig.fanout->onStateForTv(published);
        ns += clock.nsecsElapsed();
        ++runs;
        state.PauseTiming();
        rig.drain();
        state.ResumeTiming();
    }
    fanoutFigures().publishNs[lanes] = double(ns) / double(std::max<qint64>(runs, 1));
    state.counters["tvs"] = tvs;
    state.counters["lanes"] = lanes;
}
BENCHMARK(BM_FinalsPublish)
    ->Args({ 8, 80 })
    ->Args({ 16, 160 })
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

// Bare reference: the frames of one publish (a board per TV; a position, a standings table and the two
// relay messages' worth of frames per finalist lane) written straight to the same sockets.
void BM_BareFrames(benchmark::State& state)
{
    const int tvs = static_cast<int>(state.range(0));
    const int lanes = static_cast<int>(state.range(1));
    FanoutBench rig(tvs, lanes);
    if (!connected(state, rig)) {
        return;
    }
    rig.fanout->onStateForTv(rig.session->engine()->state());
    const std::optional<Json>& last = rig.link->server().tvSessions().lastFinalsMessage();
    const QString board = QString::fromStdString(last ? last->dump() : std::string("{}"));
    const QString position = QStringLiteral(
        R"({"type":"lane_position","lane":3,"rank":3,"totalShooters":8,"gapNext":0.4,"gapLeader":1.2})");
    const QString table = QString::fromStdString(Json { { "type", "lane_finals_standings" }, { "lane", 3 },
        { "entries", finals::laneFinalsStandings(rig.session->engine()->state())["entries"] } }
                                                     .dump());
    std::vector<QWebSocket*> tvSockets;
    for (const auto& tv : rig.link->server().tvClients()) {
        tvSockets.push_back(tv->socket);
    }
    std::vector<QWebSocket*> laneSockets;
    for (int lane = 1; lane <= 8; ++lane) {
        for (const auto& client : rig.link->registry()->clientsForLane(lane)) {
            laneSockets.push_back(client->socket);
        }
    }
    rig.drain();
    qint64 runs = 0;
    qint64 ns = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        for (QWebSocket* socket : tvSockets) {
            socket->sendTextMessage(board);
        }
        for (QWebSocket* socket : laneSockets) {
            socket->sendTextMessage(position);
            socket->sendTextMessage(table);
        }
        ns += clock.nsecsElapsed();
        ++runs;
        state.PauseTiming();
        rig.drain();
        state.ResumeTiming();
    }
    fanoutFigures().bareNs[lanes] = double(ns) / double(std::max<qint64>(runs, 1));
}
BENCHMARK(BM_BareFrames)->Args({ 8, 80 })->Args({ 16, 160 })->Iterations(200)->Unit(benchmark::kMicrosecond);

// One finals shot from the lane's intake to its published state, over the 80 shots of both series.
void BM_FinalsShotToHall(benchmark::State& state)
{
    FanoutBench rig(8, 80);
    if (!connected(state, rig)) {
        return;
    }
    qint64 ns = 0;
    qint64 fired = 0;
    for (auto _ : state) {
        state.PauseTiming();
        while (rig.session->engine()->state().armedLanes.isEmpty()) {
            if (rig.session->awaitingConfirm()) {
                rig.session->confirmWindow();
            } else {
                rig.session->sendFinalsCommand(finals::FinalsCommand::nextStage);
            }
            rig.drain();
        }
        const finals::FinalsEngineState& now = rig.session->engine()->state();
        int lane = 0;
        qsizetype fewest = 0;
        for (int armed : now.armedLanes) {
            const qsizetype count = now.entryOnLane(armed)->shots.size();
            if (lane == 0 || count < fewest) {
                lane = armed;
                fewest = count;
            }
        }
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        rig.fire(lane, 10.1);
        // The published state goes out on the next turn of the loop.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        ns += clock.nsecsElapsed();
        ++fired;
        state.PauseTiming();
        rig.drain();
        state.ResumeTiming();
    }
    fanoutFigures().shotNs = double(ns) / double(std::max<qint64>(fired, 1));
}
BENCHMARK(BM_FinalsShotToHall)->Iterations(80)->Unit(benchmark::kMicrosecond);

void fanoutClosingNote()
{
    const FanoutFigures& f = fanoutFigures();
    for (const auto& [lanes, ns] : f.publishNs) {
        const double bare = f.bareNs.count(lanes) ? f.bareNs.at(lanes) : 0.0;
        std::printf(
            "Finals publish, %d TVs, %d lanes: %.1f us; bare frames to the same sockets %.1f us (%.2fx)\n",
            lanes / 10, lanes, ns / 1000.0, bare / 1000.0, bare > 0 ? ns / bare : 0.0);
    }
    std::printf("Finals shot, lane intake to the hall (8 TVs, 80 lanes): %.1f us\n", f.shotNs / 1000.0);
}

} // namespace

int main(int argc, char** argv)
{
    tarvex::bench::startAsTheHost();
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(bench::dropMessage);
    qputenv("TARVEX_NETWORK", "loopback");
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    fanoutClosingNote();
    return 0;
}
