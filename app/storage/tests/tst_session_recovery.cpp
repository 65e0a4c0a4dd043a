/*
 * Checks the start-up repair of a tarvex database: sessions that lost their shots are rebuilt or
 * given placeholder shots, and Academy runs left open are completed or removed. Each test works on
 * its own database with one player: it inserts the broken or sound rows, runs the pass, then
 * compares the returned sessions, the log and the tables read back. Most of the cases come as a
 * data slot that fills a table and a slot of the same name that runs once per row. The tests share
 * no rows, because the database is opened anew before each run and dropped after it.
 */
#include "fixture_rows.h"
#include "storage/academy_runs_left_open.h"
#include "storage/database_helper.h"
#include "storage/placeholder_shot.h"
#include "storage/player_stats.h"
#include "storage/session_recovery.h"
#include "task_runner.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include "tests/support/test_runner.h"
#include <QTest>
#include <QUuid>

using tarvex::Json;
using tarvex::jsonDouble;
using tarvex::jsonInt;
using tarvex::jsonString;
using tarvex::storage::Database;
using tarvex::storage::DatabaseHelper;
using tarvex::storage::StorageSettings;
using namespace tarvex::storage::test;
using tarvex::test::LogCapture;

class tst_SessionRecovery : public QObject
{
    Q_OBJECT

private:
    // Declared before the helper, so that implicit destruction also takes the helper down first,
    // the same order cleanup() uses.
    std::unique_ptr<tarvex::test::TestHome> m_home;
    std::unique_ptr<DatabaseHelper> m_helper;
    // Borrowed, never deleted here. It is set in init() and cleared before the helper goes, so it
    // must not be kept beyond one test.
    Database* m_db = nullptr;

    // Dereferences without a check. That holds because Qt Test skips the test function when the
    // QVERIFY in init() fails.
    Database& db() { return *m_db; }

    // Runs the asynchronous pass to its end and unwraps the sessions it repaired. A result without
    // a value comes back as an empty list, so tests that expect an empty list look at the log or
    // the tables as well.
    QList<Json> recover()
    {
        auto recovered = run(m_helper->recoverOrphanSessions());
        return recovered->value.value_or(QList<Json>());
    }

private Q_SLOTS:
    // Qt Test calls this before every test function and again before each data row, so rows
    // inserted for one case are not there for the next.
    void init()
    {
        m_home = std::make_unique<tarvex::test::TestHome>();
        m_helper = std::make_unique<DatabaseHelper>(
            StorageSettings { m_home->filePath(QStringLiteral("tarvex.db")) });
        m_db = run(m_helper->database())->value.value_or(nullptr);
        // On failure QVERIFY returns from init() at once, so the insert below never goes through a
        // null pointer.
        QVERIFY(m_db);
        insertPlayer(db(), QStringLiteral("p"));
    }

    // Tears down in the reverse order of init(): the pointer, the helper behind it, then the home
    // whose path holds the database file. Qt Test calls it after a failed test too.
    void cleanup()
    {
        m_db = nullptr;
        m_helper.reset();
        m_home.reset();
    }

