// The finals: engine steps per second over seeded random complete finals (commands and shots), and
// one shot from the session's intake to its committed transaction (the finals shot row and the
// snapshot) on the real database. Beside them, in the same run, the bare references: the engine
// state written as JSON alone, and a raw SQLite transaction holding one shot row and one snapshot
// update of the same size.
#include "audio/finals_voice_backend.h"
#include "bench/silent_bench_main.h"
#include "competition/finals/announcer.h"
#include "competition/finals/finals_engine.h"
#include "competition/finals/finals_repository.h"
#include "competition/finals/finals_session_service.h"
#include "competition/finals/finals_snapshot.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"
#include "training/shot.h"

#include "app/competition/finals/tests/manual_finals_clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <cstdio>
#include <random>

using namespace tarvex;
using namespace tarvex::finals;

namespace
{

struct FinalsFigures {
    double stepNs = 0;
    double stateJsonNs = 0;
    double shotCommitNs = 0;
    double bareCommitNs = 0;
    double firstShotNs = 0;
    double lastShotNs = 0;
};

FinalsFigures& figures()
{
    static FinalsFigures f;
    return f;
}

QList<FinalsEntry> benchEntries(const QString& finalId)
{
    QList<FinalsEntry> entries;
    for (int lane = 1; lane <= 8; ++lane) {
        FinalsEntry entry
            = newFinalsEntry(finalId, QStringLiteral("Finalist %1").arg(lane), QualSource::issfElectronic);
        entry.lane = lane;
        entry.startRank = lane;
        entries.append(entry);
    }
    return entries;
}

double benchScore(std::mt19937& random)
{
    return (random() % 3 == 0) ? 10.0 : (85 + static_cast<int>(random() % 25)) / 10.0;
}

// One complete final as the range officer runs it; answers the engine steps taken.
int runOneFinal(std::mt19937& random)
{
    FinalsEngine engine = FinalsEngine::fromEntries(benchEntries(QStringLiteral("b")), FinalsMode::roAssist);
    int steps = 0;
    const auto command = [&](FinalsCommand c) {
        ++steps;
        return engine.dispatchFinalsCommand(c);
    };
    command(FinalsCommand::start);
    command(FinalsCommand::timeExpired);
    command(FinalsCommand::beginShooting);
    while (engine.state().stage != FinalsStage::complete && steps < 2000) {
        const FinalsEngineState& s = engine.state();
        if (!s.armedLanes.isEmpty()) {
            const QList<int> lanes = s.armedLanes;
            for (int lane : lanes) {
                ++steps;
                engine.applyShot({ lane, benchScore(random), 0.5, -0.5 });
            }
            continue;
        }
        if (s.stage == FinalsStage::shootOff) {
            command(FinalsCommand::resolveShootOff);
        } else if (s.pendingEliminationAfter) {
            if (command(FinalsCommand::eliminate).size() == 1) {
                command(FinalsCommand::startShootOff);
            }
        } else {
            command(FinalsCommand::nextStage);
        }
    }
    return engine.state().stage == FinalsStage::complete ? steps : -1;
}

void BM_FinalsEngineSteps(benchmark::State& state)
{
    std::mt19937 random(20261217u);
    qint64 steps = 0;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        const int taken = runOneFinal(random);
        if (taken < 0) {
            state.SkipWithError("a final did not reach its medals");
            break;
        }
        steps += taken;
    }
    figures().stepNs = double(clock.nsecsElapsed()) / double(steps);
    state.counters["steps_per_s"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FinalsEngineSteps);

// Bare reference for the engine: the state of a final at shot 20 written as JSON text.
void BM_BareStateJson(benchmark::State& state)
{
    std::mt19937 random(7u);
    FinalsEngine engine = FinalsEngine::fromEntries(benchEntries(QStringLiteral("b")), FinalsMode::roAssist);
    engine.dispatchFinalsCommand(FinalsCommand::beginShooting);
    for (int shot = 0; shot < 20; ++shot) {
        for (int lane = 1; lane <= 8; ++lane) {
            FinalsEngineState s = engine.state();
            s.entries[lane - 1].shots.append({ benchScore(random), 0.5, 0.5, false });
            engine = FinalsEngine(s);
        }
    }
    qint64 runs = 0;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        benchmark::DoNotOptimize(engineStateToJson(engine.state()).dump());
        ++runs;
    }
    figures().stateJsonNs = double(clock.nsecsElapsed()) / double(runs);
}
BENCHMARK(BM_BareStateJson);

