#include "bench/bare_connection.h"
#include "bench/silent_bench_main.h"
#include "storage/database_helper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <QCoroTask>

#include <benchmark/benchmark.h>

using tarvex::Json;
using tarvex::storage::Database;
using tarvex::storage::DatabaseHelper;
using tarvex::storage::StorageSettings;

namespace
{

QCoro::Task<> openInto(DatabaseHelper& helper, Database*& out)
{
    out = co_await helper.database();
}

// The plain helper never suspends while it opens, so the task has finished when this returns.
Database* openNow(DatabaseHelper& helper)
{
    Database* db = nullptr;
    openInto(helper, db);
    return db;
}

void removeDatabase(const QString& path)
{
    for (const char* suffix : { "", "-wal", "-shm" }) {
        QFile::remove(path + QLatin1String(suffix));
    }
}

void BM_CreateFreshDatabase(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tarvex.db"));
    for (auto _ : state) {
        state.PauseTiming();
        removeDatabase(path);
        state.ResumeTiming();
        DatabaseHelper helper(StorageSettings { path });
        if (!openNow(helper)) {
            state.SkipWithError("open failed");
            break;
        }
    }
}
BENCHMARK(BM_CreateFreshDatabase)->Unit(benchmark::kMillisecond);

void BM_OpenExistingDatabase(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tarvex.db"));
    {
        DatabaseHelper helper(StorageSettings { path });
        openNow(helper);
    }
    for (auto _ : state) {
        DatabaseHelper helper(StorageSettings { path });
        if (!openNow(helper)) {
            state.SkipWithError("open failed");
            break;
        }
    }
}
BENCHMARK(BM_OpenExistingDatabase)->Unit(benchmark::kMicrosecond);

// One completed 60-shot match as the session save writes it: the session row, six series of ten
// shots and the metadata row, in one transaction.
void BM_WriteSixtyShotSession(benchmark::State& state)
{
    QTemporaryDir dir;
    DatabaseHelper helper(StorageSettings { dir.filePath(QStringLiteral("tarvex.db")) });
    Database* db = openNow(helper);
    if (!db) {
        state.SkipWithError("open failed");
        return;
    }
    const QString now = QStringLiteral("2025-03-04T09:15:02.123");
    qint64 timestamp = 1741079702123;
    for (auto _ : state) {
        const QString sessionId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        db->transaction([&](Database& tx) {
            tx.insert(QStringLiteral("sessions"),
                Json { { "id", sessionId }, { "playerId", "builtin-guest" },
                    { "matchType", "MatchMode.match60" }, { "targetType", "TargetType.airRifle" },
                    { "eventType", "airRifle10m" }, { "status", "complete" }, { "startTime", now },
                    { "currentPhase", "MatchPhase.complete" }, { "lastUpdated", now }, { "createdAt", now },
                    { "updatedAt", now } });
            int total = 0;
            double decimalTotal = 0.0;
            for (int s = 0; s < 6; ++s) {
                const QString seriesId = QUuid::createUuid().toString(QUuid::WithoutBraces);
                tx.insert(QStringLiteral("series"),
                    Json { { "id", seriesId }, { "sessionId", sessionId }, { "seriesIndex", s },
                        { "isComplete", 1 }, { "startTime", now }, { "endTime", now } });
                for (int i = 0; i < 10; ++i) {
                    const double decimal = 9.5 + (i % 5) * 0.2;
                    tx.insert(QStringLiteral("shots"),
                        Json { { "seriesId", seriesId }, { "x", 1.25 * i }, { "y", -0.5 * s },
                            { "score", int(decimal) }, { "decimalScore", decimal },
                            { "isInnerTen", decimal >= 10.2 ? 1 : 0 }, { "timestamp", ++timestamp },
                            { "shotIndex", i } });
                    total += int(decimal);
                    decimalTotal += decimal;
                }
            }
            tx.update(QStringLiteral("sessions"),
                Json { { "totalScore", total }, { "totalDecimalScore", decimalTotal } },
                QStringLiteral("id = ?"), { sessionId });
            tx.insert(QStringLiteral("session_metadata"),
                Json { { "id", sessionId + QStringLiteral("_meta") }, { "sessionId", sessionId },
                    { "seriesCompleted", 6 }, { "shotsFired", 60 } });
        });
        // The connection copies its log back on the loop's next turn, as between two saves of the
        // running program; without the turn the log would only be copied at its bound.
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_WriteSixtyShotSession)->Unit(benchmark::kMicrosecond);

// The bare-SQLite reference: the same rows in one transaction through the C API, statements
// compiled once, on a second connection to the same file.
void BM_BareWriteSixtyShotSession(benchmark::State& state)
{
    QTemporaryDir dir;
    DatabaseHelper helper(StorageSettings { dir.filePath(QStringLiteral("tarvex.db")) });
    if (!openNow(helper)) {
        state.SkipWithError("open failed");
        return;
    }
    using tarvex::bench::BareConnection;
    BareConnection bare(helper.databasePath());
    // Its log copied back on the loop's turn after each commit, as the application's connection.
    bare.deferCheckpointsToLoop();
    sqlite3_stmt* session
        = bare.prepare("INSERT INTO sessions (id, playerId, matchType, targetType, eventType, status, "
                       "startTime, currentPhase, "
                       "lastUpdated, createdAt, updatedAt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    sqlite3_stmt* series
        = bare.prepare("INSERT INTO series (id, sessionId, seriesIndex, isComplete, startTime, "
                       "endTime) VALUES (?, ?, ?, ?, ?, ?)");
    sqlite3_stmt* shot = bare.prepare("INSERT INTO shots (seriesId, x, y, score, decimalScore, isInnerTen, "
                                      "timestamp, shotIndex) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    sqlite3_stmt* totals
        = bare.prepare("UPDATE sessions SET totalScore = ?, totalDecimalScore = ? WHERE id = ?");
    sqlite3_stmt* metadata = bare.prepare(
        "INSERT INTO session_metadata (id, sessionId, seriesCompleted, shotsFired) VALUES (?, ?, ?, ?)");
    const std::string now = "2025-03-04T09:15:02.123";
    std::int64_t timestamp = 1741079702123;
    for (auto _ : state) {
        const std::string sessionId = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
        bare.exec("BEGIN");
        int column = 0;
        for (const std::string& text :
            { sessionId, std::string("builtin-guest"), std::string("MatchMode.match60"),
                std::string("TargetType.airRifle"), std::string("airRifle10m"), std::string("complete"), now,
                std::string("MatchPhase.complete"), now, now, now }) {
            BareConnection::bindText(session, ++column, text);
        }
        BareConnection::run(session);
        int total = 0;
        double decimalTotal = 0.0;
        for (int s = 0; s < 6; ++s) {
            const std::string seriesId = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
            BareConnection::bindText(series, 1, seriesId);
            BareConnection::bindText(series, 2, sessionId);
            sqlite3_bind_int64(series, 3, s);
            sqlite3_bind_int64(series, 4, 1);
            BareConnection::bindText(series, 5, now);
            BareConnection::bindText(series, 6, now);
            BareConnection::run(series);
            for (int i = 0; i < 10; ++i) {
                const double decimal = 9.5 + (i % 5) * 0.2;
                BareConnection::bindText(shot, 1, seriesId);
                sqlite3_bind_double(shot, 2, 1.25 * i);
                sqlite3_bind_double(shot, 3, -0.5 * s);
                sqlite3_bind_int64(shot, 4, int(decimal));
                sqlite3_bind_double(shot, 5, decimal);
                sqlite3_bind_int64(shot, 6, decimal >= 10.2 ? 1 : 0);
                sqlite3_bind_int64(shot, 7, ++timestamp);
                sqlite3_bind_int64(shot, 8, i);
                BareConnection::run(shot);
                total += int(decimal);
                decimalTotal += decimal;
            }
        }
        sqlite3_bind_int64(totals, 1, total);
        sqlite3_bind_double(totals, 2, decimalTotal);
        BareConnection::bindText(totals, 3, sessionId);
        BareConnection::run(totals);
        BareConnection::bindText(metadata, 1, sessionId + "_meta");
        BareConnection::bindText(metadata, 2, sessionId);
        sqlite3_bind_int64(metadata, 3, 6);
        sqlite3_bind_int64(metadata, 4, 60);
        BareConnection::run(metadata);
        bare.exec("COMMIT");
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_BareWriteSixtyShotSession)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    tarvex::bench::startAsTheHost();
    QCoreApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
