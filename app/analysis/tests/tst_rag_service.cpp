/*
 * Tests the service that loads a player's performance records, updates them after a session and
 * writes them back, using a real database set up for each test. A load has to come first, since it
 * sets the player and event that later updates belong to. An update changes the record of the mode
 * played and the COMMON one in memory, then stores both. The tests look at the service's records,
 * at rows read directly by SQL and at log lines, and provoke failures by dropping the table or
 * spoiling a column.
 */
#include "analysis/records/rag_migration.h"
#include "analysis/records/rag_repository.h"
#include "analysis/records/rag_service.h"
#include "records_home.h"
#include "analysis/records/rag_session_source.h"
#include "storage/database.h"
#include "training/session_completed_hook.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QTest>

#include <memory>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::analysis;
using storage::test::run;

namespace
{

// Without a shot list there is no group to measure, so a size that a test wants is set afterwards.
// The two halves serve as series and add up to the total.
RagSessionSummary summaryOf(const QString& id, double total, std::optional<double> group = std::nullopt)
{
    RagSessionSummary s = buildRagSessionSummary(10, {}, { total / 2, total / 2 }, id, 60, total + 30, 60, total);
    s.groupSizeMm = group;
    return s;
}

const QString kPlayer = QStringLiteral("1700000000001");
const QString kEvent = QStringLiteral("airPistol10m");

} // namespace

class tst_RagService : public QObject
{
    Q_OBJECT

private:
    // Owns what the raw helper and database pointers below refer to; they are valid until cleanup
    // resets it.
    std::unique_ptr<records_test::RecordsHome> m_records;
    storage::DatabaseHelper* m_helper = nullptr;
    std::unique_ptr<RagRepository> m_repository;
    std::unique_ptr<RagService> m_service;
    storage::Database* m_db = nullptr;

    // Reads past the service, so a test sees what is really stored. Record columns come back as
    // JSON text and still need parsing.
    Json stored(const QString& sql, const QList<Json>& args = {}) { return m_db->queryValue(sql, args); }
    int rowCount() { return stored(QStringLiteral("SELECT COUNT(*) FROM player_performance_rag")).get<int>(); }
    // Puts the table back after a test has dropped it, so that a later load can succeed. The
    // UNIQUE key allows one row per player, event and mode.
    void recreateTable()
    {
        m_db->execute(QStringLiteral(
            "CREATE TABLE player_performance_rag (id INTEGER PRIMARY KEY AUTOINCREMENT, player_id TEXT NOT NULL, "
            "event_type TEXT NOT NULL, match_mode TEXT NOT NULL, universal_stats TEXT, mode_stats TEXT, "
            "recent_sessions TEXT, lifetime_stats TEXT, expected_target TEXT, milestones TEXT, version INTEGER "
            "DEFAULT 1, created_at TEXT NOT NULL DEFAULT (datetime('now')), updated_at TEXT NOT NULL DEFAULT "
            "(datetime('now')), UNIQUE(player_id, event_type, match_mode))"));
    }

private Q_SLOTS:
    // The repository is built on the helper and the service on the repository, which fixes the
    // order of these steps.
    void init()
    {
        m_records = std::make_unique<records_test::RecordsHome>();
        m_helper = m_records->helper.get();
        m_db = m_records->db;
        QVERIFY(m_db);
        m_repository = std::make_unique<RagRepository>(*m_helper);
        m_service = std::make_unique<RagService>(*m_repository);
    }
    // Goes in the reverse order of init, so nothing outlives the object it was built on.
    void cleanup()
    {
        m_service.reset();
        m_repository.reset();
        m_records.reset();
    }