template <typename T> T finishTask(QCoro::Task<T> task)
{
    auto done = std::make_shared<std::optional<T>>();
    [](QCoro::Task<T> t, std::shared_ptr<std::optional<T>> out) -> QCoro::Task<> {
        *out = co_await std::move(t);
    }(std::move(task), done);
    tarvex::test::waitUntil([&done] { return done->has_value(); }, 10000);
    return **done;
}

// One shot from the intake to its committed step: the finals shot row and the snapshot.
void BM_FinalsShotCommit(benchmark::State& state)
{
    tarvex::test::TestHome home;
    storage::DatabaseHelper helper(storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) });
    storage::Database* db = finishTask(helper.database());
    FinalsRepository repository(helper);
    audio::FinalsVoiceBackend backend;
    Announcer announcer(backend);
    announcer.setStyle(AnnouncementStyle::tonesText);
    FinalsSessionHooks hooks;
    hooks.startRelayOnTargets = [](Final, QList<FinalsEntry> entries) -> QCoro::Task<QList<int>> {
        QList<int> lanes;
        for (const FinalsEntry& e : entries) {
            lanes.append(e.lane);
        }
        co_return lanes;
    };
    auto clock = std::make_shared<finals::test::ManualFinalsClock>();
    std::unique_ptr<FinalsSessionService> session;
    std::mt19937 random(11u);
    qint64 shots = 0;
    qint64 shotNs = 0;
    qint64 firstNs = 0;
    qint64 firstCount = 0;
    qint64 lastNs = 0;
    qint64 lastCount = 0;
    const auto newFinal = [&] {
        session = std::make_unique<FinalsSessionService>(repository, announcer, hooks, clock);
        Final final = finals::newFinal(QStringLiteral("c1"), QStringLiteral("airRifle10m"));
        finishTask([](FinalsRepository& repo, Final f, QList<FinalsEntry> e) -> QCoro::Task<bool> {
            co_await repo.saveNewFinalWithEntries(f, e, {});
            co_return true;
        }(repository, final, benchEntries(final.id)));
        finishTask(session->startFinal(final.id));
        session->sendFinalsCommand(FinalsCommand::beginShooting);
    };
    newFinal();
    for (auto _ : state) {
        state.PauseTiming();
        const FinalsEngineState& s = session->engine()->state();
        if (s.stage == FinalsStage::complete) {
            session->closeFinal();
            newFinal();
        }
        while (session->engine()->state().armedLanes.isEmpty()) {
            const FinalsEngineState& now = session->engine()->state();
            if (session->awaitingConfirm()) {
                session->confirmWindow();
            } else if (now.stage == FinalsStage::shootOff) {
                session->sendFinalsCommand(FinalsCommand::resolveShootOff);
            } else if (now.pendingEliminationAfter) {
                session->sendFinalsCommand(FinalsCommand::eliminate);
                if (session->engine()->state().pendingEliminationAfter) {
                    session->sendFinalsCommand(FinalsCommand::startShootOff);
                }
            } else {
                session->sendFinalsCommand(FinalsCommand::nextStage);
            }
            if (session->engine()->state().stage == FinalsStage::complete) {
                session->closeFinal();
                newFinal();
            }
        }
        const bool shootOff = session->engine()->state().stage == FinalsStage::shootOff;
        // The armed finalist with the fewest shots fires next, as a series window fills lane by lane.
        int lane = 0;
        qsizetype laneShots = 0;
        for (int armed : session->engine()->state().armedLanes) {
            const qsizetype count = session->engine()->state().entryOnLane(armed)->shots.size();
            if (lane == 0 || count < laneShots) {
                lane = armed;
                laneShots = count;
            }
        }
        training::Shot shot;
        shot.decimalScore = benchScore(random);
        shot.x = 0.5;
        shot.y = -0.5;
        shot.timestamp = QDateTime::fromMSecsSinceEpoch(1767261600000 + shots);
        state.ResumeTiming();
        QElapsedTimer one;
        one.start();
        session->onFinalsShot(lane, shot, false);
        const qint64 ns = one.nsecsElapsed();
        if (!shootOff && session->engine()->state().entryOnLane(lane)->shots.size() != laneShots + 1) {
            state.SkipWithError("a shot was refused: the benchmark drives the final wrongly");
            break;
        }
        shotNs += ns;
        ++shots;
        if (shootOff) {
            continue;
        }
        if (laneShots == 0) {
            firstNs += ns;
            ++firstCount;
        } else if (laneShots >= 22) {
            lastNs += ns;
            ++lastCount;
        }
    }
    session.reset();
    figures().shotCommitNs = double(shotNs) / double(shots);
    figures().firstShotNs = firstCount ? double(firstNs) / double(firstCount) : 0.0;
    figures().lastShotNs = lastCount ? double(lastNs) / double(lastCount) : 0.0;
    state.counters["us_per_shot"] = figures().shotCommitNs / 1000.0;
    Q_UNUSED(db);
}
BENCHMARK(BM_FinalsShotCommit)->Iterations(4000);

