/*
 * Sends shots one at a time from a fake target over a loopback socket into a complete solo screen,
 * and times how long each takes to reach the link, the screen's state, the paint, the commit and
 * the stored row. A fresh clock per shot is shared by a paint filter, a write-ahead-log hook and a
 * signal handler, which are all armed before the shot leaves. Everything runs on one thread, whose
 * event loop is turned by a polling helper until every stage has reported. The samples end as
 * percentiles in the benchmark's counters, beside bare socket and commit times.
 */
#include "audio/announcement_service.h"
#include "bench/silent_bench_main.h"
#include "platform/preference_store.h"
#include "players/player.h"
#include "players/player_repository.h"
#include "shell/ui/navigator.h"
#include "solo/screen/database_solo_flow_records.h"
#include "solo/screen/database_solo_store.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/solo_target_link.h"
#include "solo/views/home_screen.h"
#include "solo/views/solo_view_hooks.h"
#include "storage/database_helper.h"
#include "tests/support/fake_target.h"
#include "tests/support/test_home.h"
#include "training/session_metadata_store.h"
#include "training/session_store.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTcpServer>
#include <QTcpSocket>

#include <QCoroTask>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

using namespace std::chrono_literals;
using namespace tarvex;
using namespace tarvex::solo;

namespace
{

// Also the sample count of both bare references, so their percentiles rest on as many values as
// the shots' do.
constexpr int kShots = 200;

// Polls without sleeping, so no wake-up delay enters the measured times. The condition is tested
// first: if it already holds, no event is processed. It is tested again only between event passes,
// so one long pass can overrun the limit. Returns false on timeout.
template <typename Ready> bool spinUntil(Ready ready, int limitMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!ready()) {
        if (clock.elapsed() > limitMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

// Takes the values by copy because it sorts them; the caller's vectors must stay in shot order for
// the pairwise comparison made later.
double percentile(std::vector<double> values, double p)
{
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    // Adding 0.5 rounds to the nearest rank. For 200 samples, p = 0.5 gives 99.5 + 0.5 = index
    // 100, and p = 0.99 gives 197.51, cut to index 197.
    const auto index = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// Notes the time of the first paint of the target display after a shot was counted.
class PaintWatch : public QObject
{
public:
    PaintWatch(QWidget* display, std::function<bool()> shotCounted)
        : m_display(display)
        , m_shotCounted(std::move(shotCounted))
    {
    }
    // Keeps only a pointer, so the clock must live until a paint is noted; after that the filter
    // no longer reads it. Resetting the time to -1 is what lets the next paint be taken.
    void arm(const QElapsedTimer* clock) { m_clock = clock, m_paintedAt = -1; }
    qint64 paintedAtNs() const { return m_paintedAt; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter sits on the application and sees every object's events, so the cheap tests
        // come first and the shot count last. A paint that arrives before the shot is counted
        // shows the old state and is passed over.
        if (event->type() == QEvent::Paint && m_clock && m_paintedAt < 0) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && (widget == m_display || m_display->isAncestorOf(widget)) && m_shotCounted()) {
                // A filter runs before the widget receives the event, so this is the moment
                // painting begins, not the moment it ends.
                m_paintedAt = m_clock->nsecsElapsed();
            }
        }
        // False lets the event go on to its widget; true would swallow the paint.
        return false;
    }

private:
    QWidget* m_display;
    std::function<bool()> m_shotCounted;
    const QElapsedTimer* m_clock = nullptr;
    qint64 m_paintedAt = -1;
};

// A bare loopback echo: one line out, the same line back.
std::vector<double> bareRoundTrips()
{
    QTcpServer server;
    // Port 0 lets the system pick a free port, which the client then asks the server for.
    server.listen(QHostAddress::LocalHost, 0);
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    spinUntil(
        [&] { return server.hasPendingConnections() || client.state() == QAbstractSocket::ConnectedState; });
    spinUntil([&] { return server.hasPendingConnections(); });
    QTcpSocket* peer = server.nextPendingConnection();
    // The echo runs on this same thread, so it answers only while spinUntil is processing events.
    QObject::connect(peer, &QTcpSocket::readyRead, peer, [peer] { peer->write(peer->readAll()); });
    spinUntil([&] { return client.state() == QAbstractSocket::ConnectedState; });
    std::vector<double> ms;
    const QByteArray line = QByteArrayLiteral("{\"x\":1.0,\"y\":2.0}\n");
    for (int i = 0; i < kShots; ++i) {
        QElapsedTimer clock;
        clock.start();
        client.write(line);
        // Hands the line to the socket now instead of at the next event-loop pass.
        client.flush();
        qint64 got = 0;
        spinUntil([&] {
            // TCP may deliver the line in pieces, so the bytes are added up until all 18 have come
            // back.
            got += client.readAll().size();
            return got >= line.size();
        });
        ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    return ms;
}

// Notes when the shot's row is committed: SQLite calls the write-ahead-log hook once a commit is
// in the log (and, synchronous, on disk). The count is read on a second connection, which sees
// only committed rows. Checkpoints go on as SQLite's own hook runs them.
class CommitWatch
{
public:
    CommitWatch(storage::Database& db, const QString& sessionId)
        : m_db(db.handle().getHandle())
        , m_reader(db.path().toStdString(), SQLite::OPEN_READONLY)
        , m_count(m_reader,
              "SELECT COUNT(*) FROM shots sh JOIN series se ON sh.seriesId = se.id WHERE se.sessionId = ?")
        , m_sessionId(sessionId.toStdString())
    {
        // A connection has one log hook, so this replaces the one SQLite uses for automatic
        // checkpoints. That is why onCommit has to start checkpoints itself.
        sqlite3_wal_hook(m_db, &CommitWatch::onCommit, this);
    }
    // Setting the automatic checkpoint installs SQLite's own hook again, which also removes the
    // pointer to this object. The watch must therefore end before the database connection closes.
    ~CommitWatch() { sqlite3_wal_autocheckpoint(m_db, 1000); }
    // The hook holds this object's address, and a copy's destructor would take the hook away from
    // the original.
    CommitWatch(const CommitWatch&) = delete;
    CommitWatch& operator=(const CommitWatch&) = delete;

    // The expected number is the session's total so far, not the shots of one save: for the third
    // shot it is 3.
    void arm(const QElapsedTimer* clock, int expected)
    {
        m_clock = clock;
        m_expected = expected;
        m_committedAt = -1;
    }
    qint64 committedAtNs() const { return m_committedAt; }

private:
    static int onCommit(void* self, sqlite3* db, const char* name, int frames)
    {
        auto* watch = static_cast<CommitWatch*>(self);
        // The moment the hook is called, before the count that tells which commit it was.
        const qint64 now = watch->m_clock ? watch->m_clock->nsecsElapsed() : -1;
        // One save may commit several times, so a commit counts only once the session's rows reach
        // the expected number. The first such commit is kept and later ones leave it alone.
        if (watch->m_clock && watch->m_committedAt < 0 && watch->storedShots() >= watch->m_expected) {
            watch->m_committedAt = now;
        }
        // The frame count is the present length of the log in pages. Without this step the log
        // would keep growing through the run.
        if (frames >= 1000) {
            sqlite3_wal_checkpoint(db, name);
        }
        // Any other value would be reported as an error by the statement that made the commit.
        return SQLITE_OK;
    }
    int storedShots()
    {
        // The reset ends the previous read, so the next step sees the newest commits, and it
        // allows the parameter to be bound again.
        m_count.reset();
        m_count.bind(1, m_sessionId);
        return m_count.executeStep() ? m_count.getColumn(0).getInt() : 0;
    }

    sqlite3* m_db;
    SQLite::Database m_reader;
    // Compiled on m_reader, so it must stay declared after it: built later and destroyed earlier.
    SQLite::Statement m_count;
    std::string m_sessionId;
    const QElapsedTimer* m_clock = nullptr;
    int m_expected = 0;
    qint64 m_committedAt = -1;
};

// A bare single-row commit in the same database file: what the disk takes for one durable write.
std::vector<double> bareCommits(storage::Database& db)
{
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS bench_bare_commit (id INTEGER PRIMARY KEY, v REAL)"));
    std::vector<double> ms;
    for (int i = 0; i < kShots; ++i) {
        QElapsedTimer clock;
        clock.start();
        db.execute(QStringLiteral("INSERT INTO bench_bare_commit (v) VALUES (?)"), { Json(0.1 * i) });
        ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    return ms;
}

// 200 shots of a practice session from the fake target's socket write to the solo screen's paint
// with the shot and to its row in tarvex.db, beside a bare loopback round trip and a bare one-row
// commit of the same run.
void BM_ShotLatency(benchmark::State& state)
{
    for (auto _ : state) {
        tarvex::test::TestHome home;
        storage::DatabaseHelper helper(
            storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) });
        training::SessionStore sessions(helper);
        training::SessionMetadataStore metadata(sessions);
        players::PlayerRepository players(helper);
        storage::Database* db = nullptr;
        {
            bool done = false;
            // The coroutine refers to its lambda's captures, so the lambda has to outlive it.
            // Waiting for the done flag inside the same block ensures that once the flag is set.
            auto open = [&]() -> QCoro::Task<> {
                db = co_await helper.database();
                done = true;
            };
            open();
            spinUntil([&] { return done; });
        }
        tarvex::test::FakeTarget target;
        target.listen();
        PreferenceStore preferences(home.filePath(QStringLiteral("prefs.ini")));
        // The address and port must be stored before the controller starts, since the fake
        // target's port is known only after it listens.
        preferences.setString(QStringLiteral("connection_ip_address"), target.host());
        preferences.setInt(QStringLiteral("connection_port"), target.port());

        training::SessionTimingPreset preset
            = training::timingPresetFor(training::MatchMode::practice, std::nullopt);
        // Ten more shots than are sent, so the run stays below the preset's count.
        preset.shotCount = kShots + 10;
        players::Player shooter;
        shooter.name = QStringLiteral("Bench Shooter");
        shooter.pin = QStringLiteral("1234");
        shooter.eventType = training::EventType::airRifle10m;
        {
            bool done = false;
            auto create = [&]() -> QCoro::Task<> {
                // On success the shooter becomes the stored record, which the preset then copies;
                // an empty result leaves the values set above.
                if (auto stored = co_await players.createPlayer(shooter)) {
                    shooter = *stored;
                }
                done = true;
            };
            create();
            spinUntil([&] { return done; });
        }
        preset.player = std::make_shared<const players::Player>(shooter);
        preset.eventType = training::EventType::airRifle10m;
        SoloViewHooks hooks;
        HomeScreenServices services;
        services.preferences = &preferences;
        services.store = std::make_shared<DatabaseSoloStore>(sessions, metadata);
        services.flowRecords = std::make_shared<DatabaseSoloFlowRecords>(sessions);
        services.modeHooks = &hooks;
        // An hour lies far beyond the run, which keeps the timed save out of the measurement.
        services.timings.autoSave = 1h;
        auto controller = std::make_unique<HomeScreenController>(preset, std::nullopt, services);
        controller->initHomeScreen();
        shell::Navigator navigator;
        navigator.resize(1280, 800);
        auto* screen = new HomeScreen(*controller, HomeScreen::Options {});
        hooks.setScreen(screen);
        navigator.push(screen);
        navigator.show();
        if (!spinUntil([&] { return controller->state.isConnected; })) {
            state.SkipWithError("no link to the fake target");
            return;
        }
        // Looked up by object name, so renaming the widget in the screen ends the benchmark with
        // an error here.
        QWidget* display = screen->findChild<QWidget*>(QStringLiteral("targetDisplay"));
        if (!display) {
            state.SkipWithError("no target display");
            return;
        }
        int expected = 0;
        // Reads expected by reference, so raising it before each shot makes the same test wait for
        // the next one. Shots are summed over all series, because a new series may have begun.
        const auto counted = [&] {
            int shots = 0;
            for (const training::Series& series : controller->state.series) {
                shots += static_cast<int>(series.shots.size());
            }
            return shots >= expected;
        };
        PaintWatch watch(display, counted);
        qApp->installEventFilter(&watch);
        const QString sessionId = controller->state.sessionId;
        const auto storedShots = [&] {
            const QList<Json> rows
                = db->rawQuery(QStringLiteral("SELECT COUNT(*) AS n FROM shots sh JOIN series se "
                                              "ON sh.seriesId = se.id WHERE se.sessionId = ?"),
                    { Json(sessionId) });
            return rows.isEmpty() ? 0 : static_cast<int>(rows.first()["n"].get<qint64>());
        };

        CommitWatch commits(*db, sessionId);
        // When the link handed the shot to the screen.
        qint64 linkAt = -1;
        const QElapsedTimer* linkClock = nullptr;
        // Only the first signal after arming is noted. The null clock ignores anything received
        // before the first shot.
        QObject::connect(&controller->targetLink(), &SoloTargetLink::shotReceived, screen, [&] {
            if (linkClock && linkAt < 0) {
                linkAt = linkClock->nsecsElapsed();
            }
        });
        // The screen's redraws asked for while the shots are measured.
        int updates = 0;
        QObject::connect(controller.get(), &HomeScreenController::changed, screen, [&updates] { ++updates; });
        std::vector<double> toLink;
        std::vector<double> toScreen;
        std::vector<double> toDatabase;
        // When the shot's row was committed.
        std::vector<double> toCommit;
        // When the screen's state first held the shot, as seen between event-loop passes.
        std::vector<double> toRecord;
        for (int i = 0; i < kShots; ++i) {
            expected = i + 1;
            QElapsedTimer clock;
            clock.start();
            // All watchers are armed before the send; a stage reached earlier would otherwise be
            // missed or timed on the previous shot's clock.
            watch.arm(&clock);
            commits.arm(&clock, expected);
            linkClock = &clock;
            linkAt = -1;
            // The position varies with the shot: i = 10 gives 0.1 and -0.3. The pattern repeats
            // after 63 shots.
            target.sendShot(0.1 * (i % 9), -0.1 * (i % 7));
            qint64 storedAt = -1;
            qint64 recordedAt = -1;
            const bool ok = spinUntil([&] {
                if (recordedAt < 0 && counted()) {
                    recordedAt = clock.nsecsElapsed();
                }
                // Counted on the trainer's own connection only once the commit was seen: a count on
                // every pass would keep the loop from the shot's socket.
                if (storedAt < 0 && commits.committedAtNs() >= 0 && storedShots() >= expected) {
                    storedAt = clock.nsecsElapsed();
                }
                // The stages may finish in any order, so the wait ends only when row, paint and
                // commit have all been seen.
                return storedAt >= 0 && watch.paintedAtNs() >= 0 && commits.committedAtNs() >= 0;
            });
            if (!ok) {
                state.SkipWithError(
                    storedAt < 0 ? "a shot was not stored in time" : "a shot was not drawn in time");
                qApp->removeEventFilter(&watch);
                return;
            }
            // The save's last writes end before the next shot, so each shot meets an idle loop.
            spinUntil([&] { return !controller->state.needsSave; });
            {
                // A further 20 ms of event processing lets late redraws and timers run out before
                // the next clock starts.
                QElapsedTimer idle;
                idle.start();
                spinUntil([&] { return idle.elapsed() >= 20; });
            }
            // Every vector gets one entry per shot, so the same index means the same shot in all
            // of them.
            toScreen.push_back(static_cast<double>(watch.paintedAtNs()) / 1e6);
            toRecord.push_back(static_cast<double>(recordedAt) / 1e6);
            toLink.push_back(static_cast<double>(linkAt) / 1e6);
            toDatabase.push_back(static_cast<double>(storedAt) / 1e6);
            toCommit.push_back(static_cast<double>(commits.committedAtNs()) / 1e6);
        }
        qApp->removeEventFilter(&watch);
        // Measured after the paint filter is gone and in the same run, so both references meet the
        // same machine load.
        const std::vector<double> bare = bareRoundTrips();
        const std::vector<double> bareCommitMs = bareCommits(*db);
        state.counters["screen_p50_ms"] = percentile(toScreen, 0.5);
        state.counters["screen_p99_ms"] = percentile(toScreen, 0.99);
        state.counters["recorded_p50_ms"] = percentile(toRecord, 0.5);
        state.counters["link_p50_ms"] = percentile(toLink, 0.5);
        // Durable: the shot's row committed; db: the whole save of the session ended.
        state.counters["durable_p50_ms"] = percentile(toCommit, 0.5);
        state.counters["durable_p99_ms"] = percentile(toCommit, 0.99);
        state.counters["db_p50_ms"] = percentile(toDatabase, 0.5);
        state.counters["db_p99_ms"] = percentile(toDatabase, 0.99);
        // Counts every change signal of the measuring loop, including those raised by saves and in
        // the idle pauses.
        state.counters["updates_per_shot"] = static_cast<double>(updates) / kShots;
        // The samples whose row was committed before the screen painted the shot (all of them, kShots).
        int durableFirst = 0;
        for (std::size_t i = 0; i < toCommit.size(); ++i) {
            // Compares the two times of one shot; equal times count as durable first.
            durableFirst += toCommit[i] <= toScreen[i] ? 1 : 0;
        }
        state.counters["durable_before_screen"] = durableFirst;
        state.counters["tcp_rtt_p50_ms"] = percentile(bare, 0.5);
        state.counters["tcp_rtt_p99_ms"] = percentile(bare, 0.99);
        // The tiny floor keeps the ratios below from dividing by zero.
        const double bareP50 = std::max(percentile(bare, 0.5), 1e-6);
        state.counters["commit_p50_ms"] = percentile(bareCommitMs, 0.5);
        state.counters["commit_p99_ms"] = percentile(bareCommitMs, 0.99);
        state.counters["screen_p50_x_rtt"] = percentile(toScreen, 0.5) / bareP50;
        state.counters["db_p50_x_rtt"] = percentile(toDatabase, 0.5) / bareP50;
        state.counters["durable_p50_x_rtt"] = percentile(toCommit, 0.5) / bareP50;
        navigator.close();
        controller->disposeHomeScreen();
    }
}
// One iteration already holds all the shots. Its own time includes setup and at least 4 s of idle
// pauses (200 x 20 ms), so the results are in the counters.
BENCHMARK(BM_ShotLatency)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Set before the application object and the benchmark exist, so code that reads the variable
    // later finds it.
    qputenv("TARVEX_NETWORK", "loopback");
    return tarvex::bench::runSilentBenchmarks<QApplication>(argc, argv);
}
