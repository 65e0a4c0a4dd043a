#include "storage/database.h"
#include "storage/database_helper.h"
#include "training/session.h"
#include "training/session_reader.h"
#include "training/session_store.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUuid>

#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <exception>
#include <memory>

using tarvex::Json;
using tarvex::storage::Database;
using tarvex::storage::DatabaseHelper;
using tarvex::storage::StorageSettings;
using namespace tarvex::training;

namespace
{

// Drives a task to its end; the database calls never leave the thread, so this is quick.
template <typename T>
QCoro::Task<> into(QCoro::Task<T> task, std::optional<T>* out, std::exception_ptr* error, bool* done)
{
    try {
        *out = co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}

QCoro::Task<> intoVoid(QCoro::Task<> task, std::exception_ptr* error, bool* done)
{
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}

template <typename T> T finish(QCoro::Task<T> task)
{
    std::optional<T> out;
    std::exception_ptr error;
    bool done = false;
    into(std::move(task), &out, &error, &done);
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    if (error) {
        std::rethrow_exception(error);
    }
    return std::move(*out);
}

void finishVoid(QCoro::Task<> task)
{
    std::exception_ptr error;
    bool done = false;
    intoVoid(std::move(task), &error, &done);
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    if (error) {
        std::rethrow_exception(error);
    }
}

Session sixtyShotSession(const QString& id)
{
    Session session { .id = id,
        .playerId = QStringLiteral("builtin-guest"),
        .matchType = MatchMode::match60,
        .targetType = TargetType::airRifle,
        .status = QString(kSessionComplete),
        .startTime = QDateTime(QDate(2025, 3, 4), QTime(9, 15)) };
    qint64 timestamp = 1'741'079'702'123;
    for (int s = 0; s < 6; ++s) {
        Series series { .id = QUuid::createUuid().toString(QUuid::WithoutBraces), .index = s };
        for (int i = 0; i < 10; ++i) {
            const double decimal = 9.5 + (i % 5) * 0.2;
            series.shots.append(Shot { .x = 1.25 * i,
                .y = -0.5 * s,
                .score = int(decimal),
                .decimalScore = decimal,
                .timestamp = QDateTime::fromMSecsSinceEpoch(++timestamp),
                .index = i });
            series.totalScore += int(decimal);
            series.decimalTotalScore += decimal;
        }
        session.totalScore += series.totalScore;
        session.totalDecimalScore += series.decimalTotalScore;
        session.series.append(series);
    }
    return session;
}

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<DatabaseHelper> helper;
    std::unique_ptr<SessionStore> store;
    Database* db = nullptr;

    Fixture()
        : helper(
            std::make_unique<DatabaseHelper>(StorageSettings { dir.filePath(QStringLiteral("tarvex.db")) }))
        , store(std::make_unique<SessionStore>(*helper))
    {
        db = finish(helper->database());
    }

    // A player's history of completed sessions, written straight into the tables.
    void addHistory(int sessions, int shotsPerSession)
    {
        db->transaction([&](Database& tx) {
            for (int n = 0; n < sessions; ++n) {
                const QString id = QStringLiteral("s%1").arg(n);
                const QString start = QDateTime(QDate(2024, 1, 1), QTime(8, 0))
                                          .addSecs(3600LL * n)
                                          .toString(Qt::ISODateWithMs);
                tx.insert(QStringLiteral("sessions"),
                    Json { { "id", id }, { "playerId", "builtin-guest" },
                        { "matchType", "MatchMode.match60" }, { "targetType", "TargetType.airRifle" },
                        { "eventType", "airRifle10m" }, { "status", "complete" }, { "startTime", start },
                        { "currentPhase", "MatchPhase.complete" }, { "lastUpdated", start },
                        { "createdAt", start }, { "updatedAt", start } });
                for (int s = 0; s * 10 < shotsPerSession; ++s) {
                    const QString seriesId = id + QStringLiteral("-%1").arg(s);
                    tx.insert(QStringLiteral("series"),
                        Json { { "id", seriesId }, { "sessionId", id }, { "seriesIndex", s } });
                    for (int i = 0; i < 10 && s * 10 + i < shotsPerSession; ++i) {
                        tx.insert(QStringLiteral("shots"),
                            Json { { "seriesId", seriesId }, { "x", 1.0 }, { "y", 2.0 }, { "score", 10 },
                                { "decimalScore", 10.2 }, { "isInnerTen", 0 },
                                { "timestamp", 1'741'079'702'123 + i }, { "shotIndex", i } });
                    }
                }
            }
        });
    }

    // Indexes the version-77 tables do not have; measured to show what they would change.
    void addLookupIndexes()
    {
        SessionStore::ensureSightingShotsTable(*db);
        for (const char* sql : { "CREATE INDEX IF NOT EXISTS bench_shots_series ON shots(seriesId)",
                 "CREATE INDEX IF NOT EXISTS bench_sighting_series ON sighting_shots(seriesId)",
                 "CREATE INDEX IF NOT EXISTS bench_series_session ON series(sessionId)",
                 "CREATE INDEX IF NOT EXISTS bench_sessions_player ON sessions(playerId, startTime)" }) {
            db->execute(QLatin1String(sql));
        }
    }
};

// Args: sessions already stored (60 shots each), lookup indexes added (0 or 1).
void prepare(Fixture& f, const benchmark::State& state)
{
    f.addHistory(static_cast<int>(state.range(0)), 60);
    if (state.range(1) != 0) {
        f.addLookupIndexes();
    }
}

void BM_SaveSessionCriticalNew(benchmark::State& state)
{
    Fixture f;
    prepare(f, state);
    for (auto _ : state) {
        finishVoid(f.store->saveSessionCritical(
            sixtyShotSession(QUuid::createUuid().toString(QUuid::WithoutBraces))));
    }
    state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_SaveSessionCriticalNew)
    ->Args({ 0, 0 })
    ->Args({ 500, 0 })
    ->Args({ 500, 1 })
    ->Unit(benchmark::kMicrosecond);

// The solo screen's state save writes the same session again and again.
void BM_SaveSessionCriticalResave(benchmark::State& state)
{
    Fixture f;
    prepare(f, state);
    const Session session = sixtyShotSession(QStringLiteral("resaved"));
    for (auto _ : state) {
        finishVoid(f.store->saveSessionCritical(session));
    }
    state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_SaveSessionCriticalResave)
    ->Args({ 0, 0 })
    ->Args({ 500, 0 })
    ->Args({ 500, 1 })
    ->Unit(benchmark::kMicrosecond);

// Args: shots per stored session, lookup indexes added (0 or 1).
void BM_GetSessionsForPlayer500(benchmark::State& state)
{
    Fixture f;
    f.addHistory(500, static_cast<int>(state.range(0)));
    if (state.range(1) != 0) {
        f.addLookupIndexes();
    }
    SessionReader reader(*f.store);
    for (auto _ : state) {
        const QList<Session> sessions = finish(reader.getSessionsForPlayer(QStringLiteral("builtin-guest")));
        if (sessions.size() != 500) {
            state.SkipWithError("not all sessions read");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_GetSessionsForPlayer500)
    ->Args({ 0, 0 })
    ->Args({ 60, 0 })
    ->Args({ 60, 1 })
    ->Unit(benchmark::kMillisecond);

// Every tagged and debug line of the save and read paths would otherwise be timed too.
void silent(QtMsgType, const QMessageLogContext&, const QString&) { }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(silent);
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
