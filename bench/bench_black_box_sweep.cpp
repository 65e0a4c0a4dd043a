// The controller's Black Box sweep over real loopback sockets: N lane targets in
// Black Box mode hold a relay's shots and every lane is in sync, so one sweep is
// one COMP_CHECK round trip per lane, one after the other (the voided-shot count
// read from tarvex.db included). Beside it, in the same run, the bare reference:
// the same COMP_CHECK line written on a plain socket to each target and its
// answer read back, lane after lane, with nothing but a poll(2) of that socket.
// The fake targets run in processes of their own, eight lanes each: in this one
// their listeners and connections would be notifiers of the loop that the sweep
// waits in, and every turn would poll all of them, a cost of the harness that
// grows with the range. Each size's two run on the same range, with no other
// range alive.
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
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

using namespace tarvex;
using namespace tarvex::range;
namespace comp = tarvex::competition;

namespace
{

constexpr int kShotsPerLane = 10;
// Lanes a fake-range process hosts: few enough that a turn of its loop costs the same at any range size.
constexpr int kLanesPerProcess = 8;
const char* const kFakeLanesOption = "--fake-lanes";

QString laneHost(int lane)
{
    return QStringLiteral("127.0.%1.%2").arg(1 + lane / 250).arg(1 + lane % 250);
}

// The process side of the fake range: lanes first .. first + count - 1, each a Black Box target
// listening on its own loopback address. It prints "target LANE HOST PORT" for each, then "ready",
// and takes commands on its standard input, each answered "ok": "shots K" records K match shots on
// every lane, "links M" waits until every target has taken M connections. It ends with its input.
int runFakeLanes(int argc, char** argv, int first, int count)
{
    raiseDescriptorLimit();
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(bench::dropMessage);
    std::vector<std::unique_ptr<test::FakeTarget>> targets;
    for (int lane = first; lane < first + count; ++lane) {
        auto target = std::make_unique<test::FakeTarget>();
        if (!target->listen(0, laneHost(lane))) {
            std::fprintf(stderr, "cannot listen on %s\n", qPrintable(laneHost(lane)));
            return 1;
        }
        target->setIdentity(QStringLiteral("Lane %1").arg(lane),
            QStringLiteral("AA:BB:CC:01:%1:%2")
                .arg(lane / 256, 2, 16, QLatin1Char('0'))
                .arg(lane % 256, 2, 16, QLatin1Char('0')));
        target->setLockMode(test::FakeTarget::LockMode::grant);
        target->setBlackBoxMode();
        // Answers go to the asking link only: the bare sockets and the controller's stay apart.
        target->setRelayMode(true);
        std::printf("target %d %s %d\n", lane, qPrintable(target->host()), int(target->port()));
        targets.push_back(std::move(target));
    }
    std::printf("ready\n");
    std::fflush(stdout);

    auto answer = [] {
        std::printf("ok\n");
        std::fflush(stdout);
    };
    auto handle = [&](const QByteArray& command) {
        const QList<QByteArray> words = command.trimmed().split(' ');
        const int n = words.size() == 2 ? words[1].toInt() : -1;
        if (words[0] == "shots" && n >= 0) {
            for (std::size_t i = 0; i < targets.size(); ++i) {
                const int lane = first + static_cast<int>(i);
                for (int shot = 0; shot < n; ++shot) {
                    targets[i]->recordBlackBoxShot(
                        0.1 * shot, -0.2 * shot, 1765000000000 + lane * 1000 + shot);
                }
            }
            answer();
        } else if (words[0] == "links" && n >= 0) {
            auto* waiting = new QTimer(&app);
            QObject::connect(waiting, &QTimer::timeout, waiting, [&targets, n, waiting, answer] {
                for (const auto& target : targets) {
                    if (target->connectionCount() < n) {
                        return;
                    }
                }
                answer();
                waiting->deleteLater();
            });
            waiting->start(2);
        } else {
            std::fprintf(stderr, "fake lanes: unknown command '%s'\n", command.constData());
            QCoreApplication::exit(1);
        }
    };
    QByteArray input;
    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, &app, [&] {
        char chunk[256];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof(chunk));
        if (n <= 0) {
            commands.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        input.append(chunk, n);
        for (qsizetype end = input.indexOf('\n'); end >= 0; end = input.indexOf('\n')) {
            const QByteArray command = input.left(end);
            input.remove(0, end + 1);
            handle(command);
        }
    });
    return app.exec();
}

// One fake-range process as the benchmark sees it.
class FakeLanes
{
public:
    struct Address {
        int lane = 0;
        QString host;
        quint16 port = 0;
    };

    FakeLanes(int first, int count)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(),
            { QString::fromLatin1(kFakeLanesOption), QString::number(first), QString::number(count) });
        if (!m_process.waitForStarted(10000)) {
            fail("did not start");
        }
        for (QByteArray line = readLine(); line != "ready"; line = readLine()) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() != 4 || words[0] != "target") {
                fail("said '" + line + "'");
            }
            m_addresses.push_back({ words[1].toInt(), QString::fromLatin1(words[2]),
                static_cast<quint16>(words[3].toUInt()) });
        }
    }

    ~FakeLanes()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(1000);
        }
    }

    const std::vector<Address>& addresses() const { return m_addresses; }

    void ask(const QByteArray& command)
    {
        m_process.write(command + '\n');
        m_process.waitForBytesWritten(5000);
        if (const QByteArray answer = readLine(); answer != "ok") {
            fail("answered '" + answer + "' to '" + command + "'");
        }
    }