    void rebuildsSessionsWithoutSeries_data()
    {
        QTest::addColumn<QString>("matchType");
        // When false, no metadata row is inserted and the next two columns are ignored. The three
        // columns after those are the expected result.
        QTest::addColumn<bool>("hasMetadata");
        QTest::addColumn<int>("seriesCompleted");
        QTest::addColumn<int>("shotsFired");
        QTest::addColumn<int>("seriesCount");
        QTest::addColumn<int>("completeCount");
        QTest::addColumn<int>("placeholders");

        // With no metadata to go by, the pass writes its own row, which counts one shot fired, and
        // one placeholder is expected to match.
        QTest::newRow("final without metadata") << "MatchMode.finals" << false << 0 << 0 << 9 << 0 << 1;
        QTest::newRow("60-shot match, 7 fired") << "MatchMode.match60" << true << 0 << 7 << 6 << 0 << 7;
        // Four series of which the first two are complete. Of the 25 shots fired, ten come back as
        // placeholders, all in series 0; series 1 to 3 stay empty.
        QTest::newRow("40-shot match, 2 series and 25 shots")
            << "MatchMode.match40" << true << 2 << 25 << 4 << 2 << 10;
        QTest::newRow("10 fired, none complete") << "MatchMode.match60" << true << 0 << 10 << 6 << 0 << 1;
        // The six series are rebuilt but no shot is added, so the session still has none. That is
        // why the second pass at the end of the test is left out for this row.
        QTest::newRow("none fired") << "MatchMode.match60" << true << 0 << 0 << 6 << 0 << 0;
        // A count below zero must not mark a series as complete, and one placeholder is expected
        // although four shots were fired.
        QTest::newRow("negative completed count") << "MatchMode.match60" << true << -1 << 4 << 6 << 0 << 1;
        QTest::newRow("shadow finals") << "MatchMode.shadowFinals" << true << 1 << 12 << 9 << 1 << 10;
        QTest::newRow("academy mode") << "MatchMode.txAcademy" << false << 0 << 0 << 6 << 0 << 1;
        QTest::newRow("practice") << "MatchMode.practice" << false << 0 << 0 << 1 << 0 << 1;
        // A mode that is not known gets the shape of practice, a single series, and is not
        // rejected.
        QTest::newRow("unknown mode as practice") << "MatchMode.bogus" << false << 0 << 0 << 1 << 0 << 1;
        QTest::newRow("empty mode as practice") << "" << true << 0 << 3 << 1 << 0 << 3;
    }

    void rebuildsSessionsWithoutSeries()
    {
        QFETCH(QString, matchType);
        QFETCH(bool, hasMetadata);
        QFETCH(int, seriesCompleted);
        QFETCH(int, shotsFired);
        QFETCH(int, seriesCount);
        QFETCH(int, completeCount);
        QFETCH(int, placeholders);

        insertSession(db(), QStringLiteral("s1"), QStringLiteral("p"), matchType);
        if (hasMetadata) {
            // The id has the same form as the one the pass gives a row of its own, so one id check
            // further down serves both cases. The 120 seconds elapsed show later whether this row
            // was kept.
            db().insert(QStringLiteral("session_metadata"),
                Json { { "id", "s1_meta" }, { "sessionId", "s1" }, { "seriesCompleted", seriesCompleted },
                    { "shotsFired", shotsFired }, { "timeElapsed", 120 }, { "timeRemaining", 3000 } });
        }

        // Has to exist before the pass runs, since the messages are searched for afterwards.
        LogCapture capture;
        const QList<Json> repaired = recover();
        // A failed comparison returns from the test, so first() below is never called on an empty
        // list.
        QCOMPARE(repaired.size(), 1);
        QVERIFY(capture.contains(QStringLiteral("[DATABASE RECOVERY] Successfully recovered session: s1")));
        const Json& session = repaired.first();
        QCOMPARE(jsonString(session, "id"), QStringLiteral("s1"));

        // The repaired session carries its series nested inside it, and each series its shots, so
        // the rebuilt rows are compared without another query.
        const Json& series = session["series"];
        QCOMPARE(int(series.size()), seriesCount);
        int complete = 0;
        for (int j = 0; j < seriesCount; ++j) {
            const Json& one = series[j];
            // QUuid::fromString gives a null id for malformed text, so this fails unless the
            // series id is a well-formed UUID.
            QVERIFY(!QUuid::fromString(jsonString(one, "id")).isNull());
            QCOMPARE(jsonInt(one, "seriesIndex"), j);
            QCOMPARE(jsonInt(one, "totalScore"), 0);
            QCOMPARE(jsonDouble(one, "decimalTotalScore"), 0.0);
            QCOMPARE(jsonInt(one, "isSighting"), 0);
            QVERIFY(!jsonString(one, "startTime").isEmpty());
            const bool isComplete = jsonInt(one, "isComplete") == 1;
            // Complete series come first. With a completeCount of 2, series 0 and 1 are complete
            // and the later ones are not.
            QCOMPARE(isComplete, j < completeCount);
            // An end time goes with completion: a string in a complete series, not a string in an
            // open one.
            QCOMPARE(one["endTime"].is_string(), isComplete);
            complete += isComplete ? 1 : 0;
            QCOMPARE(int(one["shots"].size()), j == 0 ? placeholders : 0);
            QVERIFY(one["sightingShots"].empty());
        }
        // Catches what the check per series cannot: an expected count larger than the number of
        // series, where every index would pass as complete.
        QCOMPARE(complete, completeCount);
        // A placeholder looks like a perfect centre hit, 10 and 10.9 at the origin, yet the series
        // totals above stay 0. Its score must not reach the totals. With no placeholder expected,
        // the loop does not run.
        for (const Json& shot : series[0]["shots"]) {
            QVERIFY(tarvex::storage::isPlaceholderShot(shot));
            QCOMPARE(jsonDouble(shot, "x"), 0.0);
            QCOMPARE(jsonDouble(shot, "y"), 0.0);
            QCOMPARE(jsonInt(shot, "score"), 10);
            QCOMPARE(jsonDouble(shot, "decimalScore"), 10.9);
            QCOMPARE(jsonInt(shot, "isInnerTen"), 1);
            // Placeholders all share index 0, so the index does not tell them apart or order them.
            QCOMPARE(jsonInt(shot, "shotIndex"), 0);
            QCOMPARE(jsonInt(shot, "was_undone"), 0);
            QVERIFY(shot["focus_level"].is_null());
            QVERIFY(jsonInt(shot, "timestamp") > 0);
        }

        const QList<Json> metadata
            = db().query(QStringLiteral("session_metadata"), QStringLiteral("sessionId = ?"), { "s1" });
        // Exactly one row in both cases: an existing row is kept without a second beside it, and a
        // missing one is created.
        QCOMPARE(metadata.size(), 1);
        QCOMPARE(jsonString(metadata.first(), "id"), QStringLiteral("s1_meta"));
        if (hasMetadata) {
            QCOMPARE(jsonInt(metadata.first(), "shotsFired"), shotsFired);
            QCOMPARE(jsonInt(metadata.first(), "timeElapsed"), 120);
        } else {
            // The row the pass wrote itself: no series complete, no time on the clock, and one
            // shot, in step with the one placeholder.
            QCOMPARE(jsonInt(metadata.first(), "seriesCompleted"), 0);
            QCOMPARE(jsonInt(metadata.first(), "shotsFired"), 1);
            QCOMPARE(jsonInt(metadata.first(), "timeElapsed"), 0);
            QCOMPARE(jsonInt(metadata.first(), "timeRemaining"), 0);
        }

        // With a shot in place a second pass finds nothing left to repair.
        if (placeholders > 0) {
            QVERIFY(recover().isEmpty());
        }
    }

