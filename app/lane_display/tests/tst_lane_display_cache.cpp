/*
 * Tests LaneDisplayCache, which keeps a lane's messages in the lane_display_cache table of the
 * tablet's database, and the replay of that table through DisplayConnection::hydrateFromCache().
 * Rows are told apart by session, lane and seq, and reads answer for the newest session of a lane.
 * Writes are coroutines, driven here with run(); when they fail they report to the log, while
 * reads throw. Locks are made with a second SQLite connection to the same file, and the pause
 * between attempts is passed in, so retries can be watched without waiting.
 */
#include "lane_display/display_connection.h"
#include "lane_display/lane_display_cache.h"
#include "networked_fixture.h"
#include "tests/support/log_capture.h"

#include <QTest>

#include <SQLiteCpp/Database.h>

#include "tests/support/test_runner.h"

using tarvex::Json;
using tarvex::lane_display::DisplayConnection;
using tarvex::lane_display::DisplayConnectionHooks;
using tarvex::lane_display::LaneDisplayCache;
using tarvex::lane_display::LaneDisplayCacheEntry;
using tarvex::lane_display::LaneDisplayCacheRow;
using tarvex::lane_display::test::dumpOf;
using tarvex::lane_display::test::TabletDb;
using tarvex::storage::test::run;
using tarvex::test::LogCapture;

namespace
{

// The cache's clock in the first test, so that receivedAtMs has one exact expected value.
constexpr qint64 kCacheClockMs = 1765000123456;

Json cacheShot(qint64 seq)
{
    // The x value follows from seq, for example 1.0 for seq 2, so a payload stored under the wrong
    // seq would show in the comparison.
    return Json { { "type", "lane_shot" }, { "lane", 2 },
        { "shot", { { "x", 0.5 * double(seq) }, { "y", -1.0 } } }, { "seq", seq } };
}

void appendAll(LaneDisplayCache& cache, int lane, const QString& session, const QList<qint64>& seqs)
{
    // One append per call, in the order of the list, which lets a test choose an order of arrival
    // that differs from the order of seq.
    for (qint64 seq : seqs) {
        run(cache.append(lane, QStringLiteral("lane_shot"), cacheShot(seq), seq, session));
    }
}

QList<qint64> entrySeqs(const QList<LaneDisplayCacheEntry>& entries)
{
    QList<qint64> seqs;
    for (const LaneDisplayCacheEntry& entry : entries) {
        seqs.append(entry.seq);
    }
    return seqs;
}

} // namespace