private:
    QByteArray readLine()
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(30000)) {
                fail("went quiet");
            }
        }
        return m_process.readLine().trimmed();
    }

    [[noreturn]] void fail(const QByteArray& what)
    {
        std::fprintf(stderr, "a fake-range process %s\n", what.constData());
        std::abort();
    }

    QProcess m_process;
    std::vector<Address> m_addresses;
};

// A plain blocking TCP link to a fake target, no Qt between the benchmark and the socket.
int dial(const QString& host, quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    ::inet_pton(AF_INET, qPrintable(host), &address.sin_addr);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        std::fprintf(stderr, "a bare link to %s did not open: %s\n", qPrintable(host), std::strerror(errno));
        std::abort();
    }
    return fd;
}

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

        for (int first = 1; first <= lanes; first += kLanesPerProcess) {
            m_fakes.push_back(std::make_unique<FakeLanes>(first, std::min(kLanesPerProcess, lanes - first + 1)));
            for (const FakeLanes::Address& address : m_fakes.back()->addresses()) {
                m_addresses.push_back(address);
            }
        }
        QList<comp::Assignment> assignments;
        for (const FakeLanes::Address& address : m_addresses) {
            const int lane = address.lane;
            target::DiscoveredDevice device;
            device.ip = address.host;
            device.port = address.port;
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
            m_laneManager.startLaneSession(lane, training::MatchPhase::match);
        }
        for (const auto& fakes : m_fakes) {
            fakes->ask("shots " + QByteArray::number(kShotsPerLane));
        }
        if (sweep() != lanes * kShotsPerLane) {
            std::fprintf(stderr, "the first sweep did not recover every shot\n");
            std::abort();
        }
        connectBareSockets();
    }

    ~Range()
    {
        for (const int fd : m_bare) {
            ::close(fd);
        }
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
        char answer[4096];
        for (const int fd : m_bare) {
            if (::send(fd, line.constData(), static_cast<size_t>(line.size()), MSG_NOSIGNAL) != line.size()) {
                std::abort();
            }
            // The in-sync answer is one line; the next command is sent only once it is read.
            std::size_t got = 0;
            while (got == 0 || answer[got - 1] != '\n') {
                pollfd readable { fd, POLLIN, 0 };
                ::poll(&readable, 1, -1);
                const ssize_t n = ::recv(fd, answer + got, sizeof(answer) - got, 0);
                if (n <= 0 || got + static_cast<std::size_t>(n) >= sizeof(answer)) {
                    std::abort();
                }
                got += static_cast<std::size_t>(n);
            }
            benchmark::DoNotOptimize(answer);
        }
    }

    int lanes() const { return m_lanes; }

private:
    void connectBareSockets()
    {
        for (const FakeLanes::Address& address : m_addresses) {
            m_bare.push_back(dial(address.host, address.port));
        }
        // Until every target has taken its bare link in as well.
        for (const auto& fakes : m_fakes) {
            fakes->ask("links 2");
        }
    }

    int m_lanes;
    test::TestHome m_home;
    storage::DatabaseHelper m_helper;
    comp::CompetitionRepository m_repository;
    LaneManager m_laneManager;
    OpsLog m_opsLog;
    // Declared before the controller so that they end after it: its links close first.
    std::vector<std::unique_ptr<FakeLanes>> m_fakes;
    std::vector<FakeLanes::Address> m_addresses;
    std::unique_ptr<ControllerService> m_controller;
    std::unique_ptr<CompSession> m_session;
    std::vector<int> m_bare;
};

std::map<int, std::unique_ptr<Range>>& ranges()
{
    static std::map<int, std::unique_ptr<Range>> all;
    return all;
}

// One range at a time: the links of another size would still be open.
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
    // What a lane costs beyond its own work is the turns of the loop it takes times a turn's price.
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
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        range.bareRoundTrips();
        total += double(clock.nsecsElapsed());
        ++passes;
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    figures()[range.lanes()].bareNs = total / double(passes);
    state.counters["us_per_lane"] = total / double(passes) / range.lanes() / 1000.0;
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
        std::printf("  per-lane cost at 256 lanes is %.2fx that at 8 (bare round trips: %.2fx)\n",
            (figures()[256].sweepNs / 256) / (figures()[8].sweepNs / 8),
            figures()[8].bareNs > 0 ? (figures()[256].bareNs / 256) / (figures()[8].bareNs / 8) : 0.0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], kFakeLanesOption) == 0) {
        return runFakeLanes(argc, argv, std::atoi(argv[2]), std::atoi(argv[3]));
    }
    return tarvex::bench::runSocketBenchmarks<QCoreApplication>(argc, argv, [] {
        closingNote();
        ranges().clear();
    });
}
