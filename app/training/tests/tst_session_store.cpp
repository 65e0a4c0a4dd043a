/*
 * Saves, resaves and deletes sessions through the fixture's store, then reads the tables back with
 * SQL to see which rows are left. Small builders make sessions with fixed ids, scores and times,
 * so the expected rows can be worked out by hand. The later tests deal with saves that write only
 * what changed: they run the same session through a second store that rewrites everything and
 * demand equal rows, or count the row changes of a single save. Failures are provoked with an
 * unknown player, a value the table refuses or a trigger.
 */
#include "session_fixture.h"
#include "storage/database_exception.h"
#include "storage/tests/fixture_rows.h"
#include "tests/support/log_capture.h"
#include "training/session.h"
#include "training/session_store.h"

#include <QTest>

#include <cmath>
#include <limits>
#include "tests/support/test_runner.h"

using namespace tarvex::training;
using namespace tarvex::training::test;
using std::chrono::milliseconds;
using tarvex::Json;
using tarvex::storage::DatabaseException;

namespace
{

// The same arguments give the same shot: index 1 has x 2.0 and a time 1 ms after the base, a value
// that resaveStoresAShotTimeChangedInPlace_data() relies on.
Shot shotAt(int index, int score = 9, double decimal = 9.5)
{
    return Shot { .x = 1.0 + index,
        .y = -1.0,
        .score = score,
        .decimalScore = decimal,
        .timestamp = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + index),
        .index = index };
}

// Only match shots count towards the totals, so 10 shots and 2 sighters give 90 and 95.0. Both
// lists number their shots from 0. With an empty id the naming is left to the store.
Series seriesOf(const QString& id, int index, int shots, int sightings = 0)
{
    Series series { .id = id, .index = index };
    for (int i = 0; i < shots; ++i) {
        series.shots.append(shotAt(i));
        series.totalScore += 9;
        series.decimalTotalScore += 9.5;
    }
    for (int i = 0; i < sightings; ++i) {
        Shot shot = shotAt(i, 8, 8.4);
        shot.type = ShotType::sighting;
        series.sightingShots.append(shot);
    }
    return series;
}

// The id is always sess-1, so saving a second session from here is a resave of the first. The
// totals are fixed and do not follow the series passed in.
Session sessionOf(const QString& playerId, QList<Series> series, MatchMode mode = MatchMode::match60)
{
    return Session {
        .id = QStringLiteral("sess-1"),
        .playerId = playerId,
        .matchType = mode,
        .targetType = TargetType::airRifle,
        .status = QString(kSessionComplete),
        .totalScore = 540.0,
        .totalDecimalScore = 570.0,
        .startTime = QDateTime(QDate(2025, 3, 1), QTime(10, 0)),
        .duration = milliseconds(3'601'900),
        .series = std::move(series),
        .currentPhase = MatchPhase::complete,
        .remainingTime = milliseconds(59'999),
    };
}

int count(tarvex::storage::Database* db, const QString& sql)
{
    // Narrowed to int because QCOMPARE wants both sides of one type and the tests compare with int
    // values.
    return static_cast<int>(db->queryValue(sql).get<qint64>());
}

// Every row a save leaves for the session, shot row ids and the save times aside, in a stable order.
QStringList storedRows(tarvex::storage::Database* db)
{
    QStringList rows;
    // SELECT * brings a newly added column into the comparison by itself. A column whose value
    // depends on the moment of saving has to be erased below, or two equal saves would differ. The
    // id at the end of the order only settles rows with the same series and shotIndex.
    for (const QString& sql : { QStringLiteral("SELECT * FROM sessions ORDER BY id"),
             QStringLiteral("SELECT * FROM series ORDER BY id"),
             QStringLiteral("SELECT * FROM shots ORDER BY seriesId, shotIndex, id"),
             QStringLiteral("SELECT * FROM sighting_shots ORDER BY seriesId, shotIndex, id") }) {
        for (Json row : db->rawQuery(sql)) {
            // Only shot rows carry a seriesId. Their own id is dropped because a store that
            // rewrites shots need not give them the ids of one that leaves them in place; ids of
            // sessions and series are still compared.
            if (row.contains("seriesId")) {
                row.erase("id");
            }
            row.erase("lastUpdated");
            row.erase("updatedAt");
            rows.append(tarvex::jsonText(row));
        }
    }
    return rows;
}

// One more shot of a 10-shot-series match as the solo screen records it.
void addShot(Session& session, int n)
{
    if (session.series.isEmpty() || session.series.last().shots.size() >= 10) {
        // The size is read before the append, so the first series gets index 0. It has no id,
        // which makes the store form one from the session id and this index.
        session.series.append(Series { .index = static_cast<int>(session.series.size()) });
    }
    Series& series = session.series.last();
    // The index restarts at 0 in each series while score and decimal follow n, so neighbouring
    // shots differ: n = 17 gives score 10 and decimal 9.9.
    Shot shot = shotAt(static_cast<int>(series.shots.size()), 9 + n % 2, 9.1 + (n % 9) * 0.1);
    shot.timestamp = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + 1000LL * n);
    if (n == 40) {
        // Kept on screen but never stored.
        shot.x = std::numeric_limits<double>::quiet_NaN();
    }
    // The shot with no valid x is added to the list and the totals like the others, so the totals
    // include a shot that has no row.
    series.shots.append(shot);
    series.totalScore += shot.score;
    series.decimalTotalScore += shot.decimalScore;
    session.totalScore += shot.score;
    session.totalDecimalScore += shot.decimalScore;
    session.shotsRemaining = 100 - n;
}

} // namespace