    void addsOnePlaceholderToEmptySeries()
    {
        insertSession(db(), QStringLiteral("s1"), QStringLiteral("p"), QStringLiteral("MatchMode.match60"));
        // Inserted as b, a, c with indexes 1, 0, 2, so that insertion order differs from both
        // index order and id order. The series that gets the placeholder then shows which order
        // the pass follows.
        insertSeries(db(), QStringLiteral("b"), QStringLiteral("s1"), 1);
        insertSeries(db(), QStringLiteral("a"), QStringLiteral("s1"), 0);
        insertSeries(db(), QStringLiteral("c"), QStringLiteral("s1"), 2);

        LogCapture capture;
        const QList<Json> repaired = recover();
        QCOMPARE(repaired.size(), 1);
        QVERIFY(capture.contains(QStringLiteral("[DATABASE RECOVERY] Session has series but no shots: s1")));
        QVERIFY(capture.contains(
            QStringLiteral("[DATABASE RECOVERY] Added placeholder shot to recover session: s1")));
        // Reads the whole table, so the count of one covers all three series.
        const QList<Json> shots = db().query(QStringLiteral("shots"));
        QCOMPARE(shots.size(), 1);
        // The first series read, not the lowest index.
        QCOMPARE(jsonString(shots.first(), "seriesId"), QStringLiteral("b"));
        QVERIFY(tarvex::storage::isPlaceholderShot(shots.first()));
        // Series that already exist are used as they are; the pass must not rebuild the match's
        // full set around them.
        QCOMPARE(db().query(QStringLiteral("series")).size(), 3);
    }