    // One session must give two rows, match60 and COMMON. The insights land in the mode_stats of
    // the COMMON row, whose balance lists match60 alone.
    void updateStoresModeAndCommonWithInsights()
    {
        QVERIFY(!run(m_service->loadForPlayer(kPlayer, kEvent))->error);
        QVERIFY(!run(m_service->updateAfterSession(QStringLiteral("match60"), summaryOf("a", 571)))->error);
        QCOMPARE(rowCount(), 2);
        const Json modeStats
            = Json::parse(stored(QStringLiteral("SELECT mode_stats FROM player_performance_rag WHERE match_mode = ?"),
                { Json("COMMON") })
                            .get<std::string>());
        QCOMPARE(modeStats["structuredSessionCount"].get<int>(), 1);
        QCOMPARE(modeStats["trainingBalance"].dump(), std::string(R"({"match60":1})"));
        // A fresh service reads what was stored.
        RagService again(*m_repository);
        QVERIFY(!run(again.loadForPlayer(kPlayer, kEvent))->error);
        QCOMPARE(again.records().size(), 2);
        QCOMPARE(again.recordFor(QStringLiteral("match60"))->lifetimeStats.totalSessions, 1);
        // Full equality shows that what memory holds for COMMON, insights included, was also
        // written and can be read back.
        QCOMPARE(*again.recordFor(QStringLiteral("COMMON")), *m_service->recordFor(QStringLiteral("COMMON")));
    }

    // The same id arrives twice, the second time with a group size of 11.5. The counts must stay
    // at 1 while the missing size is filled in for both records.
    void aSessionAlreadyCountedIsNotCountedAgain()
    {
        run(m_service->loadForPlayer(kPlayer, kEvent));
        run(m_service->updateAfterSession(QStringLiteral("match60"), summaryOf("a", 571)));
        test::LogCapture log;
        run(m_service->updateAfterSession(QStringLiteral("match60"), summaryOf("a", 571, 11.5)));
        // Two records are affected, but the line for match60 appears once.
        QCOMPARE(log.count(QStringLiteral("[RagService] Session a already counted for mode=match60")), 1);
        for (const QString& mode : { QStringLiteral("match60"), QStringLiteral("COMMON") }) {
            const PlayerPerformanceRag r = *m_service->recordFor(mode);
            QCOMPARE(r.recentSessions.size(), 1);
            QCOMPARE(r.lifetimeStats.totalSessions, 1);
            QCOMPARE(r.expectedTarget.history.size(), 1);
            QCOMPARE(r.recentSessions.first().groupSizeMm, std::optional<double>(11.5));
            QCOMPARE(r.universalStats.groupSizeBestMm, 11.5);
        }
    }

    // With no player loaded there is nothing to store under, so the update ends without an error,
    // leaves a log line and touches neither the table nor memory.
    void updateBeforeAnyLoadStoresNothing()
    {
        test::LogCapture log;
        QVERIFY(!run(m_service->updateAfterSession(QStringLiteral("match60"), summaryOf("a", 571)))->error);
        QVERIFY(log.contains(QStringLiteral("[RagService] updateAfterSession called before loadForPlayer  -  skipping")));
        QCOMPARE(rowCount(), 0);
        QVERIFY(m_service->records().isEmpty());
    }

    // Both tasks are started before either is waited for. The second has to join the read already
    // under way, which the single log line shows, and nothing may be left pending afterwards.
    void loadsForTheSamePlayerShareOneRead()
    {
        test::LogCapture log;
        auto first = storage::test::start(m_service->loadForPlayer(kPlayer, kEvent));
        auto second = storage::test::start(m_service->loadForPlayer(kPlayer, kEvent));
        QVERIFY(test::waitUntil([&] { return first->done && second->done; }));
        QCOMPARE(log.count(QStringLiteral("[RagService] Loaded 0 RAG(s)")), 1);
        QVERIFY(!m_service->loadPending());
    }

    // The row under player id 0 is removed even though the load is for another player and another
    // event.
    void placeholderRowsGoAtEveryLoad()
    {
        PlayerPerformanceRag placeholder = emptyRag(QStringLiteral("0"), QStringLiteral("rifleProne50m"), "match60");
        run(m_repository->upsertRagRow(ragToMap(placeholder)));
        QCOMPARE(rowCount(), 1);
        run(m_service->loadForPlayer(kPlayer, kEvent));
        QCOMPARE(rowCount(), 0);
    }

