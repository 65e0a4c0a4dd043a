// The match report's coach context load (first generation) for a player with 500 stored sessions:
// the records of the session's event, the trend points of the last ten completed sessions and the
// instant analysis of the 60-shot session shown. Beside it the bare reference: the same ten sessions
// with their series and shots read through the SQLite C API.
#include "analysis/coaching/baseline_repository.h"
#include "analysis/coaching/mentorix_service.h"
#include "analysis/records/rag_repository.h"
#include "analysis/records/rag_service.h"
#include "analysis/records/rag_session_source.h"
#include "analysis/report_coach.h"
#include "bench/bare_connection.h"
#include "bench/finish_now.h"
#include "bench/silent_bench_main.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "training/session_reader.h"
#include "training/session_store.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cmath>
#include <memory>

using tarvex::Json;
using namespace tarvex::analysis;
using namespace tarvex::bench;
using tarvex::storage::Database;
using tarvex::storage::DatabaseHelper;
using tarvex::storage::StorageSettings;

namespace
{

// The load driven to its end; finishNow wants a result, so the load answers whether it built its card.
QCoro::Task<bool> loadedCard(ReportCoachContext& context)
{
    // The analysis is looked at only after the load has finished. The context is held by
    // reference, so it must outlive the task.
    co_await context.load();
    co_return context.analysis().has_value();
}

// The same id is on the stored sessions, the report's player and the bare query; if they differed,
// the two benchmarks would read different histories.
const QString kCoachPlayer = QStringLiteral("builtin-guest");
// A fixed start keeps the data the same from run to run.
const QDateTime kFirstStart(QDate(2024, 1, 1), QTime(8, 0));

// Places the shots on a circle of radius 3, each 2.3 radians on from the last. The decimal score
// cycles from 10.0 to 10.8 and the index restarts every ten shots: n = 13 gives 10.4 and index 3.
tarvex::training::Shot benchShot(int n)
{
    tarvex::training::Shot shot;
    shot.x = 3.0 * std::cos(n * 2.3);
    shot.y = 3.0 * std::sin(n * 2.3);
    shot.score = 10;
    shot.decimalScore = 10.0 + (n % 9) / 10.0;
    shot.index = n % 10;
    shot.timestamp = kFirstStart.addSecs(40LL * n);
    return shot;
}

// The members depend on those above them: the helper opens a file in dir, the store uses the
// helper and the reader uses the store. Destruction runs the other way, so the directory goes
// last.
struct CoachFixture {
    QTemporaryDir dir;
    std::unique_ptr<DatabaseHelper> helper;
    Database* db = nullptr;
    std::unique_ptr<tarvex::training::SessionStore> store;
    std::unique_ptr<tarvex::training::SessionReader> reader;
    BaselineRepository baselines;
    ReportSession session;

    CoachFixture()
        : helper(
            std::make_unique<DatabaseHelper>(StorageSettings { dir.filePath(QStringLiteral("tarvex.db")) }))
    {
        db = finishNow(helper->database());
        store = std::make_unique<tarvex::training::SessionStore>(*helper);
        reader = std::make_unique<tarvex::training::SessionReader>(*store);
        // The baselines are loaded here, before parts() hands them to a coach, so their loading is
        // not in the measured time.
        finishNow([](BaselineRepository& b) -> QCoro::Task<bool> {
            co_await b.loadBaselines();
            co_return b.isLoaded();
        }(baselines));
        addHistory(500);
        tarvex::players::Player player;
        player.id = kCoachPlayer;
        player.name = QStringLiteral("Bench Shooter");
        player.eventType = tarvex::training::EventType::airRifle10m;
        player.bestScore = 630;
        player.averageScore = 622;
        // The newest session that addHistory(500) writes, as n runs from 0 to 499.
        session.sessionId = QStringLiteral("s0499");
        session.player = player;
        session.matchMode = tarvex::training::MatchMode::match60;
        for (int s = 0; s < 6; ++s) {
            tarvex::training::Series series;
            series.index = s;
            for (int i = 0; i < 10; ++i) {
                series.shots.append(benchShot(s * 10 + i));
                // The totals are summed from the shots, so they agree with them: the first series
                // has tenths 0 to 8 and then 0, which makes 100 + 3.6 = 103.6.
                series.decimalTotalScore += series.shots.last().decimalScore;
            }
            session.totalDecimalScore += series.decimalTotalScore;
            session.series.append(series);
        }
        // Sixty shots with an integer score of 10 each.
        session.totalScore = 600;
        session.startTime = kFirstStart;
    }

