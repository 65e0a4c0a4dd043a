/*
 * Times the loading of the analysis for a 90-minute biometric recording, and beside it a plain
 * SQLite read of the same focus, beat and heart rows. Both benchmarks use one database in a
 * temporary folder, filled on the first call to recording() and kept until the program ends. The
 * load goes through the application's DatabaseHelper and reader, while the bare read opens its own
 * read-only connection to the same file.
 */
#include "biometrics/data/biometric_data_reader.h"
#include "biometrics/data/velorin_analysis_load.h"
#include "storage/database.h"
#include "storage/database_helper.h"

#include "bench/silent_bench_main.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <QCoroTask>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <memory>

using namespace tarvex;

namespace
{

constexpr qint64 kBenchStart = 1766000000000;
constexpr int kShots = 60;
constexpr qint64 kSpanMs = 90LL * 60 * 1000;

// A 90-minute recording of one shooter: focus at 10 a second, a beat a second, 60 shots in six series.
struct Recording {
    Recording()
        : helper(std::make_unique<storage::DatabaseHelper>(
              storage::StorageSettings { dir.filePath(QStringLiteral("tarvex.db")) }))
    {
        storage::Database& db = *QCoro::waitFor(helper->database());
        db.execute(QStringLiteral("INSERT INTO players (id, name, createdAt, updatedAt, pin) VALUES ('p1', 'Ana', 'x', 'x', '')"));
        db.execute(QStringLiteral("INSERT INTO sessions (id, playerId, matchType, status, startTime, currentPhase, lastUpdated, "
                                  "createdAt, updatedAt) VALUES ('s1', 'p1', 'match60', 'complete', 'x', 'match', 'x', 'x', 'x')"));
        // The focus, beat and heart rows carry only the recording id rec; this row ties that id to
        // player p1. It is a different id from session s1, and the load is given both.
        db.execute(QStringLiteral("INSERT INTO biometric_samples (sessionId, playerId, lane, ts, focus, distraction, blink) "
                                  "VALUES ('rec', 'p1', 1, ?, 70, 5, 0)"),
            { Json(kBenchStart) });
        // One transaction holds all 64,800 inserts (54,000 focus, 5,400 beats, 5,400 heart rates);
        // otherwise each would be committed by itself.
        db.execute(QStringLiteral("BEGIN"));
        for (qint64 t = 0; t < kSpanMs; t += 100) {
            // Focus climbs from 55 to 94 and starts over every 4 seconds, so t = 4100 gives 56; a
            // blink falls on every seventh second.
            db.execute(QStringLiteral("INSERT INTO focus_samples (session_id, timestamp, focus, distraction, blink_detected, alpha) "
                                      "VALUES ('rec', ?, ?, 1, ?, 35)"),
                { Json(kBenchStart + t), Json(55.0 + double((t / 100) % 40)), Json(t % 7000 == 0 ? 1 : 0) });
            if (t % 1000 == 0) {
                db.execute(QStringLiteral("INSERT INTO rpeaks (session_id, timestamp, sample_time, rr_ms) VALUES ('rec', ?, ?, ?)"),
                    { Json(kBenchStart + t), Json(kBenchStart + t), Json(800.0 + double(t % 5000) / 100.0) });
                db.execute(QStringLiteral("INSERT INTO ecg_samples (session_id, timestamp, bpm) VALUES ('rec', ?, 74)"),
                    { Json(kBenchStart + t) });
            }
        }
        db.execute(QStringLiteral("COMMIT"));
        for (int s = 0; s < 6; ++s) {
            training::Series one;
            for (int i = 0; i < kShots / 6; ++i) {
                training::Shot shot;
                // Shots are 88,000 ms apart, the first a minute in: s = 2, i = 3 falls 23 * 88,000
                // + 60,000 = 2,084,000 ms after the start, and the last shot at 5,252,000, still
                // inside the recording. The 10 is the series length, so it has to stay equal to
                // kShots / 6.
                shot.timestamp = QDateTime::fromMSecsSinceEpoch(kBenchStart + 60000 + (s * 10 + i) * (kSpanMs - 120000) / kShots);
                shot.score = 10;
                shot.decimalScore = 10.2;
                one.shots.append(shot);
            }
            series.append(one);
        }
        player.id = QStringLiteral("p1");
        player.name = QStringLiteral("Ana");
        player.eventType = training::EventType::airRifle10m;
    }

    // Declared before helper: the helper's initializer needs the path, and the folder must outlive
    // the database opened in it.
    QTemporaryDir dir;
    std::unique_ptr<storage::DatabaseHelper> helper;
    QList<training::Series> series;
    players::Player player;
};

Recording& recording()
{
    static Recording fixture;
    return fixture;
}

void BM_VelorinAnalysisLoad(benchmark::State& state)
{
    Recording& fixture = recording();
    for (auto _ : state) {
        auto result = std::make_shared<biometrics::VelorinAnalysisState>();
        biometrics::VelorinAnalysisInput input { QStringLiteral("rec"), QStringLiteral("s1"), fixture.series, fixture.player,
            fixture.helper.get(), std::make_shared<biometrics::BiometricDataReader>(fixture.helper.get(), QStringLiteral("p1")) };
        QCoro::waitFor(biometrics::loadAnalysis(std::move(input), result, [] { return true; }));
        benchmark::DoNotOptimize(result->everyShotRows);
    }
    state.counters["shots"] = kShots;
    // Inverted, this is the seconds of one pass divided by 60 * 1e-6, hence microseconds per shot:
    // a pass of 30 ms shows 500.
    state.counters["us_per_shot"] = benchmark::Counter(
        kShots * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The bare reference: the same focus, beat and heart rows read once with plain SQLite.
void BM_BareRecordingRead(benchmark::State& state)
{
    // Fetched before the open below, because a read-only open does not create the database file.
    Recording& fixture = recording();
    sqlite3* db = nullptr;
    sqlite3_open_v2(qPrintable(fixture.dir.filePath(QStringLiteral("tarvex.db"))), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        double sum = 0;
        for (const char* sql : { "SELECT timestamp, focus, blink_detected, alpha FROM focus_samples WHERE session_id = 'rec' ORDER BY timestamp",
                 "SELECT timestamp, rr_ms FROM rpeaks WHERE session_id = 'rec' ORDER BY sample_time",
                 "SELECT timestamp, bpm FROM ecg_samples WHERE session_id = 'rec' ORDER BY timestamp" }) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
            while (sqlite3_step(statement) == SQLITE_ROW) {
                // The sum takes in both columns, so their reads cannot be dropped as unused.
                sum += sqlite3_column_double(statement, 1) + double(sqlite3_column_int64(statement, 0) % 7);
            }
            sqlite3_finalize(statement);
        }
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close(db);
}

} // namespace

BENCHMARK(BM_VelorinAnalysisLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRecordingRead)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return tarvex::bench::runSilentBenchmarks<QCoreApplication>(argc, argv);
}