    // One broken column must not cost the whole record: the sessions list falls back to empty,
    // while the lifetime count, kept in a column of its own, survives.
    void unreadableColumnReadsAsDefaultAndIsRewritten()
    {
        run(m_service->loadForPlayer(kPlayer, kEvent));
        run(m_service->updateAfterSession(QStringLiteral("match60"), summaryOf("a", 571)));
        m_db->execute(QStringLiteral("UPDATE player_performance_rag SET recent_sessions = 'not [json' WHERE match_mode = ?"),
            { Json("match60") });
        // A new service is needed here, because m_service still holds the good copy in memory.
        RagService fresh(*m_repository);
        test::LogCapture log;
        QVERIFY(!run(fresh.loadForPlayer(kPlayer, kEvent))->error);
        QCOMPARE(log.count(QStringLiteral("Unreadable recent_sessions in RAG row mode=match60")), 1);
        const PlayerPerformanceRag loaded = *fresh.recordFor(QStringLiteral("match60"));
        QVERIFY(loaded.recentSessions.isEmpty());
        QCOMPARE(loaded.lifetimeStats.totalSessions, 1);
        run(fresh.updateAfterSession(QStringLiteral("match60"), summaryOf("b", 575)));
        const Json recent = Json::parse(
            stored(QStringLiteral("SELECT recent_sessions FROM player_performance_rag WHERE match_mode = ?"),
                { Json("match60") })
                .get<std::string>());
        // The update replaces the broken text with a proper array. It holds session b alone, as
        // session a went with the old column, while the lifetime count goes on from 1 to 2.
        QVERIFY(recent.is_array());
        QCOMPARE(recent.size(), std::size_t(1));
        QCOMPARE(fresh.recordFor(QStringLiteral("match60"))->lifetimeStats.totalSessions, 2);
    }

    // A failed load must leave neither a pending task nor a player behind. Otherwise an update
    // would go ahead on records that were not read, or the next load would join the failed one
    // instead of reading the table again.
    void aFailedLoadIsClearedAndTheNextOneReadsAgain()
    {
        m_db->execute(QStringLiteral("DROP TABLE player_performance_rag"));
        QVERIFY(run(m_service->loadForPlayer(kPlayer, kEvent))->error);
        QVERIFY(!m_service->loadPending());
        QVERIFY(!m_service->currentPlayerId());
        test::LogCapture log;
        run(m_service->updateAfterSession(QStringLiteral("match60"), summaryOf("a", 571)));
        QVERIFY(log.contains(QStringLiteral("updateAfterSession called before loadForPlayer  -  skipping")));
        recreateTable();
        QVERIFY(!run(m_service->loadForPlayer(kPlayer, kEvent))->error);
        QCOMPARE(m_service->currentPlayerId(), std::optional<QString>(kPlayer));
    }

    // Memory is changed whether or not the write succeeds: the error reaches the caller, yet both
    // records already count the session.
    void aFailingWriteKeepsTheUpdateInMemory()
    {
        run(m_service->loadForPlayer(kPlayer, kEvent));
        m_db->execute(QStringLiteral("DROP TABLE player_performance_rag"));
        QVERIFY(run(m_service->updateAfterSession(QStringLiteral("match60"), summaryOf("a", 571)))->error);
        QCOMPARE(m_service->recordFor(QStringLiteral("match60"))->lifetimeStats.totalSessions, 1);
        QCOMPARE(m_service->recordFor(QStringLiteral("COMMON"))->lifetimeStats.totalSessions, 1);
        // The completion's guard writes the failure's line and the completion goes on.
        test::LogCapture log;
        // The hook captures this raw pointer, so m_service has to live until the update has ended.
        // Waiting for the log line below keeps the test from finishing earlier.
        RagService* service = m_service.get();
        // The outer lambda supplies the hook and the inner one runs the update. The error is not
        // returned to this test but logged behind the given prefix, and session b still brings the
        // count in memory to 2.
        training::startSessionCompletedHook(
            [service]() -> training::SessionCompletedHook {
                return [service](const QString& sessionId, const QString&) {
                    return service->updateAfterSession(QStringLiteral("match60"), summaryOf(sessionId, 580));
                };
            },
            QStringLiteral("b"), kPlayer, QStringLiteral("RAG update skipped: "));
        QVERIFY(test::waitUntil([&] { return log.contains(QStringLiteral("RAG update skipped: ")); }));
        QCOMPARE(m_service->recordFor(QStringLiteral("match60"))->lifetimeStats.totalSessions, 2);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_RagService)
#include "tst_rag_service.moc"
