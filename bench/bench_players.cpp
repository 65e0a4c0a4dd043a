/*
 * Times the export and the import of a player with 125, 250 or 500 sessions, next to a plain JSON
 * parse and dump of the same exported file. The fixture for a size is built by the first benchmark
 * that asks for it, before its timed loop, and is then shared: the export reads its database, the
 * import and the JSON reference read its file. The services are asynchronous, so playersFinish
 * runs the event loop until a task has ended and hands back its value or its exception. Imports
 * write to databases of their own and leave the shared one as it was.
 */
#include "bench/silent_bench_main.h"
#include "platform/json.h"
#include "players/player.h"
#include "players/player_file_service.h"
#include "players/player_repository.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "training/session.h"
#include "training/session_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

using tarvex::Json;
using tarvex::storage::DatabaseHelper;
using tarvex::storage::StorageSettings;
using namespace tarvex::players;
using namespace tarvex::training;

namespace
{

// Stores either the value or the exception and sets done last, so the waiting loop finds the
// outcome in place. The optional lets T be a type without a default constructor. All three
// pointers must stay valid until done is true.
template <typename T>
QCoro::Task<> playersInto(QCoro::Task<T> task, std::optional<T>* out, std::exception_ptr* error, bool* done)
{
    try {
        *out = co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}

// There is no std::optional<void>, so a task without a value is wrapped into one that yields true
// and can go through playersFinish. An exception still passes through the co_await.
QCoro::Task<bool> voidAsBool(QCoro::Task<> task)
{
    co_await std::move(task);
    co_return true;
}

template <typename T> T playersFinish(QCoro::Task<T> task)
{
    std::optional<T> out;
    std::exception_ptr error;
    bool done = false;
    // The returned task is dropped on purpose: a QCoro coroutine runs on without its handle, and
    // the locals it points to live until the loop below has seen done.
    playersInto(std::move(task), &out, &error, &done);
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    if (error) {
        std::rethrow_exception(error);
    }
    // Without an error the optional is filled; moving the value out also works for types that
    // can't be copied.
    return std::move(*out);
}

// One database with its services.
struct PlayersHome {
    // Declared first and so destroyed last, after the three services that were built on it.
    std::unique_ptr<DatabaseHelper> helper;
    std::unique_ptr<PlayerRepository> players;
    std::unique_ptr<SessionStore> store;
    std::unique_ptr<PlayerFileService> files;

    explicit PlayersHome(const QString& path)
    {
        helper = std::make_unique<DatabaseHelper>(StorageSettings { path });
        players = std::make_unique<PlayerRepository>(*helper);
        store = std::make_unique<SessionStore>(*helper);
        files = std::make_unique<PlayerFileService>(*helper, *players, *store);
        // Opens the database already here, so that neither the export nor the import pays for it
        // in its timed part.
        playersFinish(helper->database());
    }
};

// Builds a complete session of six series with ten shots from its number alone: number 7 gets the
// id "bench-7", its third series "bench-7-2", and it starts seven hours after number 0.
Session benchSession(int number, const QString& playerId)
{
    Session session { .id = QStringLiteral("bench-%1").arg(number) };
    session.playerId = playerId;
    session.matchType = MatchMode::match60;
    session.targetType = TargetType::airRifle;
    session.status = QStringLiteral("complete");
    session.startTime = QDateTime(QDate(2024, 1, 1), QTime(8, 0)).addSecs(3600LL * number);
    session.currentPhase = MatchPhase::complete;
    for (int s = 0; s < 6; ++s) {
        Series series { .id = session.id + QStringLiteral("-%1").arg(s) };
        series.sessionId = session.id;
        series.index = s;
        for (int k = 0; k < 10; ++k) {
            Shot shot;
            shot.x = 0.1 * k - 0.3 * s;
            shot.y = 0.2 * s - 0.05 * k;
            shot.score = 10;
            // Runs from 10.0 to 10.7 and starts again at k = 8, so it stays in step with the fixed
            // whole score of 10.
            shot.decimalScore = 10.0 + 0.1 * (k % 8);
            shot.index = k;
            // Series start 60 seconds apart and a series lasts 45, so the times keep rising
            // through the session; the last shot comes at 300 + 45 = 345 seconds.
            shot.timestamp = session.startTime.addSecs(60 * s + 5 * k);
            series.shots.append(shot);
        }
        session.series.append(series);
    }
    return session;
}

// A player with the given number of 60-shot sessions, and its exported file; made once per size.
struct PlayerFixture {
    // Declared before home, so the database is closed before its folder is deleted.
    QTemporaryDir dir;
    std::unique_ptr<PlayersHome> home;
    Player player;
    QString file;
};

PlayerFixture& fixture(int sessions)
{
    static std::map<int, std::unique_ptr<PlayerFixture>> made;
    // A size not seen before gets an empty pointer here, which is what the check below tests.
    auto& slot = made[sessions];
    if (!slot) {
        slot = std::make_unique<PlayerFixture>();
        // Set before the services are made, so that paths taken from these variables lead into the
        // temporary folder. They hold for the whole process and so point to the fixture made last.
        qputenv("HOME", slot->dir.path().toUtf8());
        qputenv("XDG_DATA_HOME", slot->dir.filePath(QStringLiteral("data")).toUtf8());
        slot->home = std::make_unique<PlayersHome>(slot->dir.filePath(QStringLiteral("source.db")));
        slot->player = Player { .id = QStringLiteral("bench-player"),
            .name = QStringLiteral("Bench Player"),
            .pin = QStringLiteral("1234") };
        // The player is stored before the sessions that carry its id.
        playersFinish(slot->home->players->createPlayer(slot->player));
        for (int i = 0; i < sessions; ++i) {
            playersFinish(
                voidAsBool(slot->home->store->saveSessionCritical(benchSession(i, slot->player.id))));
        }
        slot->file = slot->dir.filePath(QStringLiteral("bench.txplayer"));
        PlayerFileService::writeDocument(
            slot->file, playersFinish(slot->home->files->buildPlayerExportMap(slot->player)));
    }
    return *slot;
}

void BM_ExportPlayer(benchmark::State& state)
{
    PlayerFixture& f = fixture(static_cast<int>(state.range(0)));
    // Each iteration writes to this same path, so the size read after the loop is that of the last
    // export.
    const QString target = f.dir.filePath(QStringLiteral("export.txplayer"));
    for (auto _ : state) {
        PlayerFileService::writeDocument(
            target, playersFinish(f.home->files->buildPlayerExportMap(f.player)));
    }
    state.counters["file_bytes"] = static_cast<double>(QFileInfo(target).size());
    // Counts sessions, not exports: 5 iterations with 500 sessions make 2,500 items, so the rates
    // of the three sizes can be compared.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExportPlayer)->Arg(125)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ImportPlayer(benchmark::State& state)
{
    PlayerFixture& f = fixture(static_cast<int>(state.range(0)));
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new database for each iteration of the loop, or the second import would meet the
        // player left by the first. It is made while timing is paused.
        auto target
            = std::make_unique<PlayersHome>(f.dir.filePath(QStringLiteral("import-%1.db").arg(run++)));
        state.ResumeTiming();
        const auto result
            = playersFinish(target->files->importFiles({ { QStringLiteral("bench.txplayer"), f.file } }));
        state.PauseTiming();
        // Success shows only in the wording of the message, so this ending must match the
        // service's text exactly.
        if (result.isEmpty() || !result.first().second.endsWith(QStringLiteral("imported successfully."))) {
            state.SkipWithError("the import failed");
        }
        // Closing the database is kept out of the measured time too. Timing must run again
        // afterwards, because the next iteration begins by pausing it.
        target.reset();
        state.ResumeTiming();
    }
    state.counters["file_bytes"] = static_cast<double>(QFileInfo(f.file).size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ImportPlayer)->Arg(125)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);

// The bare reference: parse and encode the same file with the JSON library alone.
void BM_BareJsonParseAndDump(benchmark::State& state)
{
    PlayerFixture& f = fixture(static_cast<int>(state.range(0)));
    QFile file(f.file);
    file.open(QIODevice::ReadOnly);
    // Read before the loop, so the reference measures the JSON work without any file access.
    const std::string text = file.readAll().toStdString();
    for (auto _ : state) {
        const Json document = Json::parse(text);
        benchmark::DoNotOptimize(document.dump().size());
    }
    state.counters["file_bytes"] = static_cast<double>(text.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareJsonParseAndDump)
    ->Arg(125)
    ->Arg(250)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return tarvex::bench::runSilentBenchmarks<QCoreApplication>(argc, argv);
}
