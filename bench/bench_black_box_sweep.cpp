// The controller's Black Box sweep over real loopback sockets: N lane targets in
// Black Box mode hold a relay's shots and every lane is in sync, so one sweep is
// one COMP_CHECK round trip per lane, one after the other (the voided-shot count
// read from tarvex.db included). Beside it, in the same run, the bare reference:
// the same COMP_CHECK line written on a plain socket to each target and its
// answer read back, lane after lane. Each size's two run on the same range, with
// the same sockets open (the bare links too), and no other range alive.
#include "competition/competition_repository.h"
#include "range/controller/comp_session.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/ops/ops_log.h"
#include "bench/silent_bench_main.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "tests/support/fake_target.h"
#include "tests/support/test_home.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTcpSocket>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

using namespace tarvex;
using namespace tarvex::range;
namespace comp = tarvex::competition;

namespace
{

constexpr int kShotsPerLane = 10;

template <typename T> T finish(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

// One range of N Black Box lanes with a loaded relay, reused by every benchmark of that size.
class Range
{
public:
    explicit Range(int lanes)
        : m_lanes(lanes)
        , m_helper(storage::StorageSettings { m_home.filePath(QStringLiteral("tarvex.db")) })
        , m_repository(m_helper)
        , m_opsLog(nullptr)
    {
        storage::Database* db = finish(m_helper.database());
        ControllerTiming timing;
        timing.links.echoWindowMs = 30;
        timing.links.autoReconnectIntervalMs = 3600000;
        timing.links.livenessIntervalMs = 3600000;
        timing.syncIntervalMs = 3600000;
        ControllerParts parts;
        parts.lanes = &m_laneManager;
        parts.opsLog = &m_opsLog;
        parts.database = &m_helper;
        parts.competition = &m_repository;
        m_controller = std::make_unique<ControllerService>(parts, timing);
        CompSessionTiming compTiming;
        compTiming.periodicSyncMs = 3600000;
        m_session = std::make_unique<CompSession>(*m_controller, &m_repository, &m_helper, compTiming);

        comp::Competition competition
            = comp::newCompetition(QStringLiteral("Bench Cup"), QDateTime::currentDateTime());
        db->insert(QStringLiteral("competitions"), comp::competitionToMap(competition));
        const comp::CompEvent event = comp::newCompEvent(competition.id, training::EventType::airRifle10m,
            training::MatchMode::match60, comp::Gender::men, comp::ParticipantCategory::open,
            comp::RuleSet::issf);
        db->insert(QStringLiteral("comp_events"), comp::compEventToMap(event));
        const comp::RelayGroup group = comp::newRelayGroup(competition.id, QStringLiteral("airRifle10m"));
        db->insert(QStringLiteral("relay_groups"), comp::relayGroupToMap(group));
        const comp::Relay relay = comp::newRelay(group.id, 1);
        db->insert(QStringLiteral("relays"), comp::relayToMap(relay));

        QList<comp::Assignment> assignments;
        for (int lane = 1; lane <= lanes; ++lane) {
            auto target = std::make_unique<test::FakeTarget>();
            const QString host = QStringLiteral("127.0.%1.%2").arg(1 + lane / 250).arg(1 + lane % 250);
            if (!target->listen(0, host)) {
                std::fprintf(stderr, "cannot listen on %s\n", qPrintable(host));
                std::abort();
            }
            target->setIdentity(QStringLiteral("Lane %1").arg(lane),
                QStringLiteral("AA:BB:CC:01:%1:%2")
                    .arg(lane / 256, 2, 16, QLatin1Char('0'))
                    .arg(lane % 256, 2, 16, QLatin1Char('0')));
            target->setLockMode(test::FakeTarget::LockMode::grant);
            target->setBlackBoxMode();
            // Answers go to the asking link only: the bare sockets and the controller's stay apart.
            target->setRelayMode(true);
            target::DiscoveredDevice device;
            device.ip = target->host();
            device.port = target->port();
            if (!finish(m_controller->links().registerTargetSocket(device, lane))) {
                std::fprintf(stderr, "lane %d did not register\n", lane);
                std::abort();
            }
            comp::CompPlayer player
                = comp::newCompPlayer(competition.id, QStringLiteral("Shooter %1").arg(lane));
            player.id = QStringLiteral("p%1").arg(lane);
            db->insert(QStringLiteral("comp_players"), comp::compPlayerToMap(player));
            comp::Assignment assignment;
            assignment.relayId = relay.id;
            assignment.playerId = player.id;
            assignment.laneNumber = lane;
            assignment.id
                = db->insert(QStringLiteral("player_assignments"), comp::assignmentToMap(assignment));
            assignments.append(assignment);
            m_targets.push_back(std::move(target));
        }
        const RelayLoadResult loaded
            = finish(m_session->loadRelayIntoLanes(assignments, event, competition, {}, relay, 1));
        if (loaded.liveLanes.size() != lanes) {
            std::fprintf(stderr, "%d of %d lanes went live\n", int(loaded.liveLanes.size()), lanes);
            std::abort();
        }
        // The first pass takes each lane's match shots from its target; later passes find them in sync.
        finish(m_session->setTargetPhase(QStringLiteral("MATCH")));
        for (int lane = 1; lane <= lanes; ++lane) {
            test::FakeTarget& target = *m_targets[static_cast<std::size_t>(lane - 1)];
            m_laneManager.startLaneSession(lane, training::MatchPhase::match);
            for (int shot = 0; shot < kShotsPerLane; ++shot) {
                target.recordBlackBoxShot(0.1 * shot, -0.2 * shot, 1765000000000 + lane * 1000 + shot);
            }
        }
        if (sweep() != lanes * kShotsPerLane) {
            std::fprintf(stderr, "the first sweep did not recover every shot\n");
            std::abort();
        }
        // Both loops run with the same sockets open: every turn polls them all, so a socket open
        // for one of them only would be a cost the other does not pay.
        connectBareSockets();
    }

    // The shots the sweep recovered.
    int sweep()
    {
        const QMap<int, int> recovered = finish(m_session->reconcileAllLanes());
        int total = 0;
        for (int n : recovered) {
            total += n;
        }
        return total;
    }

    // The bare round trips: one COMP_CHECK line and its answer per target, in turn.
    void bareRoundTrips()
    {
        const QByteArray line
            = QByteArray::fromStdString(
                  Json { { "COMP_CHECK", 1 }, { "MATCH", kShotsPerLane }, { "SIGHT", 0 } }.dump())
            + '\n';
        for (const auto& socket : m_bare) {
            socket->write(line);
            socket->flush();
            while (!socket->canReadLine()) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            }
            benchmark::DoNotOptimize(socket->readLine());
        }
    }

    int lanes() const { return m_lanes; }

private:
    void connectBareSockets()
    {
        for (const auto& target : m_targets) {
            auto socket = std::make_unique<QTcpSocket>();
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            socket->connectToHost(target->host(), target->port());
            QElapsedTimer clock;
            clock.start();
            // Until the target has taken the link in as well: its socket is then polled too.
            while ((socket->state() != QAbstractSocket::ConnectedState || target->connectionCount() < 2)
                && clock.elapsed() < 5000) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
            }
            if (target->connectionCount() < 2) {
                std::fprintf(stderr, "a bare link to %s did not open\n", qPrintable(target->host()));
                std::abort();
            }
            m_bare.push_back(std::move(socket));
        }
    }