class tst_LaneDisplayCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storesWholeMessagesAndReadsThemBackInSeqOrder()
    {
        TabletDb t;
        QVERIFY(t.db);
        LaneDisplayCache cache(*t.db, {}, [] { return kCacheClockMs; });
        LogCapture log;
        // Written as 3, 1, 2 so that reading in order of arrival would not give the expected 1, 2,
        // 3.
        appendAll(cache, 2, QStringLiteral("S1"), { 3, 1, 2 });
        // The same session, lane and seq again: one row, no complaint.
        appendAll(cache, 2, QStringLiteral("S1"), { 2 });
        QCOMPARE(t.count(), qint64(3));
        QCOMPARE(log.count(QStringLiteral("[LaneDisplayCache]")), 0);

        const QList<LaneDisplayCacheEntry> entries = cache.loadEntries(2);
        QCOMPARE(entrySeqs(entries), QList<qint64>({ 1, 2, 3 }));
        QCOMPARE(entries.at(1).sessionId, QStringLiteral("S1"));
        QCOMPARE(entries.at(1).receivedAtMs, kCacheClockMs);
        // Compares the whole message, including its type and lane, and not just the shot inside
        // it.
        QCOMPARE(dumpOf(entries.at(1).payload), dumpOf(cacheShot(2)));
        QCOMPARE(cache.maxSeq(2), qint64(3));
        QCOMPARE(cache.cachedSession(2), std::optional<QString>(QStringLiteral("S1")));
        // Reads the column with plain SQL to check that the message type is also stored beside the
        // payload.
        QCOMPARE(t.db->queryValue(QStringLiteral("SELECT msg_type FROM lane_display_cache WHERE seq = 2"))
                     .get<std::string>(),
            std::string("lane_shot"));
    }

    void theNewestSessionOfALaneDecides()
    {
        TabletDb t;
        LaneDisplayCache cache(*t.db);
        // Session A has more rows and a higher seq than B. B still decides because it was written
        // later, so maxSeq() must be 2 and not 5, and A's rows must not mix into the entries.
        appendAll(cache, 2, QStringLiteral("A"), { 1, 2, 3, 4, 5 });
        appendAll(cache, 2, QStringLiteral("B"), { 1, 2 });
        appendAll(cache, 7, QStringLiteral("A"), { 9 });
        QCOMPARE(cache.cachedSession(2), std::optional<QString>(QStringLiteral("B")));
        QCOMPARE(cache.maxSeq(2), qint64(2));
        QCOMPARE(entrySeqs(cache.loadEntries(2)), QList<qint64>({ 1, 2 }));
        QCOMPARE(cache.maxSeq(7), qint64(9));

        // Takes the rows of both sessions of lane 2 and leaves lane 7 alone, though that lane
        // shares session A.
        cache.clearLane(2);
        QCOMPARE(t.count(QStringLiteral("lane = 2")), qint64(0));
        QCOMPARE(t.count(QStringLiteral("lane = 7")), qint64(1));
        // A lane without rows.
        QCOMPARE(cache.cachedSession(2), std::nullopt);
        QCOMPARE(cache.maxSeq(2), qint64(0));
        QVERIFY(cache.loadEntries(2).isEmpty());
        LogCapture log;
        DisplayConnection link(nullptr, nullptr);
        // A lane without rows is no error for the replay: it logs zero entries and goes on without
        // a link.
        link.hydrateFromCache(2, cache);
        QVERIFY(log.contains(
            QStringLiteral("[DisplayConnection] hydrateFromCache: replaying 0 entries for lane 2")));
    }

    // There are four attempts with three pauses between them. A lock that goes during the third
    // pause lets the fourth attempt store the row; one that outlasts it gives the log line for
    // attempt 4.
    void aLockedDatabaseIsRetriedThreeTimes_data()
    {
        QTest::addColumn<int>("lockedAttempts");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("failureLog");
        QTest::newRow("locked three times, then stored") << 3 << true << QString();
        QTest::newRow("locked four times: given up")
            << 4 << false
            << QStringLiteral("[LaneDisplayCache] append failed lane=4 seq=8 "
                              "msg=lane_shot (attempt 4): database is locked");
    }
    void aLockedDatabaseIsRetriedThreeTimes()
    {
        QFETCH(int, lockedAttempts);
        QFETCH(bool, stored);
        QFETCH(QString, failureLog);
        TabletDb t;
        // With no busy timeout SQLite reports the lock at once, so the cache's own retries are
        // what is measured.
        t.db->handle().setBusyTimeout(0);
        SQLite::Database other(t.path().toStdString(), SQLite::OPEN_READWRITE);
        // An exclusive transaction on another connection keeps the cache from writing until it is
        // rolled back.
        other.exec("BEGIN EXCLUSIVE");
        bool holding = true;
        QList<int> pauses;
        LaneDisplayCache cache(*t.db, [&](std::chrono::milliseconds pause) -> QCoro::Task<> {
            // The pause is written down and returns at once. With lockedAttempts at 3 the third
            // call releases the lock; at 4 the condition is never met, since no fourth pause
            // comes.
            pauses.append(static_cast<int>(pause.count()));
            // The lock goes away during the pause after the last locked attempt.
            if (pauses.size() == lockedAttempts && holding) {
                other.exec("ROLLBACK");
                holding = false;
            }
            co_return;
        });
        LogCapture log;
        // The append finishes in both cases. Giving up is seen in the log and the row count, not
        // in an exception.
        QVERIFY(
            run(cache.append(4, QStringLiteral("lane_shot"), cacheShot(8), 8, QStringLiteral("S")))->done);
        // In the case that gives up the lock is still held here and is released before the rows
        // are counted.
        if (holding) {
            other.exec("ROLLBACK");
        }
        // The pauses double from 50 ms and are the same for both rows of data, as the lock lasts
        // through three attempts either way.
        QCOMPARE(pauses, QList<int>({ 50, 100, 200 }));
        QCOMPARE(t.count(), qint64(stored ? 1 : 0));
        QCOMPARE(log.count(QStringLiteral("[LaneDisplayCache] append failed")), stored ? 0 : 1);
        if (!stored) {
            QVERIFY(log.contains(failureLog));
        }
    }

    void messagesThatCameTogetherAreStoredTogether()
    {
        TabletDb t;
        LaneDisplayCache cache(*t.db);
        QList<LaneDisplayCacheRow> rows;
        for (qint64 seq = 1; seq <= 4; ++seq) {
            rows.append(LaneDisplayCacheRow {
                2, QStringLiteral("lane_shot"), cacheShot(seq), seq, QStringLiteral("S") });
        }
        // One already stored and one twice in the batch: still one row each, and the rest stored.
        run(cache.append(2, QStringLiteral("lane_shot"), cacheShot(3), 3, QStringLiteral("S")));
        // The batch now has five rows: seq 1 twice, seq 3 which is stored already, and 2 and 4.
        // Only 1, 2 and 4 are new, hence the three row changes checked below.
        rows.append(rows.at(0));
        // Read after the single append, so that only the changes made by the batch are counted.
        const std::uint64_t before = t.db->rowChanges("lane_display_cache");
        LogCapture log;
        run(cache.appendAll(rows));
        QCOMPARE(entrySeqs(cache.loadEntries(2)), QList<qint64>({ 1, 2, 3, 4 }));
        QCOMPARE(t.db->rowChanges("lane_display_cache") - before, std::uint64_t(3));
        QCOMPARE(log.count(QStringLiteral("[LaneDisplayCache]")), 0);

        // Locked for good: every row of the batch is given up with its own line.
        t.db->handle().setBusyTimeout(0);
        SQLite::Database other(t.path().toStdString(), SQLite::OPEN_READWRITE);
        other.exec("BEGIN EXCLUSIVE");
        // A second cache over the same database whose pauses take no time; the lock is held
        // through all its attempts.
        LaneDisplayCache locked(*t.db, tarvex::lane_display::test::immediateCacheWait());
        QList<LaneDisplayCacheRow> late { { 2, QStringLiteral("lane_shot"), cacheShot(5), 5,
                                              QStringLiteral("S") },
            { 2, QStringLiteral("lane_timer"), Json::object(), 6, QStringLiteral("S") } };
        run(locked.appendAll(late));
        other.exec("ROLLBACK");
        QVERIFY(log.contains(
            QStringLiteral("append failed lane=2 seq=5 msg=lane_shot (attempt 4): database is locked")));
        QVERIFY(log.contains(
            QStringLiteral("append failed lane=2 seq=6 msg=lane_timer (attempt 4): database is locked")));
        // Neither late row was stored, so the highest seq is still that of the first batch.
        QCOMPARE(cache.maxSeq(2), qint64(4));
    }

    void anyOtherFailureIsGivenUpAtOnce()
    {
        TabletDb t;
        // A missing table is an error other than a lock. Waiting would not cure it, so there must
        // be no pause and the log must name attempt 1.
        t.db->execute(QStringLiteral("DROP TABLE lane_display_cache"));
        int pauses = 0;
        LaneDisplayCache cache(*t.db, [&](std::chrono::milliseconds) -> QCoro::Task<> {
            ++pauses;
            co_return;
        });
        LogCapture log;
        QVERIFY(run(cache.append(1, QStringLiteral("lane_phase"), Json::object(), 1, QString()))->done);
        QCOMPARE(pauses, 0);
        QVERIFY(log.contains(QStringLiteral("append failed lane=1 seq=1 msg=lane_phase (attempt 1): ")));
        // The reads pass their failure on.
        QVERIFY_THROWS_EXCEPTION(std::exception, cache.maxSeq(1));
    }

    void aStoredPayloadThatIsNotAnObjectFailsTheReplay()
    {
        TabletDb t;
        // Written with SQL past the cache. The payload is valid JSON but an array, so it is the
        // check for an object that has to fail and not the parser.
        t.db->execute(
            QStringLiteral("INSERT INTO lane_display_cache (session_id, lane, seq, msg_type, payload, "
                           "received_at_ms) VALUES ('S', 3, 1, 'lane_shot', '[1,2]', 1)"));
        LaneDisplayCache cache(*t.db);
        DisplayConnection link(nullptr, nullptr);
        // The failure reaches the caller of the replay instead of being skipped or only logged.
        QVERIFY_THROWS_EXCEPTION(std::exception, link.hydrateFromCache(3, cache));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_LaneDisplayCache)
#include "tst_lane_display_cache.moc"