// Each test function, and each data row of one, runs on a fixture of its own, so counts over a
// whole table need no filter by session.
class tst_SessionStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<SessionFixture> f;

    void save(const Session& session) { QVERIFY(!run(f->store->saveSessionCritical(session))->error); }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<SessionFixture>();
        QVERIFY(f->db);
        // A save for a player without a row fails, so p1 has to be there before a test can save
        // anything.
        tarvex::storage::test::insertPlayer(*f->db, QStringLiteral("p1"));
    }
    void cleanup() { f.reset(); }

    // No attempt can succeed while the player is missing, so the store goes through its whole
    // retry sequence.
    void missingPlayerFailsAfterThreeAttemptsAndOneRepair()
    {
        tarvex::test::LogCapture log;
        const auto result = run(f->store->saveSessionCritical(sessionOf(QStringLiteral("ghost"), {})));
        QVERIFY(result->done);
        QVERIFY(result->error);
        // run() hands the failure over as an exception pointer, and rethrowing it is the way to
        // get at its type and texts. The outer message names the number of attempts, the details
        // carry the actual cause.
        try {
            std::rethrow_exception(result->error);
        } catch (const DatabaseException& e) {
            QCOMPARE(e.message(), QStringLiteral("CRITICAL: Failed to save session after 3 attempts"));
            QVERIFY(e.details());
            QVERIFY2(e.details()->contains(
                         QStringLiteral("CRITICAL: Player ghost does not exist. Cannot save session.")),
                qPrintable(*e.details()));
        }
        QCOMPARE(log.count(QStringLiteral("💾 CRITICAL SESSION SAVE - Attempt ")), 3);
        QVERIFY(log.contains(QStringLiteral("Attempt 3/3")));
        // Three attempts have two gaps: 100 ms after the first and 400 ms after the second, with
        // no wait once the third has failed.
        QCOMPARE(f->pauses, (QList<milliseconds> { milliseconds(100), milliseconds(400) }));
        QCOMPARE(log.count(QStringLiteral("Checking and fixing database schema...")), 1);
        QVERIFY(log.contains(QStringLiteral("🚨 CRITICAL SESSION SAVE FAILURE - ID: sess-1, Player: ghost")));
        QCOMPARE(count(f->db, QStringLiteral("SELECT COUNT(*) FROM sessions")), 0);
    }

    void savesAtOnceWithoutPausing()
    {
        tarvex::test::LogCapture log;
        const auto result = run(f->store->saveSessionCritical(
            sessionOf(QStringLiteral("p1"), { seriesOf(QStringLiteral("a"), 0, 10, 2) })));
        QVERIFY(result->done && !result->error);
        QVERIFY(f->pauses.isEmpty());
        QVERIFY(log.contains(QStringLiteral("🎉 Session sess-1 saved successfully on attempt 1")));
        // An entry left here would mean a transaction that was opened for the save and never
        // closed.
        QVERIFY(f->store->activeTransactions().isEmpty());
        QVERIFY(log.contains(QStringLiteral("Starting transaction save_session_sess-1-")));

        const Json row = f->db->query(QStringLiteral("sessions")).value(0);
        QCOMPARE(tarvex::jsonString(row, "matchType"), QStringLiteral("MatchMode.match60"));
        QCOMPARE(tarvex::jsonString(row, "targetType"), QStringLiteral("TargetType.airRifle"));
        // Times are cut to whole seconds, not rounded: 3'601'900 ms is stored as 3601 and 59'999
        // ms as 59, where rounding would give 3602 and 60.
        QCOMPARE(tarvex::jsonInt(row, "duration"), 3601);
        QCOMPARE(tarvex::jsonInt(row, "remainingTime"), 59);
        // createdAt holds the start time of the session, not the moment of the save.
        QCOMPARE(tarvex::jsonString(row, "createdAt"), QStringLiteral("2025-03-01T10:00:00.000"));
        QCOMPARE(count(f->db, QStringLiteral("SELECT COUNT(*) FROM shots")), 10);
        QCOMPARE(count(f->db, QStringLiteral("SELECT COUNT(*) FROM sighting_shots")), 2);
    }

    // A resave has to update the session row in place. Deleting and inserting it again would lose
    // the values set below and could take the rows that refer to it along.
    void resaveReplacesSeriesAndKeepsWhatHangsOffTheSession()
    {
        QVERIFY(!run(f->store->saveSessionCritical(sessionOf(QStringLiteral("p1"),
                         { seriesOf(QStringLiteral("a"), 0, 10), seriesOf(QStringLiteral("b"), 1, 10, 3),
                             seriesOf(QStringLiteral("c"), 2, 10) })))
                     ->error);
        f->db->insert(QStringLiteral("session_metadata"),
            Json { { "id", "sess-1_meta" }, { "sessionId", "sess-1" }, { "shotsFired", 30 } });
        f->db->insert(QStringLiteral("coach_notes"),
            Json { { "sessionId", "sess-1" }, { "note", "steady" }, { "createdAt", "2025-03-01T11:00:00" } });
        // sessionOf() sets neither of these, so they survive only if the resave leaves the stored
        // values alone.
        f->db->update(QStringLiteral("sessions"), Json { { "isSimulation", 1 }, { "livePin", "4711" } },
            QStringLiteral("id = 'sess-1'"));

        // Same session id, but series d takes the place of a, b and c: their 30 shots and 3
        // sighters must go, and the 4 new shots are all that stays.
        Session again = sessionOf(QStringLiteral("p1"), { seriesOf(QStringLiteral("d"), 0, 4) });
        again.status = QString(kSessionInProgress);
        QVERIFY(!run(f->store->saveSessionCritical(again))->error);

        QCOMPARE(count(f->db, QStringLiteral("SELECT COUNT(*) FROM series")), 1);
        QCOMPARE(
            f->db->queryValue(QStringLiteral("SELECT id FROM series")).get<QString>(), QStringLiteral("d"));
        QCOMPARE(count(f->db, QStringLiteral("SELECT COUNT(*) FROM shots")), 4);
        QCOMPARE(count(f->db, QStringLiteral("SELECT COUNT(*) FROM sighting_shots")), 0);
        // Filtering by shotsFired also catches a metadata row that was dropped and created anew
        // with another value.
        QCOMPARE(
            count(f->db, QStringLiteral("SELECT COUNT(*) FROM session_metadata WHERE shotsFired = 30")), 1);
        QCOMPARE(count(f->db, QStringLiteral("SELECT COUNT(*) FROM coach_notes")), 1);
        const Json row = f->db->query(QStringLiteral("sessions")).value(0);
        QCOMPARE(tarvex::jsonInt(row, "isSimulation"), 1);
        QCOMPARE(tarvex::jsonString(row, "livePin"), QStringLiteral("4711"));
        QCOMPARE(tarvex::jsonString(row, "status"), QStringLiteral("in_progress"));
    }

    // The id formed is the session id, an underscore and the series index with at least two
    // digits.
    void storesSeriesWithoutIdUnderTheSessionId_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("id");
        QTest::newRow("one digit is padded") << 7 << "sess-1_07";
        QTest::newRow("two digits") << 12 << "sess-1_12";
    }
    void storesSeriesWithoutIdUnderTheSessionId()
    {
        QFETCH(int, index);
        QFETCH(QString, id);
        QVERIFY(
            !run(f->store->saveSessionCritical(sessionOf(QStringLiteral("p1"), { seriesOf({}, index, 2) })))
                 ->error);
        QCOMPARE(f->db->queryValue(QStringLiteral("SELECT id FROM series")).get<QString>(), id);
        // The shots must carry the id the store formed, not the empty one they were passed with,
        // or they would belong to no series.
        QCOMPARE(count(f->db, QStringLiteral("SELECT COUNT(*) FROM shots WHERE seriesId = '") + id + "'"), 2);
    }

    // Five shots fill a series of a final but only half of one in a 60-shot match, so the same
    // series is complete in one mode and open in the other.
    void marksSeriesCompleteByTheModesFirstStage_data()
    {
        QTest::addColumn<MatchMode>("mode");
        QTest::addColumn<int>("shots");
        QTest::addColumn<int>("complete");
        QTest::newRow("finals, 5 shots") << MatchMode::finals << 5 << 1;
        QTest::newRow("60-shot match, 5 shots") << MatchMode::match60 << 5 << 0;
        QTest::newRow("60-shot match, 10 shots") << MatchMode::match60 << 10 << 1;
    }
    void marksSeriesCompleteByTheModesFirstStage()
    {
        QFETCH(MatchMode, mode);
        QFETCH(int, shots);
        QFETCH(int, complete);
        QVERIFY(!run(f->store->saveSessionCritical(
                         sessionOf(QStringLiteral("p1"), { seriesOf(QStringLiteral("a"), 0, shots) }, mode)))
                     ->error);
        // There is a single series row, so count() returns its isComplete value here.
        QCOMPARE(count(f->db, QStringLiteral("SELECT isComplete FROM series")), complete);
    }

    void skipsBrokenShots_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("score");
        QTest::addColumn<double>("decimal");
        QTest::addColumn<int>("stored");
        // Each row breaks one field and keeps the other two valid, so every check is tested by
        // itself. Two of the three shots remain, and the save as a whole still succeeds.
        QTest::newRow("x not a number") << std::nan("") << 9 << 9.5 << 2;
        QTest::newRow("negative score") << 1.0 << -1 << 9.5 << 2;
        QTest::newRow("negative decimal") << 1.0 << 9 << -0.1 << 2;
    }
    void skipsBrokenShots()
    {
        QFETCH(double, x);
        QFETCH(int, score);
        QFETCH(double, decimal);
        QFETCH(int, stored);
        Series series = seriesOf(QStringLiteral("a"), 0, 3);
        // The broken shot is the middle one, which shows that the loop goes on to the shot after
        // it.
        series.shots[1].x = x;
        series.shots[1].score = score;
        series.shots[1].decimalScore = decimal;
        tarvex::test::LogCapture log;
        QVERIFY(!run(f->store->saveSessionCritical(sessionOf(QStringLiteral("p1"), { series })))->error);
        QVERIFY(log.contains(QStringLiteral("⚠️  Skipping invalid shot at index 1: ")));
        QCOMPARE(count(f->db, QStringLiteral("SELECT COUNT(*) FROM shots")), stored);
    }

    void fillsAMissingPlayerEventInTheSameTransaction()
    {
        tarvex::storage::test::insertPlayer(*f->db, QStringLiteral("p2"));
        f->db->update(QStringLiteral("players"), Json { { "eventType", "" }, { "isAirPistol", 1 } },
            QStringLiteral("id = 'p2'"));
        // A shot the table refuses fails the write after the player row was fixed.
        Series broken = seriesOf(QStringLiteral("a"), 0, 1);
        // The test needs a shot that gets as far as the insert. If this one were skipped like
        // those in skipsBrokenShots(), the save would succeed and nothing would be rolled back.
        broken.shots[0].decimalScore = std::numeric_limits<double>::quiet_NaN();
        QVERIFY(run(f->store->saveSessionCritical(sessionOf(QStringLiteral("p2"), { broken })))->error);
        // Still empty: the player's event was filled in inside the transaction and went back with
        // it.
        QVERIFY(f->db->queryValue(QStringLiteral("SELECT eventType FROM players WHERE id = 'p2'"))
                    .get<QString>()
                    .isEmpty());

        QVERIFY(!run(f->store->saveSessionCritical(
                         sessionOf(QStringLiteral("p2"), { seriesOf(QStringLiteral("a"), 0, 1) })))
                     ->error);
        QCOMPARE(
            f->db->queryValue(QStringLiteral("SELECT eventType FROM players WHERE id = 'p2'")).get<QString>(),
            QStringLiteral("airPistol10m"));
        // The event comes from the player's isAirPistol flag and not from the session, whose
        // target type is airRifle.
        QCOMPARE(f->db->queryValue(QStringLiteral("SELECT eventType FROM sessions")).get<QString>(),
            QStringLiteral("airPistol10m"));
    }

    // Three shots, two sighters and a metadata row put something into each of the five tables
    // first, so that a zero afterwards means a real deletion.
    void deleteTakesEverythingOfTheSession()
    {
        QVERIFY(!run(f->store->saveSessionCritical(
                         sessionOf(QStringLiteral("p1"), { seriesOf(QStringLiteral("a"), 0, 3, 2) })))
                     ->error);
        f->db->insert(
            QStringLiteral("session_metadata"), Json { { "id", "sess-1_meta" }, { "sessionId", "sess-1" } });
        QVERIFY(!run(f->store->deleteSession(QStringLiteral("sess-1")))->error);
        for (const char* table : { "sessions", "series", "shots", "sighting_shots", "session_metadata" }) {
            QCOMPARE(count(f->db, QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)), 0);
        }
    }
    // A session saved after every shot leaves exactly the rows of a full rewrite after each save,
    // through sighters, an undo, series changes and a shot that is never stored.
    void savesAfterEachShotLeaveTheRowsOfAFullRewrite()
    {
        // The reference: a database and store of its own, told to rewrite everything on each save,
        // while the store of f keeps its default.
        SessionFixture full;
        tarvex::storage::test::insertPlayer(*full.db, QStringLiteral("p1"));
        full.store->setWritesOnlyChanges(false);
        const auto saveBoth = [&](const Session& session) {
            save(session);
            QVERIFY(!run(full.store->saveSessionCritical(session))->error);
            // Comparing after every save makes the test stop matching at the first step that goes
            // wrong, not just at the end.
            QCOMPARE(storedRows(f->db), storedRows(full.db));
        };

        Session session = sessionOf(QStringLiteral("p1"), {});
        session.status = QString(kSessionInProgress);
        session.currentPhase = MatchPhase::sighting;
        saveBoth(session);
        session.series.append(Series { .index = 0 });
        for (int i = 0; i < 3; ++i) {
            Shot sighter = shotAt(i, 8, 8.4);
            sighter.type = ShotType::sighting;
            session.series.last().sightingShots.append(sighter);
            saveBoth(session);
        }
        session.currentPhase = MatchPhase::match;
        // Series fill at n = 10 and 20. The shot taken back at 25 shifts the rest by one, so the
        // third fills at 31, the next at 41 and so on, and the last ends with nine shots.
        for (int n = 1; n <= 100; ++n) {
            addShot(session, n);
            if (n == 25) {
                // Taken back before the next save arrives.
                saveBoth(session);
                // The shot at index 4 has a row by now, so the save below must remove it. Shot 26
                // then takes the same index with another score and time.
                Series& series = session.series.last();
                const Shot taken = series.shots.takeLast();
                series.totalScore -= taken.score;
                series.decimalTotalScore -= taken.decimalScore;
                series.undoCount += 1;
                session.totalScore -= taken.score;
            }
            // Read after the undo and right before the save, so that the difference covers this
            // one save.
            const auto before = f->db->rowChanges("shots");
            saveBoth(session);
            // The rounds around the undo are left out, and so are the multiples of ten, among them
            // n = 40, whose shot has no row to write. A new series, as at n = 32, still means one
            // new shot row.
            if (n > 30 && n % 10 != 0) {
                // Only the new shot was written.
                QCOMPARE(f->db->rowChanges("shots") - before, 1u);
            }
        }
        session.status = QString(kSessionComplete);
        session.currentPhase = MatchPhase::complete;
        saveBoth(session);

        // Something else changed the shots in between: the next save rewrites them all.
        f->db->execute(QStringLiteral("DELETE FROM shots WHERE shotIndex = 3"));
        saveBoth(session);
        QVERIFY(!run(f->store->deleteSession(session.id))->error);
        QVERIFY(!run(full.store->deleteSession(session.id))->error);
        // After a delete the unchanged session has to be written in full again, as nothing of the
        // earlier saves is left to build on.
        saveBoth(session);
        // Fewer series the next time.
        session.series.removeLast();
        saveBoth(session);
    }

    void resaveStoresAShotTimeChangedInPlace_data()
    {
        QTest::addColumn<QDateTime>("time");
        // The time shotAt(1) gives, so each row is an offset from what the first save stored.
        const qint64 stored = 1'700'000'000'001;
        QTest::newRow("a second later") << QDateTime::fromMSecsSinceEpoch(stored + 1000);
        QTest::newRow("an hour earlier") << QDateTime::fromMSecsSinceEpoch(stored - 3'600'000);
        // The milliseconds stay the same here, so a difference could show up only in the
        // comparison of whole rows.
        QTest::newRow("the same instant held in UTC") << QDateTime::fromMSecsSinceEpoch(stored, Qt::UTC);
    }
    // The next save of a shot whose time was changed in place stores the new time, as a full rewrite.
    void resaveStoresAShotTimeChangedInPlace()
    {
        QFETCH(QDateTime, time);
        SessionFixture full;
        tarvex::storage::test::insertPlayer(*full.db, QStringLiteral("p1"));
        full.store->setWritesOnlyChanges(false);
        Session session = sessionOf(QStringLiteral("p1"), { seriesOf(QStringLiteral("ser-a"), 0, 3) });
        save(session);
        session.series[0].shots[1].timestamp = time;
        // A new shot comes with the change, so a save that merely adds what is new at the end
        // would miss the altered time of shot 1.
        session.series[0].shots.append(shotAt(3));
        save(session);
        QVERIFY(!run(full.store->saveSessionCritical(session))->error);
        QCOMPARE(storedRows(f->db), storedRows(full.db));
        // Equal rows show only that both stores agree. This checks the value itself, in
        // milliseconds since the epoch.
        QCOMPARE(f->db->queryValue(QStringLiteral("SELECT timestamp FROM shots WHERE shotIndex = 1"))
                     .get<qint64>(),
            time.toMSecsSinceEpoch());
    }

    // After a failed attempt the retry writes everything again.
    void failedSaveMakesTheNextOneFull()
    {
        Session session = sessionOf(QStringLiteral("p1"), { seriesOf(QStringLiteral("ser-a"), 0, 3) });
        save(session);
        // The trigger refuses index 3 alone: shots 0 to 2 can be written again, but the added
        // fourth shot fails in every attempt until the trigger is dropped.
        f->db->execute(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON shots WHEN NEW.shotIndex = 3 BEGIN SELECT RAISE(ABORT, 'no'); END"));
        session.series[0].shots.append(shotAt(3));
        QVERIFY(run(f->store->saveSessionCritical(session))->error);
        f->db->execute(QStringLiteral("DROP TRIGGER refuse"));
        const auto before = f->db->rowChanges("shots");
        save(session);
        QCOMPARE(count(f->db, QStringLiteral("SELECT COUNT(*) FROM shots")), 4);
        // A full rewrite removes the 3 old rows and inserts 4, which makes 7 changes. Adding just
        // the new shot would make 1.
        QVERIFY(f->db->rowChanges("shots") - before >= 7u);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_SessionStore)
#include "tst_session_store.moc"