    int m_lanes;
    test::TestHome m_home;
    storage::DatabaseHelper m_helper;
    comp::CompetitionRepository m_repository;
    LaneManager m_laneManager;
    OpsLog m_opsLog;
    std::unique_ptr<ControllerService> m_controller;
    std::unique_ptr<CompSession> m_session;
    std::vector<std::unique_ptr<test::FakeTarget>> m_targets;
    std::vector<std::unique_ptr<QTcpSocket>> m_bare;
};

std::map<int, std::unique_ptr<Range>>& ranges()
{
    static std::map<int, std::unique_ptr<Range>> all;
    return all;
}

// One range at a time: the sockets of another size would be polled in every turn of the loop.
Range& rangeOf(int lanes)
{
    for (auto it = ranges().begin(); it != ranges().end();) {
        it = it->first == lanes ? std::next(it) : ranges().erase(it);
    }
    auto& range = ranges()[lanes];
    if (!range) {
        range = std::make_unique<Range>(lanes);
    }
    return *range;
}

struct Figures {
    double sweepNs = 0;
    double bareNs = 0;
};
std::map<int, Figures>& figures()
{
    static std::map<int, Figures> all;
    return all;
}

void BM_BlackBoxSweep(benchmark::State& state)
{
    Range& range = rangeOf(static_cast<int>(state.range(0)));
    double total = 0;
    qint64 sweeps = 0;
    // Every turn of the event loop polls every socket: the turns a lane takes set what a lane costs.
    qint64 turns = 0;
    const QMetaObject::Connection counting = QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, [&turns] { ++turns; });
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (range.sweep() != 0) {
            state.SkipWithError("an in-sync sweep recovered shots");
            return;
        }
        total += double(clock.nsecsElapsed());
        ++sweeps;
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    QObject::disconnect(counting);
    figures()[range.lanes()].sweepNs = total / double(sweeps);
    state.counters["us_per_lane"] = total / double(sweeps) / range.lanes() / 1000.0;
    state.counters["loop_turns_per_lane"] = double(turns) / double(sweeps) / range.lanes();
}

