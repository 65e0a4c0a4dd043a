// The performance records after a session: one update (the mode record and COMMON, written with
// their upserts on the real database) beside two raw SQLite upserts of the same rows, and the
// first-time rebuild of 500 stored sessions beside a raw read of the same rows. Then the coach's
// instant analysis of a 60-shot session beside a bare pass over the same shots (their group
// statistics alone).
#include "analysis/coaching/baseline_repository.h"
#include "analysis/coaching/instant_analysis.h"
#include "analysis/records/rag_migration.h"
#include "analysis/records/rag_repository.h"
#include "analysis/records/rag_service.h"
#include "analysis/records/rag_session_source.h"
#include "bench/bare_connection.h"
#include "training/shot_group_stats.h"
#include "bench/silent_bench_main.h"
#include "storage/database.h"
#include "storage/database_helper.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cmath>
#include <exception>
#include <memory>

using tarvex::Json;
using namespace tarvex;
using namespace tarvex::analysis;
using namespace tarvex::bench;
using tarvex::storage::Database;
using tarvex::storage::DatabaseHelper;
using tarvex::storage::StorageSettings;

namespace
{

// Sets done after either the result or the exception is in place, so a caller that sees done can
// read error at once. A QCoro task starts running when it is called and runs on when its handle is
// dropped, which is why nobody has to hold the task this returns. Both pointers must stay valid
// until done is true.
QCoro::Task<> recordsDone(QCoro::Task<> task, std::exception_ptr* error, bool* done)
{
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}

// Turns an asynchronous call into a blocking one: it spins the event loop on this thread until
// recordsDone reports the end. The two locals it lends out stay alive because it doesn't return
// before that.
void recordsFinish(QCoro::Task<> task)
{
    std::exception_ptr error;
    bool done = false;
    recordsDone(std::move(task), &error, &done);
    while (!done) {
        // The 10 ms limit one round of event handling, not the whole wait; a task that never ends
        // keeps this loop running.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Rethrown here, a failure reaches the synchronous caller instead of being lost in the dropped
    // coroutine.
    if (error) {
        std::rethrow_exception(error);
    }
}

QCoro::Task<Database*> openDatabase(DatabaseHelper& helper)
{
    co_return co_await helper.database();
}

const QString kPlayer = QStringLiteral("builtin-guest");
const QString kEvent = QStringLiteral("airRifle10m");

// Each n gives its own id, so no two updates of a run bring the same session, while the last score
// cycles through 600 to 624: n = 27 gives "u27" and 602.0. The 625.7 is the sum of the six series
// values, so change them together.
RagSessionSummary summaryNumber(int n)
{
    return buildRagSessionSummary(20, {}, { 104.1, 104.5, 103.9, 104.8, 104.0, 104.4 },
        QStringLiteral("u%1").arg(n), 60, 625.7, 70.0, 600.0 + n % 25);
}

// A temporary database with the services on top of it. The order of the members matters: dir
// exists before helper takes its path from it, and destruction runs backwards, so the services go
// before the helper they were built on and the folder is removed last.
struct RecordsFixture {
    QTemporaryDir dir;
    std::unique_ptr<DatabaseHelper> helper;
    // Borrowed from helper, not owned; it is set once the constructor has waited for the database
    // to open.
    Database* db = nullptr;
    std::unique_ptr<RagRepository> repository;
    std::unique_ptr<RagSessionSource> sessions;
    std::unique_ptr<RagService> service;

    RecordsFixture()
        : helper(std::make_unique<DatabaseHelper>(StorageSettings { dir.filePath(QStringLiteral("tarvex.db")) }))
    {
        Database* opened = nullptr;
        // recordsFinish takes a task without a value, so the pointer comes back through an out
        // parameter. The lambda captures nothing: its arguments are kept in the coroutine itself.
        recordsFinish([](DatabaseHelper& h, Database** out) -> QCoro::Task<> { *out = co_await openDatabase(h); }(
            *helper, &opened));
        db = opened;
        repository = std::make_unique<RagRepository>(*helper);
        sessions = std::make_unique<RagSessionSource>(*helper);
        service = std::make_unique<RagService>(*repository);
    }

    // Completed 60-shot sessions of six series, written straight into the tables.
    void addHistory(int count)
    {
        // One transaction for all rows: 500 sessions make 500 + 3,000 + 30,000 = 33,500 inserts,
        // which SQLite would otherwise commit one by one. The ids start at s0000 on each call, so
        // call this once per fixture.
        db->transaction([&](Database& tx) {
            for (int n = 0; n < count; ++n) {
                // Padded to four digits, so n = 7 gives "s0007". BM_BareBackfillRead500 builds the
                // same ids by itself; change both together.
                const QString id = QStringLiteral("s%1").arg(n, 4, 10, QLatin1Char('0'));
                // Sessions start an hour apart, from 2024-01-01T08:00:00 for n = 0 to
                // 2024-01-22T03:00:00 for n = 499. ISO text sorts in time order, so a higher n is
                // a newer session also when the column is compared as text.
                const QString start
                    = QDateTime(QDate(2024, 1, 1), QTime(8, 0)).addSecs(3600LL * n).toString(Qt::ISODate);
                tx.insert(QStringLiteral("sessions"),
                    Json { { "id", id }, { "playerId", kPlayer }, { "matchType", "MatchMode.match60" },
                        { "targetType", "TargetType.airRifle" }, { "eventType", "airRifle10m" },
                        { "status", "complete" }, { "totalScore", 600 + n % 25 }, { "decimalTotalScore", 625.5 },
                        { "startTime", start }, { "duration", 4200 }, { "currentPhase", "MatchPhase.complete" },
                        { "lastUpdated", start }, { "createdAt", start }, { "updatedAt", start } });
                for (int s = 0; s < 6; ++s) {
                    // The series id extends the session id, for example "s0007-3", and is what
                    // ties the ten shots below to their series.
                    const QString series = id + QStringLiteral("-%1").arg(s);
                    tx.insert(QStringLiteral("series"),
                        Json { { "id", series }, { "sessionId", id }, { "seriesIndex", s }, { "decimalTotalScore", 104.2 } });
                    for (int i = 0; i < 10; ++i) {
                        // Inner tens fall on i = 0, 3, 6 and 9: four in a series, 24 in a session.
                        tx.insert(QStringLiteral("shots"),
                            Json { { "seriesId", series }, { "x", 1.0 }, { "y", 2.0 }, { "score", 10 },
                                { "decimalScore", 10.4 }, { "isInnerTen", i % 3 == 0 ? 1 : 0 },
                                { "timestamp", 1'741'079'702'123 + i }, { "shotIndex", i } });
                    }
                }
            }
        });
    }
};

// A player with 20 recent sessions in both records: every further update keeps them at 20.
void BM_UpdateAfterSession(benchmark::State& state)
{
    RecordsFixture f;
    // updateAfterSession is given a mode and a summary but no player, so the player and event have
    // to be set by this load first.
    recordsFinish(f.service->loadForPlayer(kPlayer, kEvent));
    // Declared outside the loop because the timed part counts on from 20, which gives each timed
    // update a session id not used before.
    int n = 0;
    for (; n < 20; ++n) {
        recordsFinish(f.service->updateAfterSession(QStringLiteral("match60"), summaryNumber(n)));
    }
    for (auto _ : state) {
        recordsFinish(f.service->updateAfterSession(QStringLiteral("match60"), summaryNumber(n++)));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UpdateAfterSession)->Unit(benchmark::kMicrosecond);

// The bare reference: the same two rows (as the service last wrote them) upserted through the C API.
void BM_BareTwoUpserts(benchmark::State& state)
{
    RecordsFixture f;
    recordsFinish(f.service->loadForPlayer(kPlayer, kEvent));
    // The same 20 updates as in BM_UpdateAfterSession, so the rows copied below are as large as
    // those the service writes there.
    for (int n = 0; n < 20; ++n) {
        recordsFinish(f.service->updateAfterSession(QStringLiteral("match60"), summaryNumber(n)));
    }
    QList<std::vector<std::string>> rows;
    for (const QString& mode : { QStringLiteral("match60"), QStringLiteral("COMMON") }) {
        const Json map = ragToMap(*f.service->recordFor(mode));
        std::vector<std::string> values;
        // The values are later bound by position, so the keys must come in the order of the column
        // list in the INSERT below.
        for (auto it = map.begin(); it != map.end(); ++it) {
            // dump() would put quotes around a string. The key columns would then no longer match
            // the stored row, and the first upsert would insert a new row instead of updating the
            // old one.
            values.push_back(it->is_string() ? it->get<std::string>() : it->dump());
        }
        rows.append(values);
    }
    // A second connection to the same file, opened after the service has written both rows, so the
    // upserts below meet a conflict and take the update branch.
    BareConnection bare(f.db->path());
    // Prepared once, outside the loop, so parsing the SQL isn't part of the measured time. ON
    // CONFLICT needs a unique index on exactly these three columns.
    sqlite3_stmt* upsert = bare.prepare(
        "INSERT INTO player_performance_rag (player_id, event_type, match_mode, universal_stats, mode_stats, "
        "recent_sessions, lifetime_stats, expected_target, milestones, version, updated_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(player_id, event_type, match_mode) DO UPDATE SET "
        "universal_stats = excluded.universal_stats, mode_stats = excluded.mode_stats, "
        "recent_sessions = excluded.recent_sessions, lifetime_stats = excluded.lifetime_stats, "
        "expected_target = excluded.expected_target, milestones = excluded.milestones, "
        "version = excluded.version, updated_at = excluded.updated_at");
    for (auto _ : state) {
        for (const std::vector<std::string>& row : rows) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                // The vector counts from 0 and SQLite's parameters from 1, so index 9 is parameter
                // 10, the version column. It is bound as an integer, the others as text.
                if (i == 9) {
                    sqlite3_bind_int64(upsert, 10, 1);
                } else {
                    BareConnection::bindText(upsert, static_cast<int>(i + 1), row[i]);
                }
            }
            BareConnection::run(upsert);
        }
    }
    // One item is both upserts together, matching one whole update in BM_UpdateAfterSession.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareTwoUpserts)->Unit(benchmark::kMicrosecond);

// The first-time rebuild of a player with 500 completed sessions (the newest 20 count).
void BM_Backfill500(benchmark::State& state)
{
    RecordsFixture f;
    f.addHistory(500);
    for (auto _ : state) {
        // A new migration object for each iteration; the database, the repository and the service
        // stay the same ones.
        RagMigration migration(*f.repository, *f.sessions, *f.service);
        recordsFinish(migration.migratePlayer(kPlayer, kEvent));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Backfill500)->Unit(benchmark::kMillisecond);

// The bare reference: the same 500 session rows, then series and shot counts of the 20 newest, read
// through the C API.
void BM_BareBackfillRead500(benchmark::State& state)
{
    RecordsFixture f;
    f.addHistory(500);
    BareConnection bare(f.db->path());
    sqlite3_stmt* sessions
        = bare.prepare("SELECT * FROM sessions WHERE playerId = ? AND status = ? ORDER BY startTime ASC");
    sqlite3_stmt* series = bare.prepare("SELECT * FROM series WHERE sessionId = ? ORDER BY seriesIndex ASC");
    sqlite3_stmt* counts = bare.prepare(
        "SELECT COUNT(*), SUM(isInnerTen) FROM shots WHERE seriesId IN (SELECT id FROM series WHERE sessionId = ?) "
        "AND was_undone = 0");
    std::int64_t checksum = 0;
    for (auto _ : state) {
        BareConnection::bindText(sessions, 1, kPlayer.toStdString());
        BareConnection::bindText(sessions, 2, "complete");
        BareConnection::drain(sessions, &checksum);
        // Start times rise with n, so 480 to 499 are the 20 newest of the 500. The bounds are
        // fixed numbers and must follow the count given to addHistory.
        for (int n = 480; n < 500; ++n) {
            // Must match the id format in addHistory: a different id would raise no error, the
            // queries would just find no rows and the reference would look too fast.
            const std::string id = QStringLiteral("s%1").arg(n, 4, 10, QLatin1Char('0')).toStdString();
            BareConnection::bindText(series, 1, id);
            BareConnection::drain(series, &checksum);
            BareConnection::bindText(counts, 1, id);
            BareConnection::drain(counts, &checksum);
        }
    }
    benchmark::DoNotOptimize(checksum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareBackfillRead500)->Unit(benchmark::kMillisecond);

// Sixty made-up shots in six series, the same on each run because they come from formulas and not
// from random numbers. The totals are added up from the same shots, so they agree with the lists.
struct CoachFixture {
    BaselineRepository baselines;
    tarvex::players::Player player;
    QList<tarvex::training::Series> series;
    QList<tarvex::training::Shot> shots;
    double decimalTotal = 0.0;
    double integerTotal = 0.0;

    CoachFixture()
    {
        // Waits until the baselines are loaded, so the timed analysis doesn't include loading
        // them.
        recordsFinish(baselines.loadBaselines());
        player.name = QStringLiteral("Bench Shooter");
        player.eventType = tarvex::training::EventType::airPistol10m;
        // As the stored shots the match report hands in: instants in UTC.
        const QDateTime start(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC);
        for (int s = 0; s < 6; ++s) {
            tarvex::training::Series one;
            one.index = s;
            for (int i = 0; i < 10; ++i) {
                // n counts through the session from 0 to 59, while the index stored in the shot
                // starts again at 0 in each series.
                const int n = s * 10 + i;
                tarvex::training::Shot shot;
                // Four shots, n = 5, 22, 39 and 56, are poor ones of 6.8; the rest lie between 9.2
                // and 10.6. For n = 3, 21 % 15 = 6 gives 9.8, which the cast below cuts to 9.
                shot.decimalScore = n % 17 == 5 ? 6.8 : 9.2 + 0.1 * ((n * 7) % 15);
                shot.score = static_cast<int>(shot.decimalScore);
                // The shots go round an ellipse, 2.1 radians further each time, and its centre
                // drifts along x from 0 to 2.95 by the last shot.
                shot.x = 6.0 * std::cos(n * 2.1) + 0.05 * n;
                shot.y = 5.0 * std::sin(n * 2.1);
                shot.index = i;
                shot.timestamp = start.addSecs(45LL * n + (n == 34 ? 200 : 0));
                one.shots.append(shot);
                // Each shot is kept twice, in its series and in the flat list, because the
                // analysis takes both; they must hold the same shots.
                shots.append(shot);
                decimalTotal += shot.decimalScore;
                integerTotal += shot.score;
            }
            series.append(one);
        }
    }
};

void BM_InstantAnalysis60(benchmark::State& state)
{
    CoachFixture f;
    std::size_t texts = 0;
    for (auto _ : state) {
        const InstantAnalysis analysis = buildInstantAnalysis(
            f.baselines, f.player, f.shots, f.series, std::nullopt, 575, 566, f.decimalTotal, f.integerTotal);
        // Adding up the text lengths gives the result a use, so the compiler can't drop the work
        // as unused.
        texts += static_cast<std::size_t>(analysis.summary.size());
    }
    benchmark::DoNotOptimize(texts);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InstantAnalysis60)->Unit(benchmark::kMicrosecond);

// The bare reference: the group statistics of the same 60 shots, the one geometric pass the analysis
// cannot do without.
void BM_BareGroupStats60(benchmark::State& state)
{
    CoachFixture f;
    double sum = 0.0;
    for (auto _ : state) {
        // Built anew from the same flat list in each iteration, so the construction is part of the
        // measured time.
        const training::ShotGroupStats group(f.shots);
        sum += group.groupSizeMm;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareGroupStats60)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return tarvex::bench::runSilentBenchmarks<QCoreApplication>(argc, argv);
}