    // Imports store a session's totals without its shots (one empty series from the cloud, the
    // file's series or none at all); such a completed session is whole. One that something the
    // shooting wrote marks as fired lost its shots and is repaired.
    void completedSessionsStoredWithTotalsOnlyAreWhole_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("seriesRows");
        // Stored on the first series alone. Zero leaves the row as it was inserted.
        QTest::addColumn<int>("seriesTotal");
        // -1 stands for no metadata row at all, while 0 inserts a row that counted nothing. Both
        // leave a completed session whole.
        QTest::addColumn<int>("shotsFired");
        QTest::addColumn<bool>("repaired");
        // The range run the row belongs to, when it is a range simulation's.
        QTest::addColumn<QString>("runGroup");
        QTest::newRow("pulled from the cloud: one empty series")
            << "complete" << 1 << 0 << -1 << false << QString();
        QTest::newRow("from a player file: no series") << "complete" << 0 << 0 << -1 << false << QString();
        QTest::newRow("metadata that fired nothing") << "complete" << 1 << 0 << 0 << false << QString();
        // There is no metadata here, so the 97 points on the first of two series are the one sign
        // that shots were fired.
        QTest::newRow("a series total without its shots") << "complete" << 2 << 97 << -1 << true << QString();
        QTest::newRow("metadata that counted shots fired") << "complete" << 1 << 0 << 12 << true << QString();
        // Differs from the cloud row in its status alone, so it shows that an empty series is
        // accepted in a completed session but repaired in an open one.
        QTest::newRow("still in progress") << "in_progress" << 1 << 0 << -1 << true << QString();
        // A run stopped before its shooter fired: resumed from the shots it holds, none.
        QTest::newRow("a range run's row before its shooter fired")
            << "in_progress" << 1 << 0 << -1 << false << "run-1";
        QTest::newRow("a range run's row without a series")
            << "in_progress" << 0 << 0 << -1 << false << "run-1";
    }

    void completedSessionsStoredWithTotalsOnlyAreWhole()
    {
        QFETCH(QString, status);
        QFETCH(int, seriesRows);
        QFETCH(int, seriesTotal);
        QFETCH(int, shotsFired);
        QFETCH(bool, repaired);
        QFETCH(QString, runGroup);
        // The stored totals, 507 and 527.5, have no shots behind them. The decimal one is read
        // again at the end of the test.
        insertSession(db(), QStringLiteral("cloud-s01"), QStringLiteral("p"),
            QStringLiteral("MatchMode.match60"), status, QStringLiteral("TargetType.airRifle"), 507, 527.5);
        // Turns the row into one of a range simulation. These rows are in progress without a shot,
        // which would otherwise call for repair.
        if (!runGroup.isEmpty()) {
            db().update(QStringLiteral("sessions"),
                Json { { "isSimulation", 1 }, { "academy_session_group_id", runGroup } },
                QStringLiteral("id = ?"), { "cloud-s01" });
        }
        for (int j = 0; j < seriesRows; ++j) {
            insertSeries(db(), QStringLiteral("cloud-s01-%1").arg(j), QStringLiteral("cloud-s01"), j);
        }
        // The id is that of series 0, so a row with a total needs at least one series.
        if (seriesTotal > 0) {
            db().update(QStringLiteral("series"), Json { { "totalScore", seriesTotal } },
                QStringLiteral("id = ?"), { "cloud-s01-0" });
        }
        if (shotsFired >= 0) {
            db().insert(QStringLiteral("session_metadata"),
                Json { { "id", "cloud-s01_meta" }, { "sessionId", "cloud-s01" }, { "seriesCompleted", 0 },
                    { "shotsFired", shotsFired } });
        }

        LogCapture capture;
        QCOMPARE(recover().size(), repaired ? 1 : 0);
        // The shots table starts out empty, so it holds something afterwards exactly when the
        // session was repaired.
        QCOMPARE(db().query(QStringLiteral("shots")).isEmpty(), !repaired);
        if (!repaired) {
            QCOMPARE(db().query(QStringLiteral("series")).size(), seriesRows);
            // A session that is left alone must not gain a metadata row either.
            QCOMPARE(db().query(QStringLiteral("session_metadata")).size(), shotsFired >= 0 ? 1 : 0);
            // Shows that the session was examined and judged whole; an empty list alone would also
            // come from a pass that gave no value.
            QVERIFY(capture.contains(QStringLiteral("[DATABASE RECOVERY] Checking session: cloud-s01")));
            // A second start finds it just as whole.
            QVERIFY(recover().isEmpty());
            QVERIFY(db().query(QStringLiteral("shots")).isEmpty());
        }
        // Reached in both outcomes, because a repair must not overwrite the total that was stored
        // with the session.
        const Json session
            = db().query(QStringLiteral("sessions"), QStringLiteral("id = ?"), { "cloud-s01" }).value(0);
        QCOMPARE(jsonDouble(session, "totalDecimalScore"), 527.5);
    }

    void leavesSoundSessionsAlone_data()
    {
        // The table that receives the session's single shot; the test passes the name straight to
        // insertShot.
        QTest::addColumn<QString>("shotTable");
        QTest::newRow("match shot in a later series") << "shots";
        QTest::newRow("sighting shots only") << "sighting_shots";
    }

    void leavesSoundSessionsAlone()
    {
        QFETCH(QString, shotTable);
        createSightingShots(db());
        insertSession(db(), QStringLiteral("s1"), QStringLiteral("p"), QStringLiteral("MatchMode.match60"));
        // This series stays empty and the shot goes to the next one. One shot anywhere makes the
        // session sound, so an empty series beside it gets no placeholder.
        insertSeries(db(), QStringLiteral("a"), QStringLiteral("s1"), 0);
        insertSeries(db(), QStringLiteral("b"), QStringLiteral("s1"), 1);
        insertShot(db(), shotTable, QStringLiteral("b"), 9, 9.4, 0);

        QVERIFY(recover().isEmpty());
        // A sighting shot is enough to keep the session as it is, and it must not lead to a row in
        // the match shots.
        QCOMPARE(db().query(QStringLiteral("shots")).size(), shotTable == QLatin1String("shots") ? 1 : 0);
        QCOMPARE(db().query(QStringLiteral("series")).size(), 2);
    }

    // The pass finds the sound sessions with the same statements however many there are; only a
    // session that needs repair is read and written on its own.
    void scanDoesNotGrowWithSoundSessions()
    {
        createSightingShots(db());
        // Adds sessions with two series each and the shot in the second. Even numbers get a match
        // shot and odd ones a sighting shot, so both kinds of sound session are scanned.
        const auto addSound = [this](const QString& prefix, int count) {
            for (int n = 0; n < count; ++n) {
                const QString id = prefix + QString::number(n);
                insertSession(db(), id, QStringLiteral("p"), QStringLiteral("MatchMode.match60"));
                insertSeries(db(), id + QStringLiteral("-a"), id, 0);
                insertSeries(db(), id + QStringLiteral("-b"), id, 1);
                insertShot(db(), n % 2 == 0 ? QStringLiteral("shots") : QStringLiteral("sighting_shots"),
                    id + QStringLiteral("-b"), 9, 9.4, 0);
            }
        };
        struct Counts {
            std::uint64_t prepared;
            std::uint64_t run;
            int checked;
        };
        // Adds one orphan, runs the pass and returns what it cost. The orphan is a practice
        // session both times, so the repair itself is the same work and a difference in the counts
        // can come only from the scan.
        const auto pass = [this](const QString& orphan) {
            insertSession(db(), orphan, QStringLiteral("p"), QStringLiteral("MatchMode.practice"));
            // Without this the second pass would reuse statements prepared by the first, and the
            // two prepared counts could not be compared.
            db().clearStatementCache();
            // The counters keep running, so the cost is a difference. The starting values are read
            // after the orphan's insert to keep that statement out.
            const auto prepared = db().statementsPrepared();
            const auto runs = db().statementsRun();
            LogCapture capture;
            const QList<Json> repaired = recover();
            // QCOMPARE leaves with a bare return, which does not compile in a lambda that returns
            // Counts. The inner lambda takes that return; after a failure the test is marked as
            // failed and the counting goes on.
            [&] {
                QCOMPARE(repaired.size(), 1);
                QCOMPARE(jsonString(repaired.first(), "id"), orphan);
            }();
            return Counts { db().statementsPrepared() - prepared, db().statementsRun() - runs,
                capture.count(QStringLiteral("[DATABASE RECOVERY] Checking session: ")) };
        };

        addSound(QStringLiteral("few"), 5);
        const Counts few = pass(QStringLiteral("orphan-1"));
        addSound(QStringLiteral("many"), 50);
        const Counts many = pass(QStringLiteral("orphan-2"));
        // Five sound sessions and the first orphan.
        QCOMPARE(few.checked, 6);
        // Five and fifty sound sessions and two orphans. The first orphan is checked again but has
        // its placeholder by now, so the pass repairs just the new one.
        QCOMPARE(many.checked, 57);
        QCOMPARE(many.prepared, few.prepared);
        QCOMPARE(many.run, few.run);
        // The sound sessions were left as they were.
        QCOMPARE(db().query(QStringLiteral("series"), QStringLiteral("sessionId LIKE 'many%'")).size(), 100);
        // Match shots come from the even numbers: 3 of the first 5 sessions and 25 of the next 50,
        // which makes 28. The other 2 are one placeholder for each orphan.
        QCOMPARE(db().query(QStringLiteral("shots")).size(), 28 + 2);
    }

    void emptyTableGivesEmptyList()
    {
        LogCapture capture;
        QVERIFY(recover().isEmpty());
        // These messages tell an empty table from a pass that gave no value, which recover() would
        // also return as an empty list.
        QVERIFY(capture.contains(
            QStringLiteral("[DATABASE RECOVERY] Searching for orphaned or corrupted sessions")));
        QVERIFY(capture.contains(QStringLiteral("[DATABASE RECOVERY] Found 0 total sessions")));
    }

    // Calls the pass directly on a second database built by hand, without the helper. The session
    // that fails comes first, so the test also shows that its error does not stop the pass from
    // repairing the next one.
    void sessionWithoutModeIsLeftAsItWas()
    {
        // An older file whose sessions table lets the mode be NULL.
        Database old(m_home->filePath(QStringLiteral("old.db")));
        // Has neither a status nor totals, and the file has no table for sighting shots. The
        // practice session must be repaired all the same.
        old.execute(QStringLiteral("CREATE TABLE sessions (id TEXT PRIMARY KEY, matchType TEXT)"));
        old.execute(
            QStringLiteral("CREATE TABLE series (id TEXT PRIMARY KEY, sessionId TEXT, seriesIndex INTEGER, "
                           "totalScore INTEGER, decimalTotalScore REAL, isComplete INTEGER, startTime TEXT, "
                           "endTime TEXT, isSighting INTEGER)"));
        // There is no was_undone column here, so a repair that could not do without it would fail
        // this test.
        old.execute(
            QStringLiteral("CREATE TABLE shots (id INTEGER PRIMARY KEY AUTOINCREMENT, seriesId TEXT, x REAL, "
                           "y REAL, score INTEGER, decimalScore REAL, isInnerTen INTEGER, timestamp INTEGER, "
                           "shotIndex INTEGER, focus_level REAL, undo_reason TEXT)"));
        old.execute(QStringLiteral(
            "CREATE TABLE session_metadata (id TEXT PRIMARY KEY, sessionId TEXT, seriesCompleted "
            "INTEGER, shotsFired INTEGER, timeElapsed INTEGER, timeRemaining INTEGER, "
            "lastUpdated TEXT)"));
        old.insert(QStringLiteral("sessions"), Json { { "id", "no-mode" }, { "matchType", nullptr } });
        old.insert(
            QStringLiteral("sessions"), Json { { "id", "practice" }, { "matchType", "MatchMode.practice" } });

        LogCapture capture;
        const QList<Json> repaired = tarvex::storage::recoverOrphanSessions(old);
        QCOMPARE(repaired.size(), 1);
        QCOMPARE(jsonString(repaired.first(), "id"), QStringLiteral("practice"));
        // The failure is reported in the log and not thrown, so the caller still receives the
        // session that was repaired.
        QVERIFY(capture.contains(QStringLiteral("[DATABASE RECOVERY] Error checking session: ")));
        // Nothing half done may remain: the session that failed has no series here and no metadata
        // row below.
        QVERIFY(
            old.query(QStringLiteral("series"), QStringLiteral("sessionId = ?"), { "no-mode" }).isEmpty());
        QVERIFY(old.query(QStringLiteral("session_metadata"), QStringLiteral("sessionId = ?"), { "no-mode" })
                    .isEmpty());
        // Where the table has the column, the recovery metadata row carries its time.
        const QList<Json> meta
            = old.query(QStringLiteral("session_metadata"), QStringLiteral("sessionId = ?"), { "practice" });
        QCOMPARE(meta.size(), 1);
        QVERIFY(!jsonString(meta.first(), "lastUpdated").isEmpty());
    }

    void recomputedStatsIgnorePlaceholders_data()
    {
        QTest::addColumn<QString>("targetType");
        QTest::addColumn<double>("best");
        QTest::addColumn<double>("average");
        // The recovered session counts with its three real shots (27 / 28.5), not with the 7 placeholders
        // that a resumed session summed into its stored total (97 / 104.8).
        QTest::newRow("integer totals") << "TargetType.airPistol" << 560.0 << 293.5;
        // The averages are taken over two sessions: (560 + 27) / 2 = 293.5 and (612.7 + 28.5) / 2
        // = 320.6. With the placeholders counted, the first would be (560 + 97) / 2 = 328.5.
        QTest::newRow("decimal totals") << "TargetType.airRifle" << 612.7 << 320.6;
    }

    void recomputedStatsIgnorePlaceholders()
    {
        QFETCH(QString, targetType);
        QFETCH(double, best);
        QFETCH(double, average);

        insertSession(db(), QStringLiteral("done"), QStringLiteral("p"), QStringLiteral("MatchMode.match60"),
            QStringLiteral("complete"), targetType, 560, 612.7);
        insertSeries(db(), QStringLiteral("done-1"), QStringLiteral("done"), 0);
        // The session's one shot is worth 10, so an expected best of 560 can come only from the
        // stored total. Stored totals stand where no placeholder is involved.
        insertShot(db(), QStringLiteral("shots"), QStringLiteral("done-1"), 10, 10.2, 0);
        insertSession(db(), QStringLiteral("lost"), QStringLiteral("p"), QStringLiteral("MatchMode.match60"),
            QStringLiteral("in_progress"), targetType);
        // Seven shots fired and no series complete make the pass put seven placeholders into the
        // first rebuilt series.
        db().insert(QStringLiteral("session_metadata"),
            Json { { "id", "lost_meta" }, { "sessionId", "lost" }, { "seriesCompleted", 0 },
                { "shotsFired", 7 } });
        const QList<Json> repaired = recover();
        QCOMPARE(repaired.size(), 1);
        // The id is generated during the repair, so it has to be taken from the returned session.
        const QString first = jsonString(repaired.first()["series"][0], "id");
        for (int i = 0; i < 3; ++i) {
            // Three real shots of 9 and 9.5, together 27 and 28.5, with indexes 7 to 9 after the
            // seven placeholders.
            insertShot(db(), QStringLiteral("shots"), first, 9, 9.5, 7 + i);
        }
        // Seven placeholders add 70 and 76.3 to the real shots: 70 + 27 = 97 and 76.3 + 28.5 =
        // 104.8. These are the figures the recomputed stats must not use.
        db().update(QStringLiteral("sessions"),
            Json { { "status", "complete" }, { "totalScore", 97 }, { "totalDecimalScore", 104.8 } },
            QStringLiteral("id = ?"), { "lost" });

        tarvex::storage::recomputePlayerStats(db(), QStringLiteral("p"));
        const Json player = db().query(QStringLiteral("players"), QStringLiteral("id = ?"), { "p" }).value(0);
        QCOMPARE(jsonDouble(player, "bestScore"), best);
        QCOMPARE(jsonDouble(player, "averageScore"), average);
    }

    void academyRunsLeftOpenEndAtTheNextStart_data()
    {
        QTest::addColumn<QString>("matchType");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("matchShots");
        QTest::addColumn<int>("sightingShots");
        // "removed", or the row's status and totals after the pass.
        QTest::addColumn<QString>("after");
        QTest::newRow("a race left with shots")
            << "MatchMode.shadowMatch"
            << "in_progress" << 3 << 1 << "complete 27 28.5 MatchPhase.complete";
        QTest::newRow("a game over left open")
            << "MatchMode.txSpread"
            << "in_progress" << 2 << 0 << "complete 18 19.0 MatchPhase.complete";
        // Sighting shots add nothing to the totals, but they do count as shots, so the run is
        // completed and not removed.
        QTest::newRow("sighting shots only")
            << "MatchMode.rankMe"
            << "in_progress" << 0 << 2 << "complete 0 0.0 MatchPhase.complete";
        QTest::newRow("a run without a shot") << "MatchMode.txFinalsComp"
                                              << "in_progress" << 0 << 0 << "removed";
        // Its two shots would give 18, yet the totals stay 0 and the phase stays as it was: a run
        // that is already complete is not worked out again.
        QTest::newRow("a finished run") << "MatchMode.catchMe"
                                        << "complete" << 2 << 0 << "complete 0 0.0 MatchPhase.match";
        // The solo home offers these again to resume.
        QTest::newRow("a 60-shot match") << "MatchMode.match60"
                                         << "in_progress" << 2 << 0 << "in_progress 0 0.0 MatchPhase.match";
        // It has no shot either, but a resumable mode is neither removed nor completed. The mode
        // decides before the shots do.
        QTest::newRow("an ISSF final") << "MatchMode.finals"
                                       << "in_progress" << 0 << 0 << "in_progress 0 0.0 MatchPhase.match";
    }

    // An Academy run is never resumed: one the application left "in_progress" is completed with the
    // totals of its match shots, or removed without a shot; a resumable mode's row is left as it was.
    void academyRunsLeftOpenEndAtTheNextStart()
    {
        QFETCH(QString, matchType);
        QFETCH(QString, status);
        QFETCH(int, matchShots);
        QFETCH(int, sightingShots);
        QFETCH(QString, after);
        createSightingShots(db());
        // Totals and phase are not given here. The rows expected to stay untouched show what they
        // start with: 0, 0.0 and MatchPhase.match.
        insertSession(
            db(), QStringLiteral("run"), QStringLiteral("p"), Json(matchType.toStdString()), status);
        insertSeries(db(), QStringLiteral("a"), QStringLiteral("run"), 0);
        for (int i = 0; i < sightingShots; ++i) {
            insertShot(db(), QStringLiteral("sighting_shots"), QStringLiteral("a"), 10, 10.1, i);
        }
        for (int i = 0; i < matchShots; ++i) {
            insertShot(db(), QStringLiteral("shots"), QStringLiteral("a"), 9, 9.5, i);
        }
        // An undone shot is kept and counts nowhere.
        if (matchShots == 3) {
            // Marks the shot with index 2 as undone, and the insert below adds another in its
            // place. Four rows are stored and three count: 27 and 28.5, where counting all four
            // would give 36 and 38.0.
            db().execute(QStringLiteral(
                "UPDATE shots SET score = 9, decimalScore = 9.5, was_undone = 1 WHERE shotIndex = 2"));
            insertShot(db(), QStringLiteral("shots"), QStringLiteral("a"), 9, 9.5, 3);
        }
        const tarvex::storage::AcademyRunsClosed done = tarvex::storage::closeAcademyRunsLeftOpen(db());
        // Joins status, totals and phase into one line that can be compared with the expected
        // text. The printf keeps one decimal, so that 19 reads as 19.0.
        const QList<Json> rows = db().rawQuery(
            QStringLiteral("SELECT status || ' ' || totalScore || ' ' || printf('%.1f', totalDecimalScore) "
                           "|| ' ' || currentPhase AS line, "
                           "printf('%.1f', decimalTotalScore) AS decimal FROM sessions WHERE id = 'run'"));
        if (after == QLatin1String("removed")) {
            QVERIFY(rows.isEmpty());
            QCOMPARE(done.removed, 1);
            // The run's series must go with it, or it would be left pointing to a session that no
            // longer exists.
            QVERIFY(db().query(QStringLiteral("series")).isEmpty());
            return;
        }
        QCOMPARE(rows.size(), 1);
        QCOMPARE(QString::fromStdString(rows.at(0)["line"].get<std::string>()), after);
        // A row counts as completed only if this pass changed it. The finished run also expects a
        // line that starts with "complete", but it was so beforehand and gives 0.
        QCOMPARE(done.completed,
            after.startsWith(QLatin1String("complete")) && status == QLatin1String("in_progress") ? 1 : 0);
        // A run closed here must hold the same decimal total in both columns. Field 2, counted
        // from 0, of "complete 27 28.5 MatchPhase.complete" is "28.5".
        if (done.completed == 1) {
            QCOMPARE(QString::fromStdString(rows.at(0)["decimal"].get<std::string>()),
                after.section(QLatin1Char(' '), 2, 2));
        }
        QCOMPARE(done.removed, 0);
    }
};

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// below, after the class definition.
TARVEX_TEST_GUILESS_MAIN(tst_SessionRecovery)
#include "tst_session_recovery.moc"