// Bare reference: raw SQLite, one transaction holding a shot row and a snapshot update of the same size.
void BM_BareShotCommit(benchmark::State& state)
{
    tarvex::test::TestHome home;
    SQLite::Database db(
        home.filePath(QStringLiteral("bare.db")).toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // The application's own connection settings, so both sides write under the same rules.
    storage::Database::applyConnectionSettings(db.getHandle(), true);
    db.exec("CREATE TABLE finals (id TEXT PRIMARY KEY, snapshot TEXT)");
    db.exec(
        "CREATE TABLE finals_shots (id INTEGER PRIMARY KEY AUTOINCREMENT, finalsId TEXT, entryId TEXT, "
        "shotNo INTEGER, stage TEXT, decimalScore REAL, x REAL, y REAL, isShootOff INTEGER, flagged INTEGER, "
        "firedAt INTEGER, afterShot INTEGER, soRound INTEGER)");
    db.exec("INSERT INTO finals (id) VALUES ('f')");
    const std::string snapshot(6000, 'x');
    SQLite::Statement insert(db,
        "INSERT INTO finals_shots (finalsId, entryId, shotNo, stage, decimalScore, x, y, isShootOff, "
        "flagged, "
        "firedAt, afterShot, soRound) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, ?, NULL, NULL)");
    SQLite::Statement update(db, "UPDATE finals SET snapshot = ? WHERE id = ?");
    qint64 rows = 0;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        SQLite::Transaction transaction(db);
        insert.bind(1, "f");
        insert.bind(2, "e");
        insert.bind(3, 7);
        insert.bind(4, "singles");
        insert.bind(5, 10.3);
        insert.bind(6, 0.5);
        insert.bind(7, -0.5);
        insert.bind(8, static_cast<int64_t>(1767261600000 + rows));
        insert.exec();
        insert.reset();
        update.bind(1, snapshot);
        update.bind(2, "f");
        update.exec();
        update.reset();
        transaction.commit();
        ++rows;
    }
    figures().bareCommitNs = double(clock.nsecsElapsed()) / double(rows);
}
BENCHMARK(BM_BareShotCommit);

void finalsClosingNote()
{
    const FinalsFigures& f = figures();
    std::printf("\nFinals engine: %.0f steps/s (%.2f us/step); the state JSON alone (8 finalists, 20 shots) "
                "%.2f us\n",
        1e9 / f.stepNs, f.stepNs / 1000.0, f.stateJsonNs / 1000.0);
    std::printf("  (step / state JSON %.3gx: not a same-work pair. A step changes the state in memory and "
                "writes nothing; the JSON is the snapshot a shot's commit writes, and that commit has its own "
                "same-work reference below)\n",
        f.stepNs / f.stateJsonNs);
    std::printf(
        "Finals shot, intake to committed step (shot row + snapshot): %.1f us; bare SQLite of the same "
        "two writes %.1f us (%.2fx); first shot of a finalist %.1f us, shots 23-24 %.1f us\n",
        f.shotCommitNs / 1000.0, f.bareCommitNs / 1000.0, f.shotCommitNs / f.bareCommitNs,
        f.firstShotNs / 1000.0, f.lastShotNs / 1000.0);
}

} // namespace

int main(int argc, char** argv)
{
    tarvex::bench::startAsTheHost();
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(bench::dropMessage);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    finalsClosingNote();
    return 0;
}