// Bare reference: the same round trips on plain sockets.
void BM_BareCheckRoundTrips(benchmark::State& state)
{
    Range& range = rangeOf(static_cast<int>(state.range(0)));
    double total = 0;
    qint64 passes = 0;
    qint64 turns = 0;
    const QMetaObject::Connection counting = QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, [&turns] { ++turns; });
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        range.bareRoundTrips();
        total += double(clock.nsecsElapsed());
        ++passes;
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    QObject::disconnect(counting);
    figures()[range.lanes()].bareNs = total / double(passes);
    state.counters["us_per_lane"] = total / double(passes) / range.lanes() / 1000.0;
    state.counters["loop_turns_per_lane"] = double(turns) / double(passes) / range.lanes();
}
// Each size's sweep and its reference run one after the other on the same range.
#define TARVEX_SWEEP_PAIR(lanes)                                                                          \
    BENCHMARK(BM_BlackBoxSweep)                                                                           \
        ->Arg(lanes)                                                                                      \
        ->UseManualTime()                                                                                 \
        ->Iterations(20)                                                                                  \
        ->Unit(benchmark::kMillisecond);                                                                  \
    BENCHMARK(BM_BareCheckRoundTrips)                                                                     \
        ->Arg(lanes)                                                                                      \
        ->UseManualTime()                                                                                 \
        ->Iterations(20)                                                                                  \
        ->Unit(benchmark::kMillisecond)
TARVEX_SWEEP_PAIR(8);
TARVEX_SWEEP_PAIR(64);
TARVEX_SWEEP_PAIR(256);

void closingNote()
{
    std::printf("\nBlack Box sweep of in-sync lanes (COMP_CHECK per lane, voided count, reply routing):\n");
    for (const auto& [lanes, f] : figures()) {
        std::printf(
            "  %3d lanes: sweep %8.2f ms (%6.1f us/lane), bare round trips %8.2f ms (%6.1f us/lane), %.2fx\n",
            lanes, f.sweepNs / 1e6, f.sweepNs / lanes / 1000.0, f.bareNs / 1e6, f.bareNs / lanes / 1000.0,
            f.bareNs > 0 ? f.sweepNs / f.bareNs : 0.0);
    }
    if (figures().count(8) && figures().count(256) && figures()[8].sweepNs > 0) {
        std::printf(
            "  per-lane cost at 256 lanes is %.2fx that at 8 (bare round trips: %.2fx); each turn of\n"
            "  the event loop polls every socket open in this process (the controller's, the targets'\n"
            "  and their listeners, the bare links: about five per lane), so what a lane costs beyond\n"
            "  its own work is the turns it takes (loop_turns_per_lane) times a turn's price at that size\n",
            (figures()[256].sweepNs / 256) / (figures()[8].sweepNs / 8),
            figures()[8].bareNs > 0 ? (figures()[256].bareNs / 256) / (figures()[8].bareNs / 8) : 0.0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    return tarvex::bench::runSocketBenchmarks<QCoreApplication>(argc, argv, [] {
        closingNote();
        ranges().clear();
    });
}