    // Completed 60-shot sessions of six series, written straight into the tables.
    void addHistory(int count)
    {
        // One transaction covers all 500 * (1 + 6 + 60) = 33,500 rows, which avoids a commit per
        // row and keeps the setup short.
        db->transaction([&](Database& tx) {
            for (int n = 0; n < count; ++n) {
                // Padded to four digits, so 7 becomes s0007.
                const QString id = QStringLiteral("s%1").arg(n, 4, 10, QLatin1Char('0'));
                // Sessions start one hour apart, and ISO text sorts in time order. A descending
                // sort on startTime therefore begins with s0499 and its first ten end at s0490.
                const QString start = kFirstStart.addSecs(3600LL * n).toString(Qt::ISODate);
                tx.insert(QStringLiteral("sessions"),
                    Json { { "id", id }, { "playerId", kCoachPlayer }, { "matchType", "match60" },
                        { "targetType", "TargetType.airRifle" }, { "eventType", "airRifle10m" },
                        { "status", "complete" }, { "totalScore", 600 + n % 25 },
                        { "totalDecimalScore", 625.5 }, { "startTime", start }, { "duration", 4200 },
                        { "currentPhase", "MatchPhase.complete" }, { "lastUpdated", start },
                        { "createdAt", start }, { "updatedAt", start } });
                for (int s = 0; s < 6; ++s) {
                    // The series id is built from the session id, such as s0007-3, and the shots
                    // below refer to it.
                    const QString series = id + QStringLiteral("-%1").arg(s);
                    tx.insert(QStringLiteral("series"),
                        Json { { "id", series }, { "sessionId", id }, { "seriesIndex", s },
                            { "decimalTotalScore", 104.2 } });
                    for (int i = 0; i < 10; ++i) {
                        tx.insert(QStringLiteral("shots"),
                            Json { { "seriesId", series }, { "x", 1.0 + i * 0.1 }, { "y", 2.0 },
                                { "score", 10 }, { "decimalScore", 10.4 },
                                { "isInnerTen", i % 3 == 0 ? 1 : 0 },
                                { "timestamp", 1'741'079'702'123 + 40'000LL * i }, { "shotIndex", i } });
                    }
                }
            }
        });
    }

    // The coach and the session source are new on each call, while the repository and the records
    // service come from the caller, who thereby decides what two loads share.
    ReportCoachParts parts(
        const std::shared_ptr<RagRepository>& repository, const std::shared_ptr<RagService>& records)
    {
        ReportCoachParts p;
        p.coach = std::make_shared<MentorixService>(baselines);
        p.repository = repository;
        p.sessions = std::make_shared<RagSessionSource>(*helper);
        p.records = records;
        // The lambda copies this plain pointer, so the fixture must outlive any context built from
        // these parts.
        tarvex::training::SessionReader* r = reader.get();
        p.recentSessions = [r](QString playerId, int limit) {
            return r->getRecentCompletedSessions(std::move(playerId), limit);
        };
        return p;
    }
};

// The load as the report starts it, the records already built (the first report after the backfill).
void BM_CoachContextLoad500(benchmark::State& state)
{
    // The fixture is built before the loop, so filling the database is not timed.
    CoachFixture f;
    auto repository = std::make_shared<RagRepository>(*f.helper);
    auto records = std::make_shared<RagService>(*repository);
    {
        // This untimed load builds the records that the measured loads then find in the
        // repository. The inner scope ends this context before the timing starts.
        ReportCoachContext first(f.parts(repository, records), f.session);
        finishNow(loadedCard(first));
    }
    for (auto _ : state) {
        // A new report, a new records holder: nothing is kept from the previous load.
        auto fresh = std::make_shared<RagService>(*repository);
        ReportCoachContext context(f.parts(repository, fresh), f.session);
        // Requires the card and exactly ten trend points, so a load that fails or finds too little
        // history is reported as an error and not as a fast time.
        if (!finishNow(loadedCard(context)) || context.trendPoints().size() != 10) {
            state.SkipWithError("the load did not build its card");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CoachContextLoad500)->Unit(benchmark::kMillisecond);

// The bare reference: the ten newest completed sessions, their series and their shots.
void BM_BareRecentTenSessions(benchmark::State& state)
{
    CoachFixture f;
    // A second connection to the file the fixture has filled, so both benchmarks read the same
    // rows.
    BareConnection bare(f.db->path());
    // The three statements are prepared once and only rebound in the loop, so SQL compilation is
    // not timed.
    sqlite3_stmt* sessions = bare.prepare(
        "SELECT * FROM sessions WHERE playerId = ? AND status = ? ORDER BY startTime DESC LIMIT 10");
    sqlite3_stmt* series = bare.prepare("SELECT * FROM series WHERE sessionId = ? ORDER BY seriesIndex ASC");
    sqlite3_stmt* shots = bare.prepare("SELECT * FROM shots WHERE seriesId = ? ORDER BY shotIndex ASC");
    std::int64_t checksum = 0;
    for (auto _ : state) {
        BareConnection::bindText(sessions, 1, kCoachPlayer.toStdString());
        BareConnection::bindText(sessions, 2, "complete");
        std::vector<std::string> ids;
        while (sqlite3_step(sessions) == SQLITE_ROW) {
            // Column 0 is taken as the id, which relies on id being the table's first column. The
            // text is copied because SQLite's pointer is valid only until the next step.
            ids.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(sessions, 0)));
            checksum += sqlite3_column_bytes(sessions, 0);
        }
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so the
        // next iteration depends on this.
        sqlite3_reset(sessions);
        for (const std::string& id : ids) {
            BareConnection::bindText(series, 1, id);
            std::vector<std::string> seriesIds;
            while (sqlite3_step(series) == SQLITE_ROW) {
                seriesIds.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(series, 0)));
            }
            sqlite3_reset(series);
            // With ten sessions of six series each, one iteration runs 1 + 10 + 60 = 71 queries
            // and reads 600 shots.
            for (const std::string& seriesId : seriesIds) {
                BareConnection::bindText(shots, 1, seriesId);
                BareConnection::drain(shots, &checksum);
            }
        }
    }
    // Using the checksum keeps the compiler from dropping the reads that feed it.
    benchmark::DoNotOptimize(checksum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareRecentTenSessions)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runSilentBenchmarks<QCoreApplication>(argc, argv);
}
