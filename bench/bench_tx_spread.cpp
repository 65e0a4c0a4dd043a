// The DI Vedevu per-shot step over one 60-shot run on the real database: the run's group measured
// again (one smallest enclosing circle over every shot so far) and the run row written, shot after
// shot, through the lane service. Beside it, in the same run, the bare reference: the same circle
// from analysis plus a raw SQLite update of the same row with a statement compiled once.
#include "training/enclosing_circle.h"
#include "bench/bare_connection.h"
#include "bench/silent_bench_main.h"
#include "modes/challenges/spread_trainer/tx_spread_service.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "tests/support/test_home.h"

#include <QCoreApplication>
#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace tarvex;
using namespace tarvex::modes;

namespace
{

void addSpreadSessionRow(storage::Database& db, const QString& id)
{
    db.insert(QStringLiteral("sessions"),
        Json { { "id", id }, { "playerId", "p" }, { "matchType", "MatchMode.txSpread" },
            { "targetType", "TargetType.airPistol" }, { "status", "in_progress" }, { "totalScore", 0 },
            { "totalDecimalScore", 0.0 }, { "startTime", "t" }, { "currentPhase", "MatchPhase.match" },
            { "lastUpdated", "t" }, { "createdAt", "t" }, { "updatedAt", "t" } });
}

struct SpreadBenchHome {
    test::TestHome home;
    storage::DatabaseHelper helper { storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) } };
    storage::Database* db = QCoro::waitFor(helper.database());

    SpreadBenchHome()
    {
        db->insert(QStringLiteral("players"),
            Json { { "id", "p" }, { "name", "p" }, { "createdAt", "t" }, { "updatedAt", "t" }, { "pin", "1" } });
    }
};

// A tight group on a spiral, every shot inside the beginner threshold.
training::Shot spiralShot(int i)
{
    training::Shot shot;
    shot.x = std::cos(i * 0.7) * (1.0 + 0.2 * i);
    shot.y = std::sin(i * 0.7) * (1.0 + 0.2 * i);
    shot.score = 10;
    shot.decimalScore = 10.2;
    return shot;
}

void BM_TxSpreadShots(benchmark::State& state)
{
    SpreadBenchHome h;
    TXSpreadService service(h.helper, ChallengeServiceKind::lane);
    QCoro::waitFor(service.initialize(QStringLiteral("p"), training::EventType::airPistol10m));
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString id = QStringLiteral("s%1").arg(++runs);
        addSpreadSessionRow(*h.db, id);
        QCoro::waitFor(service.startSpreadSession(id, TXSpreadStage::beginner));
        state.ResumeTiming();
        for (int i = 0; i < TXSpreadSession::kShotsPerRun; ++i) {
            benchmark::DoNotOptimize(QCoro::waitFor(service.processShot(spiralShot(i))).spread);
        }
        // The application's loop turns after a run, and its connection copies its log back on that
        // turn: without it the log grew to its bound over the runs and every page a shot read was looked
        // for in it. The reference turns it at the same place, so the pair does the same work.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_TxSpreadShots)->Unit(benchmark::kMicrosecond)->Iterations(100);

// Bare reference: the circle over the shots so far and the run row updated with all its columns.
void BM_BareTxSpreadShots(benchmark::State& state)
{
    SpreadBenchHome h;
    bench::BareConnection bare(h.db->path());
    sqlite3_stmt* insert = bare.prepare(
        "INSERT OR REPLACE INTO tx_spread_sessions (id, sessionId, playerId, eventType, stage, spreadThreshold, "
        "startTime) VALUES (?, ?, 'p', 'airPistol10m', 'beginner', 60.0, '2026-12-19T11:00:00.000')");
    sqlite3_stmt* update = bare.prepare(
        "UPDATE tx_spread_sessions SET sessionId = ?, playerId = 'p', eventType = 'airPistol10m', stage = "
        "'beginner', isSuccess = 0, totalShots = ?, seriesPassed = ?, seriesFailed = 0, seriesSpreads = ?, "
        "seriesResults = ?, shotScores = ?, spreadThreshold = 60.0, startTime = '2026-12-19T11:00:00.000', endTime "
        "= NULL, duration = 0, failedSeriesIndex = NULL, failedAtShot = NULL, failureReason = NULL, metadata = "
        "'{}' WHERE id = ?");
    int runs = 0;
    double checksum = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string session = "b" + std::to_string(++runs);
        addSpreadSessionRow(*h.db, QString::fromStdString(session));
        const std::string id = session + "_tx_spread";
        bench::BareConnection::bindText(insert, 1, id);
        bench::BareConnection::bindText(insert, 2, session);
        bench::BareConnection::run(insert);
        state.ResumeTiming();
        QList<training::Shot> shots;
        std::string scores;
        for (int i = 0; i < TXSpreadSession::kShotsPerRun; ++i) {
            shots.append(spiralShot(i));
            checksum += 2.0 * training::minEnclosingCircle(shots, false).radius;
            scores += scores.empty() ? "10.2" : ",10.2";
            bench::BareConnection::bindText(update, 1, session);
            sqlite3_bind_int(update, 2, i + 1);
            sqlite3_bind_int(update, 3, (i + 1) / 10);
            bench::BareConnection::bindText(update, 4, "");
            bench::BareConnection::bindText(update, 5, "");
            bench::BareConnection::bindText(update, 6, scores);
            bench::BareConnection::bindText(update, 7, id);
            bench::BareConnection::run(update);
        }
        QCoreApplication::processEvents();
    }
    benchmark::DoNotOptimize(checksum);
}
BENCHMARK(BM_BareTxSpreadShots)->Unit(benchmark::kMicrosecond)->Iterations(100);

} // namespace

int main(int argc, char** argv)
{
    return bench::runSilentBenchmarks<QCoreApplication>(argc, argv);
}
