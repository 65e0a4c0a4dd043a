// A networked lane tablet: 10,000 sequenced lane_shot frames of lane 3 over a
// real loopback WebSocket into the client, the Mode 2 handler, the display
// state and the message cache; beside the bare reference of the same frames
// received by a bare QWebSocket and parsed with nlohmann::json. A second pair
// times the cold replay of a 600-entry cache (a new connection to the file, a
// new state service) beside raw SQLite reads of the same 600 rows.
#include "bench/silent_bench_main.h"
#include "lane_display/display_state_service.h"
#include "lane_display/lane_display_cache.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"
#include "tests/support/event_loop.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QWebSocket>
#include <QWebSocketServer>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <memory>

using tarvex::Json;
using tarvex::lane_display::DisplayServiceTiming;
using tarvex::lane_display::DisplayStateService;
using tarvex::lane_display::LaneDisplayCache;

namespace
{

// The role message and the bare client's hello spell the lane as a literal 3, so they have to
// change together with this constant.
constexpr int kNetBenchLane = 3;

// seq drives every varying field. For seq = 1, x is 0.1 - 4.8 = -4.7, y is 0.1 - 4.4 = -4.3 and ts
// is the base plus 250. The different moduli, 97 and 89, keep a coordinate pair from recurring for
// 8,633 frames.
QString netShotFrame(qint64 seq)
{
    return QString::fromStdString(Json { { "type", "lane_shot" }, { "lane", kNetBenchLane },
        { "shot",
            { { "x", double(seq % 97) / 10.0 - 4.8 }, { "y", double(seq % 89) / 10.0 - 4.4 },
                { "ts", qint64(1766000000000) + seq * 250 } } },
        { "isSighting", false },
        { "seq", seq } }.dump());
}

// Sends every connecting client its role and then the frames, all at once.
class FrameSender : public QObject
{
public:
    // All frames are serialised here, before the server listens, so building them is not part of
    // any timed pass. Numbering starts at 1, which makes the last seq equal to the frame count.
    explicit FrameSender(int frames)
        : server(QStringLiteral("bench"), QWebSocketServer::NonSecureMode)
    {
        for (int i = 1; i <= frames; ++i) {
            shots.append(netShotFrame(i));
        }
        // Port 0 lets the system choose a free port; url() reads back the one it got.
        server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        connect(&server, &QWebSocketServer::newConnection, this, [this] {
            while (server.hasPendingConnections()) {
                QWebSocket* socket = server.nextPendingConnection();
                // The sender takes over the socket from the server. The disconnected handler below
                // normally deletes it sooner, so sockets do not pile up over the passes.
                socket->setParent(this);
                connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& text) {
                    // Only a hello starts the stream. Anything else a client sends is ignored;
                    // otherwise it would set off all the frames again.
                    if (!text.contains(QLatin1String("\"hello\""))) {
                        return;
                    }
                    // The role goes out first with current_seq 0, so the frame with seq 1 follows
                    // on directly without a gap.
                    socket->sendTextMessage(QStringLiteral(
                        R"({"type":"role_assigned","lane":3,"session_id":"bench","current_seq":0})"));
                    for (const QString& shot : shots) {
                        socket->sendTextMessage(shot);
                    }
                });
                connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString url() const { return QStringLiteral("ws://127.0.0.1:%1").arg(server.serverPort()); }

    QWebSocketServer server;
    QStringList shots;
};

struct NetBenchDb {
    NetBenchDb()
        : helper(std::make_unique<tarvex::storage::DatabaseHelper>(
            tarvex::storage::StorageSettings { dir.filePath(QStringLiteral("bench.db")) }))
    {
        // A failed open leaves db null.
        db = tarvex::storage::test::run(helper->database())->value.value_or(nullptr);
    }
    QString path() const { return dir.filePath(QStringLiteral("bench.db")); }

    // Must stay declared before helper: the constructor takes the file path from it, and members
    // are destroyed in reverse order, so the helper goes before the directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<tarvex::storage::DatabaseHelper> helper;
    tarvex::storage::Database* db = nullptr;
};

// One hour for each of these timers, far longer than a pass lasts, so that none of them fires and
// adds work to the measurement.
DisplayServiceTiming netBenchTiming()
{
    DisplayServiceTiming timing;
    timing.stateRequestMs = 3600000;
    timing.controllerWaitMs = 3600000;
    timing.tickerMs = 3600000;
    return timing;
}

void BM_LaneShotsOverWebSocketIntoStateAndCache(benchmark::State& state)
{
    const int frames = static_cast<int>(state.range(0));
    FrameSender sender(frames);
    NetBenchDb bench;
    LaneDisplayCache cache(*bench.db);
    for (auto _ : state) {
        state.PauseTiming();
        // The cache table outlives a pass. Without this, rows of the pass before would remain and
        // maxSeq could report the full count before anything new was stored.
        bench.db->execute(QStringLiteral("DELETE FROM lane_display_cache"));
        auto service = std::make_unique<DisplayStateService>(nullptr, nullptr, netBenchTiming());
        state.ResumeTiming();
        // The connection is only started here. The wait below judges progress by the shots in the
        // state, so connecting and the handshake are part of the measured time.
        tarvex::storage::test::start(service->connection().connectNetworked(
            cache, sender.url(), kNetBenchLane, QStringLiteral("Mac-bench")));
        const bool all
            = tarvex::test::waitUntil([&] { return service->state().matchShots.size() == frames; }, 60000);
        state.PauseTiming();
        // Sequence numbers start at 1, so the highest one stored must equal the number of frames.
        // It is read as soon as the last shot shows in the state.
        const qint64 cached = cache.maxSeq(kNetBenchLane);
        // The disconnect is run before the service is destroyed, and both happen with the timer
        // stopped.
        tarvex::storage::test::run(service->disconnectDisplay());
        service.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (!all || cached != frames) {
            state.SkipWithError("a frame was not applied and cached");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * frames);
}

void BM_BareWebSocketOfTheSameFrames(benchmark::State& state)
{
    const int frames = static_cast<int>(state.range(0));
    FrameSender sender(frames);
    for (auto _ : state) {
        QWebSocket socket;
        qint64 parsed = 0;
        QObject::connect(&socket, &QWebSocket::textMessageReceived, &socket, [&parsed](const QString& text) {
            const nlohmann::json frame = nlohmann::json::parse(text.toStdString(), nullptr, false);
            // The role message is parsed too but not counted, because its type differs; parsed can
            // therefore be compared directly with frames.
            if (frame.is_object() && frame.value("type", std::string()) == "lane_shot") {
                ++parsed;
            }
        });
        // The hello may only go out once the connection is up, and the sender stays silent until
        // it arrives. Both handlers are attached before open().
        QObject::connect(&socket, &QWebSocket::connected, &socket,
            [&socket] { socket.sendTextMessage(QStringLiteral(R"({"type":"hello","lane":3})")); });
        socket.open(QUrl(sender.url()));
        const bool all = tarvex::test::waitUntil([&] { return parsed == frames; }, 60000);
        state.PauseTiming();
        // Drops the connection at once, without a closing handshake. The events processed next
        // give the sender's side a chance to notice, outside the measured time.
        socket.abort();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (!all) {
            state.SkipWithError("a frame did not arrive");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * frames);
}

// A cache of one snapshot and 599 shots after it.
void fillCache(LaneDisplayCache& cache)
{
    // The snapshot takes seq 1 and has no shots of its own, so a replay must end with exactly the
    // 599 shots of seq 2 to 600. The session id "bench" is also the one the raw query binds.
    tarvex::storage::test::run(cache.append(kNetBenchLane, QStringLiteral("lane_snapshot"),
        Json { { "type", "lane_snapshot" }, { "lane", kNetBenchLane }, { "seq", 1 },
            { "shots", Json::array() }, { "phase", "MATCH" } },
        1, QStringLiteral("bench")));
    for (qint64 seq = 2; seq <= 600; ++seq) {
        tarvex::storage::test::run(cache.append(kNetBenchLane, QStringLiteral("lane_shot"),
            Json::parse(netShotFrame(seq).toStdString()), seq, QStringLiteral("bench")));
    }
}

void BM_ColdReplayOfTheCache(benchmark::State& state)
{
    NetBenchDb bench;
    {
        // The cache used for filling ends with this block; the replay gets its rows from the
        // database file.
        LaneDisplayCache cache(*bench.db);
        fillCache(cache);
    }
    for (auto _ : state) {
        // SQLite keeps its page cache per connection, so a new connection cannot profit from pages
        // read in an earlier pass. The operating system's file cache may still be warm.
        tarvex::storage::Database fresh(bench.path());
        LaneDisplayCache cache(fresh);
        DisplayStateService service(nullptr, nullptr, netBenchTiming());
        service.assignLane(kNetBenchLane);
        service.connection().hydrateFromCache(kNetBenchLane, cache);
        if (service.state().matchShots.size() != 599) {
            state.SkipWithError("the replay lost a shot");
            break;
        }
        state.PauseTiming();
        // Only dispose() and the pending events are left out of the time. The service, cache and
        // connection are destroyed at the end of the loop body, after timing has resumed.
        service.dispose();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 600);
}

void BM_RawSqliteReadsOfTheRows(benchmark::State& state)
{
    NetBenchDb bench;
    {
        LaneDisplayCache cache(*bench.db);
        fillCache(cache);
    }
    for (auto _ : state) {
        SQLite::Database raw(bench.path().toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement query(raw,
            "SELECT session_id, seq, payload, received_at_ms FROM lane_display_cache "
            "WHERE lane = ? AND session_id = ? ORDER BY seq ASC");
        // Bind positions count from 1, while the columns read below count from 0, so getColumn(2)
        // is the payload.
        query.bind(1, kNetBenchLane);
        query.bind(2, "bench");
        std::size_t bytes = 0;
        int rows = 0;
        while (query.executeStep()) {
            // Fetching the string copies each payload out of SQLite; stepping alone would leave
            // that cost out of the reference.
            bytes += query.getColumn(2).getString().size();
            ++rows;
        }
        benchmark::DoNotOptimize(bytes);
        if (rows != 600) {
            state.SkipWithError("a row is missing");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * 600);
}

} // namespace

// Five passes are fixed here and for the bare socket, so both sides of the comparison do the same
// number of 10,000-frame runs. The two cache benchmarks leave the count to the library.
BENCHMARK(BM_LaneShotsOverWebSocketIntoStateAndCache)
    ->Arg(10000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareWebSocketOfTheSameFrames)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdReplayOfTheCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSqliteReadsOfTheRows)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return tarvex::bench::runSocketBenchmarks<QCoreApplication>(argc, argv, [] {});
}
