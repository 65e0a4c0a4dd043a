/*
 * Drives SessionRepository through the life of a lane, from start or resume over single shots to
 * the finish, and checks the rows it leaves in the database along with what the lane reports.
 * Further tests cover sessions saved whole, the search filters, and the closing of lanes that a
 * stopped run left open. The setup wires the repository to recorders: both hooks append to calls,
 * and the waits between retries go to shotPauses. Stored rows are largely checked with direct
 * queries, so that those results do not rest on the repository's own reads.
 */
#include "platform/preference_store.h"
#include "session_fixture.h"
#include "storage/tests/fixture_rows.h"
#include "tests/support/log_capture.h"
#include "training/session_repository.h"

#include <QTest>

#include <cmath>

#include "tests/support/test_runner.h"
#include <SQLiteCpp/Database.h>

using namespace tarvex::training;
using namespace tarvex::training::test;
using std::chrono::milliseconds;
using tarvex::Json;

namespace
{

// Both lists hold entries of the form "session/player" in the order of the calls.
struct HookCalls {
    QStringList completed;
    QStringList synced;
};

// The ids are taken by value so that the coroutine's frame owns its copies and does not depend on
// the caller's strings. The pointer is not owned: what it points to must outlive the repository
// that holds the hook.
QCoro::Task<> recordHook(HookCalls* calls, QString sessionId, QString playerId)
{
    calls->completed.append(sessionId + QLatin1Char('/') + playerId);
    co_return;
}

// The index sets position and time as well: shot 3 lies at x 1.5 and comes three seconds after
// shot 0.
Shot shotWith(int index, int score, double decimal)
{
    return Shot { .x = 0.5 * index,
        .y = -0.5,
        .score = score,
        .decimalScore = decimal,
        .timestamp = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + 1000 * index),
        .index = index };
}

qint64 value(tarvex::storage::Database* db, const QString& sql, const QList<Json>& args = {})
{
    return db->queryValue(sql, args).get<qint64>();
}

} // namespace

class tst_SessionRepository : public QObject
{
    Q_OBJECT

    std::unique_ptr<SessionFixture> f;
    std::unique_ptr<SessionRepository> repo;
    HookCalls calls;
    // The waits the repository asks for between attempts to store a shot, in order.
    QList<milliseconds> shotPauses;

    // A call that failed and a start that gave no session both come back as an empty string, so
    // callers need to test just isEmpty.
    QString startLane(int lane, EventType event, MatchMode mode, const QString& player = QStringLiteral("p1"))
    {
        return run(repo->startLaneSession(event, lane, mode, player))
            ->value.value_or(std::nullopt)
            .value_or(QString());
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<SessionFixture>();
        QVERIFY(f->db);
        // Emptied in place, because the hooks keep the address of this member from here until
        // cleanup.
        calls = {};
        shotPauses.clear();
        HookCalls* recorded = &calls;
        // The first hook is handed over as a function that yields the hook, the second as the
        // function to call.
        repo = std::make_unique<SessionRepository>(
            *f->store, f->players,
            [recorded]() -> SessionCompletedHook {
                return [recorded](const QString& s, const QString& p) { return recordHook(recorded, s, p); };
            },
            [recorded](
                const QString& s, const QString& p) { recorded->synced.append(s + QLatin1Char('/') + p); });
        // Takes the place of the wait between attempts, so that a test can compare the pauses as a
        // list.
        repo->setRetryWait([this](milliseconds pause) { return recordPause(&shotPauses, pause); });
        tarvex::storage::test::insertPlayer(*f->db, QStringLiteral("p1"));
    }
    void cleanup()
    {
        // The repository was built on the fixture's store and players, so it goes before them.
        repo.reset();
        f.reset();
    }

    void finishingAFinalsLaneSplitsItsShotsIntoFinalsSeries()
    {
        const QString id = startLane(3, EventType::airRifle10m, MatchMode::finals);
        QVERIFY(!id.isEmpty());
        QCOMPARE(repo->laneMatchMode(3), std::optional(MatchMode::finals));
        int total = 0;
        double decimal = 0.0;
        for (int i = 0; i < 22; ++i) {
            // The remainder spreads the decimals over 10.0 to 10.8. The 22 shots come to 220
            // points and about 227.8 in decimals.
            const Shot shot = shotWith(i, 10, 10.0 + (i % 9) / 10.0);
            total += shot.score;
            decimal += shot.decimalScore;
            QVERIFY(*run(repo->saveLaneShot(false, 3, shot, i))->value);
        }
        // The first argument, true here, marks a sighting shot. It is left out of total and
        // decimal, so counting it by mistake would upset the sums below.
        QVERIFY(*run(repo->saveLaneShot(true, 3, shotWith(0, 9, 9.9), 0))->value);
        QVERIFY(run(repo->finishLaneSession(3, total, decimal))->done);

        const QList<Json> series = f->db->query(QStringLiteral("series"), QStringLiteral("sessionId = ?"),
            { id }, QStringLiteral("seriesIndex ASC"));
        QList<int> sizes;
        // Both numberings start at 0 and have no gaps: the series within the session, and the
        // shots within their series, although the lane saved the shots with one count running from
        // 0 to 21.
        for (qsizetype i = 0; i < series.size(); ++i) {
            QCOMPARE(tarvex::jsonInt(series[i], "seriesIndex"), i);
            const QList<Json> shots = f->db->query(QStringLiteral("shots"), QStringLiteral("seriesId = ?"),
                { series[i]["id"] }, QStringLiteral("shotIndex ASC"));
            sizes.append(static_cast<int>(shots.size()));
            for (qsizetype j = 0; j < shots.size(); ++j) {
                QCOMPARE(tarvex::jsonInt(shots[j], "shotIndex"), j);
            }
            QCOMPARE(tarvex::jsonInt(series[i], "totalScore"), 10 * shots.size());
        }
        // Two series of five and six of two hold 10 + 12 = 22 shots, so none of those saved was
        // lost in the split.
        QCOMPARE(sizes, (QList<int> { 5, 5, 2, 2, 2, 2, 2, 2 }));
        // The sighting shot stays in the first series.
        QCOMPARE(value(f->db, QStringLiteral("SELECT COUNT(*) FROM sighting_shots WHERE seriesId = ?"),
                     { series[0]["id"] }),
            1);

        const Json session
            = f->db->query(QStringLiteral("sessions"), QStringLiteral("id = ?"), { id }).value(0);
        QCOMPARE(tarvex::jsonString(session, "status"), QStringLiteral("complete"));
        QCOMPARE(tarvex::jsonString(session, "currentPhase"), QStringLiteral("MatchPhase.complete"));
        QCOMPARE(tarvex::jsonInt(session, "totalScore"), total);
        QCOMPARE(tarvex::jsonDouble(session, "totalDecimalScore"), decimal);
        // Finishing frees the lane: it has neither an active session nor a match mode any more.
        QVERIFY(!repo->hasActiveSession(3));
        QVERIFY(!repo->laneMatchMode(3));

        const Json player = f->db->query(QStringLiteral("players"), QStringLiteral("id = 'p1'")).value(0);
        QCOMPARE(tarvex::jsonInt(player, "totalSessions"), 1);
        // Finals count with their decimal total.
        QCOMPARE(tarvex::jsonDouble(player, "bestScore"), decimal);
        // One entry in each list shows that both hooks were called exactly once for this finish,
        // with the session and its player.
        QCOMPARE(calls.completed, QStringList { id + QStringLiteral("/p1") });
        QCOMPARE(calls.synced, QStringList { id + QStringLiteral("/p1") });
    }

    // A range final keeps a shot beyond its window aside, uncounted, and hands the next counted
    // shot the same count: every stored shot still has an index of its own, in firing order, and
    // the session's total is exact in tenths.
    void aShotKeptAsideTakesAnIndexOfItsOwn()
    {
        const QString id = startLane(4, EventType::airRifle10m, MatchMode::txFinalsComp);
        QVERIFY(!id.isEmpty());
        double decimal = 0.0;
        for (int i = 0; i < 5; ++i) {
            // The first five counted shots run from 10.1 to 10.5 and make 51.5. With the 10.2 that
            // follows the shots kept aside, the session comes to 61.7.
            const Shot shot = shotWith(i, 10, 10.1 + 0.1 * i);
            decimal += shot.decimalScore;
            QVERIFY(*run(repo->saveLaneShot(false, 4, shot, i))->value);
        }
        for (int extra = 0; extra < 5; ++extra) {
            Shot aside = shotWith(5 + extra, 10, 10.3);
            aside.wasUndone = true;
            aside.undoReason = QStringLiteral("beyond the window");
            // The count stays at 5 for these five shots and for the counted one after them, so the
            // same number is passed six times in a row.
            QVERIFY(*run(repo->saveLaneShot(false, 4, aside, 5))->value);
        }
        const Shot next = shotWith(10, 10, 10.2);
        decimal += next.decimalScore;
        QVERIFY(*run(repo->saveLaneShot(false, 4, next, 5))->value);
        // Sorted by id, the rows stand in the order they were stored. Finding shotIndex j in row
        // j, from 0 to 10, shows that the repeated count did not lead to a repeated index.
        const QList<Json> shots
            = f->db->query(QStringLiteral("shots"), QStringLiteral("1 = 1"), {}, QStringLiteral("id ASC"));
        QCOMPARE(shots.size(), qsizetype(11));
        for (qsizetype j = 0; j < shots.size(); ++j) {
            QCOMPARE(tarvex::jsonInt(shots[j], "shotIndex"), j);
        }
        // The integer total given here is 61, while the series add up to 60 below, six shots of
        // 10. The series totals are formed from the counted shots and not shared out from this
        // argument.
        QVERIFY(run(repo->finishLaneSession(4, 61, decimal))->done);
        const Json session
            = f->db->query(QStringLiteral("sessions"), QStringLiteral("id = ?"), { id }).value(0);
        // Written as the tenths it is: the double sum of the six was not.
        QCOMPARE(tarvex::jsonDouble(session, "decimalTotalScore") * 10.0, std::round(decimal * 10.0));
        // QCOMPARE accepts doubles that are nearly equal. Seventeen significant digits tell any
        // two doubles apart, so comparing the texts demands the exact value.
        QCOMPARE(QString::number(tarvex::jsonDouble(session, "decimalTotalScore"), 'g', 17),
            QString::number(std::round(decimal * 10.0) / 10.0, 'g', 17));
        // The series hold the six counted shots only: the shots kept aside add nothing.
        QCOMPARE(
            value(f->db, QStringLiteral("SELECT SUM(totalScore) FROM series WHERE sessionId = ?"), { id }),
            qint64(60));
        // Adding up the series' doubles can bring a tiny error back in, hence the rounding to
        // tenths before the comparison.
        QCOMPARE(f->db
                     ->queryValue(QStringLiteral("SELECT ROUND(SUM(decimalTotalScore), 1) FROM series WHERE "
                                                 "sessionId = ?"),
                         { id })
                     .get<double>(),
            std::round(decimal * 10.0) / 10.0);
    }

    void seriesWindowsCountOnlyCountedShots_data()
    {
        // A shot is c (counted, 10) or x (kept aside uncounted, 5), in the order the lane stored them.
        QTest::addColumn<MatchMode>("mode");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("series");
        const QString ten(10, QLatin1Char('c'));
        // The 25 counted shots fill windows of 10, 10 and 5.
        QTest::newRow("none kept aside") << MatchMode::match60 << ten + ten + QStringLiteral("ccccc")
                                         << QStringList { ten, ten, QStringLiteral("ccccc") };
        // A series may hold more rows than its window: 3 + 7 counted shots and the one kept aside
        // make eleven.
        QTest::newRow("one kept aside in series 1")
            << MatchMode::match60
            << QStringLiteral("cccx") + QString(7, QLatin1Char('c')) + ten + QStringLiteral("ccccc")
            << QStringList { QStringLiteral("cccx") + QString(7, QLatin1Char('c')), ten,
                   QStringLiteral("ccccc") };
        // An x straight after the tenth counted shot stays with the series just filled. The next
        // series opens with the next counted shot.
        QTest::newRow("one kept aside at a series boundary")
            << MatchMode::match60 << ten + QStringLiteral("x") + ten + QStringLiteral("ccccc")
            << QStringList { ten + QStringLiteral("x"), ten, QStringLiteral("ccccc") };
        // Of the 23 counted shots the first series takes 2 + 8 and the second 1 + 9, each with two
        // x among them; the last has the remaining three, and the x before the final c.
        QTest::newRow("several kept aside")
            << MatchMode::match60 << QStringLiteral("xccxcccccccccxxcccccccccccxc")
            << QStringList { QStringLiteral("xccxcccccccc"), QStringLiteral("cxxccccccccc"),
                   QStringLiteral("ccxc") };
        // Ten shots kept aside in a row open no series of their own, however long the first one
        // gets.
        QTest::newRow("a whole series' worth kept aside")
            << MatchMode::match60 << ten + QString(10, QLatin1Char('x')) + ten
            << QStringList { ten + QString(10, QLatin1Char('x')), ten };
        // The windows of this mode are 5, 5 and 2 for the twelve counted shots. The five x fired
        // after the first window stay in it, and so does the single x after the second.
        QTest::newRow("a range final's shots beyond its window")
            << MatchMode::txFinalsComp << QStringLiteral("cccccxxxxxcccccxcc")
            << QStringList { QStringLiteral("cccccxxxxx"), QStringLiteral("cccccx"), QStringLiteral("cc") };
    }
    void seriesWindowsCountOnlyCountedShots()
    {
        QFETCH(MatchMode, mode);
        QFETCH(QString, stored);
        QFETCH(QStringList, series);
        const QString id = startLane(4, EventType::airRifle10m, mode);
        QVERIFY(!id.isEmpty());
        int counted = 0;
        for (qsizetype i = 0; i < stored.size(); ++i) {
            const bool aside = stored[i] == QLatin1Char('x');
            // A shot kept aside is worth 5 points, so a series that counted one would show more
            // than 10 points for each c in its pattern.
            Shot shot = shotWith(static_cast<int>(i), aside ? 5 : 10, aside ? 5.0 : 10.0);
            shot.wasUndone = aside;
            // The last argument is the number of counted shots before this one. A shot kept aside
            // is given that number too but does not raise it, so the next shot gets the same.
            QVERIFY(*run(repo->saveLaneShot(false, 4, shot, counted))->value);
            counted += aside ? 0 : 1;
        }
        QVERIFY(run(repo->finishLaneSession(4, 10 * counted, 10.0 * counted))->done);

        const QList<Json> rows = f->db->rawQuery(
            QStringLiteral("SELECT id, totalScore FROM series WHERE sessionId = ? ORDER BY seriesIndex"),
            { id });
        QStringList got;
        QList<qint64> totals;
        for (const Json& row : rows) {
            const QList<Json> shots = f->db->query(QStringLiteral("shots"), QStringLiteral("seriesId = ?"),
                { member(row, "id") }, QStringLiteral("shotIndex ASC"));
            // The rows of a series are turned back into the c and x notation of the data table.
            // One comparison then covers both where the windows fall and the firing order inside
            // them.
            QString pattern;
            for (qsizetype k = 0; k < shots.size(); ++k) {
                pattern += tarvex::jsonInt(shots[k], "was_undone") == 1 ? QLatin1Char('x') : QLatin1Char('c');
                // Each series numbers its shots from 0 with no index repeated.
                QCOMPARE(tarvex::jsonInt(shots[k], "shotIndex"), k);
            }
            got.append(pattern);
            totals.append(tarvex::jsonInt(row, "totalScore"));
        }
        QCOMPARE(got, series);
        for (qsizetype j = 0; j < series.size(); ++j) {
            QCOMPARE(totals.value(j), qint64(10 * series[j].count(QLatin1Char('c'))));
        }
    }

    void finishingWithoutASessionWritesNothing()
    {
        tarvex::test::LogCapture log;
        // Without an active session the call still runs to its end; the log line is the sign that
        // there was nothing to complete.
        QVERIFY(run(repo->finishLaneSession(0, 100, 100.0))->done);
        QVERIFY(log.contains(QStringLiteral("[SessionRepository] No active session to complete for lane 0")));
        QCOMPARE(value(f->db, QStringLiteral("SELECT totalSessions FROM players WHERE id = 'p1'")), 0);
        QVERIFY(calls.completed.isEmpty());
    }

    void shotForAnIdleLaneIsRefused()
    {
        // The refusal arrives as the value false from a call that otherwise went through, so a
        // caller has to look at the value itself.
        QVERIFY(!*run(repo->saveLaneShot(false, 5, shotWith(0, 10, 10.5), 0))->value);
        QCOMPARE(value(f->db, QStringLiteral("SELECT COUNT(*) FROM shots")), 0);
    }

    void shotRetriesOnlyBusyDatabases_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QList<milliseconds>>("pauses");
        // Three pauses lie between four attempts, which is why the log line of the last retry
        // reads "attempt 3/4".
        QTest::newRow("database locked")
            << true << QList<milliseconds> { milliseconds(10), milliseconds(30), milliseconds(100) };
        QTest::newRow("constraint broken") << false << QList<milliseconds> {};
    }
    void shotRetriesOnlyBusyDatabases()
    {
        QFETCH(bool, locked);
        QFETCH(QList<milliseconds>, pauses);
        // The lane has to be started before the lock is taken, because the start writes rows of
        // its own.
        QVERIFY(!startLane(2, EventType::airPistol10m, MatchMode::match60).isEmpty());

        // A second connection holds the write lock for the whole call; ours gives up at once.
        SQLite::Database other(f->path().toStdString(), SQLite::OPEN_READWRITE);
        if (locked) {
            // With a timeout of 0 SQLite reports a busy database at once and does not wait for the
            // lock, so the recorded pauses are the repository's alone.
            f->db->handle().setBusyTimeout(0);
            other.exec("BEGIN EXCLUSIVE");
        } else {
            // The lane still holds the id of the series deleted here, so its next shot breaks the
            // foreign key. Trying again could not change that, and the expected list of pauses is
            // empty.
            f->db->execute(QStringLiteral("DELETE FROM series"));
        }
        tarvex::test::LogCapture log;
        QVERIFY(!*run(repo->saveLaneShot(false, 2, shotWith(0, 10, 10.5), 0))->value);
        QCOMPARE(shotPauses, pauses);
        QCOMPARE(log.count(QStringLiteral("[SessionRepository] DB busy on shot insert, retrying in ")),
            pauses.size());
        if (locked) {
            QVERIFY(log.contains(QStringLiteral("(attempt 3/4)")));
            QVERIFY(
                log.contains(QStringLiteral("[SessionRepository] Error saving shot: database is locked")));
            // Gives up the lock before the count below reads the table.
            other.exec("ROLLBACK");
        } else {
            QVERIFY(log.contains(
                QStringLiteral("[SessionRepository] Error saving shot: FOREIGN KEY constraint failed")));
        }
        QCOMPARE(value(f->db, QStringLiteral("SELECT COUNT(*) FROM shots")), 0);
    }

    void registeringAResumedSessionPicksItsLastSeries_data()
    {
        QTest::addColumn<int>("seriesCount");
        QTest::newRow("no series: series 0 is made") << 0;
        QTest::newRow("three series: the last one") << 3;
    }
    void registeringAResumedSessionPicksItsLastSeries()
    {
        QFETCH(int, seriesCount);
        tarvex::storage::test::insertSession(
            *f->db, QStringLiteral("old"), QStringLiteral("p1"), "MatchMode.match60");
        for (int i = 0; i < seriesCount; ++i) {
            tarvex::storage::test::insertSeries(
                *f->db, QStringLiteral("ser%1").arg(i), QStringLiteral("old"), i);
        }
        QVERIFY(*run(repo->registerExistingLaneSession(4, EventType::rapidFire25m, QStringLiteral("old")))
                     ->value);
        // The lane takes its event type from the argument. Its match mode stays empty, although
        // the stored session has one.
        QCOMPARE(repo->laneSessionId(4), std::optional(QStringLiteral("old")));
        QCOMPARE(repo->laneEventType(4), std::optional(EventType::rapidFire25m));
        QVERIFY(!repo->laneMatchMode(4));
        const QString current = repo->laneSeriesId(4).value_or(QString());
        // A session without series gets one with index 0, so that the lane has a series to store
        // shots in. With three, the one with the highest index is picked, here ser2 with index 2.
        if (seriesCount == 0) {
            QCOMPARE(
                value(f->db, QStringLiteral("SELECT seriesIndex FROM series WHERE id = ?"), { current }), 0);
        } else {
            QCOMPARE(current, QStringLiteral("ser2"));
        }
        // The expected counts are max(0, 1) = 1 and max(3, 1) = 3: a series is added where there
        // was none, and otherwise nothing is.
        QCOMPARE(value(f->db, QStringLiteral("SELECT COUNT(*) FROM series")), std::max(seriesCount, 1));

        // An active lane is left alone.
        tarvex::storage::test::insertSession(
            *f->db, QStringLiteral("new"), QStringLiteral("p1"), "MatchMode.match60");
        QVERIFY(!*run(repo->registerExistingLaneSession(4, EventType::airPistol10m, QStringLiteral("new")))
                      ->value);
        QCOMPARE(repo->laneSessionId(4), std::optional(QStringLiteral("old")));
    }

    void startFailureLeavesTheLaneIdle()
    {
        // No player with the id ghost was inserted. The failed start must leave neither a lane
        // state nor a half-made session row behind.
        QVERIFY(
            startLane(1, EventType::airPistol10m, MatchMode::practice, QStringLiteral("ghost")).isEmpty());
        QVERIFY(!repo->hasActiveSession(1));
        QVERIFY(!repo->laneSeriesId(1));
        QCOMPARE(value(f->db, QStringLiteral("SELECT COUNT(*) FROM sessions")), 0);
    }

    void stampsSimulatedSessionsOnly_data()
    {
        QTest::addColumn<bool>("simulation");
        QTest::addColumn<Json>("reference");
        QTest::addColumn<int>("flag");
        QTest::addColumn<Json>("stored");
        // The flag becomes 1 when the session is marked as simulated or when it has a reference.
        // The number 42 is stored as the text "42"; empty text counts as no reference, so it
        // leaves the flag at 0 and is stored as null.
        QTest::newRow("simulated with a reference") << true << Json("drill-7") << 1 << Json("drill-7");
        QTest::newRow("a reference alone") << false << Json(42) << 1 << Json("42");
        QTest::newRow("simulated without one") << true << Json(nullptr) << 1 << Json(nullptr);
        QTest::newRow("neither (empty text)") << false << Json("") << 0 << Json(nullptr);
    }
    void stampsSimulatedSessionsOnly()
    {
        QFETCH(bool, simulation);
        QFETCH(Json, reference);
        QFETCH(int, flag);
        QFETCH(Json, stored);
        const QString id = run(repo->startLaneSession(EventType::airRifle10m, 0, MatchMode::txAcademy,
                                   QStringLiteral("p1"), reference, simulation))
                               ->value.value_or(std::nullopt)
                               .value_or(QString());
        QVERIFY(!id.isEmpty());
        const Json row = f->db->query(QStringLiteral("sessions"), QStringLiteral("id = ?"), { id }).value(0);
        QCOMPARE(tarvex::jsonInt(row, "isSimulation"), flag);
        QCOMPARE(tarvex::jsonText(row["simSourceRef"]), tarvex::jsonText(stored));
    }

    void laneSessionsLeftOpenAreClosedButARunKeepsItsRows_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("shots");
        // The row after the next start: "removed", or its status and stored shot count.
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("closed");
        // For a row without a run group the shots decide: with three of them the session is
        // completed, with none it is removed. Both count as closed. Rows with a group stay in
        // progress, whatever their shot count.
        QTest::newRow("a lane's training session with shots")
            << QString() << QString() << 3 << "complete 3" << 1;
        QTest::newRow("a lane's training session without a shot")
            << QString() << QString() << 0 << "removed" << 1;
        QTest::newRow("a championship run's row, resumable")
            << "run-1"
            << R"({"operator_status":"running"})" << 3 << "in_progress 3" << 0;
        QTest::newRow("a championship run's row without a shot")
            << "run-1"
            << R"({"operator_status":"running"})" << 0 << "in_progress 0" << 0;
        // This row has a group but no stored state, which shows that the group alone is enough to
        // keep it from being closed.
        QTest::newRow("a range final's row, closed by the final's own start-up pass")
            << "final-1" << QString() << 2 << "in_progress 2" << 0;
    }

    // A run that stopped without closing its lanes leaves them in the ledger, every row of them with
    // the one status word of a session in progress. The next start closes the lane sessions; the
    // rows of a range run are told apart by their run group and stay as they were.
    void laneSessionsLeftOpenAreClosedButARunKeepsItsRows()
    {
        QFETCH(QString, group);
        QFETCH(QString, state);
        QFETCH(int, shots);
        QFETCH(QString, after);
        QFETCH(int, closed);
        const QString ledgerPath = f->home->filePath(QStringLiteral("ledger.ini"));
        // Set before the lane is registered below, so that the registration can reach the ledger.
        repo->setOpenSessionLedger(std::make_shared<tarvex::PreferenceStore>(ledgerPath));
        tarvex::storage::test::insertSession(
            *f->db, QStringLiteral("left"), QStringLiteral("p1"), "MatchMode.match60");
        f->db->execute(QStringLiteral(
            "UPDATE sessions SET startTime = '2025-03-01T10:00:00', lastUpdated = '2025-03-01T10:30:00'"));
        if (!group.isEmpty()) {
            f->db->execute(
                QStringLiteral("UPDATE sessions SET isSimulation = 1, academy_session_group_id = ?, "
                               "academy_state_json = ? WHERE id = 'left'"),
                { group, state.isEmpty() ? Json(nullptr) : Json(state) });
        }
        tarvex::storage::test::insertSeries(*f->db, QStringLiteral("left-0"), QStringLiteral("left"), 0);
        for (int i = 0; i < shots; ++i) {
            tarvex::storage::test::insertShot(
                *f->db, QStringLiteral("shots"), QStringLiteral("left-0"), 9, 9.5, i);
        }
        // All cases are registered on a lane in the same way, rows of a run included. Leaving
        // those rows alone is therefore up to the closing step.
        QVERIFY(*run(repo->registerExistingLaneSession(2, EventType::airRifle10m, QStringLiteral("left")))
                     ->value);
        // The run ends here, its lane still registered.
        repo.reset();

        // A new repository on the same store and ledger file plays the next start. It is given no
        // hooks.
        SessionRepository next(*f->store, f->players);
        next.setOpenSessionLedger(std::make_shared<tarvex::PreferenceStore>(ledgerPath));
        QCOMPARE(*run(next.closeLaneSessionsLeftOpen())->value, closed);
        // Gives one line for the single session, such as "complete 3". If the session row is gone
        // the list is empty, which the comparison reads as "removed".
        const QList<Json> rows = f->db->rawQuery(
            QStringLiteral("SELECT status || ' ' || (SELECT COUNT(*) FROM shots sh JOIN series se ON "
                           "sh.seriesId = se.id WHERE se.sessionId = sessions.id) AS line FROM sessions"));
        QCOMPARE(
            rows.isEmpty() ? QStringLiteral("removed") : tarvex::jsonString(rows.value(0), "line"), after);
        QVERIFY(!next.hasActiveSession(2));
        // The ledger is read once: a second start finds nothing left to close.
        SessionRepository third(*f->store, f->players);
        third.setOpenSessionLedger(std::make_shared<tarvex::PreferenceStore>(ledgerPath));
        QCOMPARE(*run(third.closeLaneSessionsLeftOpen())->value, 0);
    }

    void savesAFinishedRangeSession()
    {
        // The decimal total given here is not the sum of the shots, which is 12 × 10.4 = 124.8.
        // Finding 125.5 in the stored row shows that the request's own figure is used.
        SessionSaveRequest request {
            .playerId = QStringLiteral("p1"),
            .eventType = EventType::airPistol10m,
            .matchMode = MatchMode::match60,
            .startTime = QDateTime(QDate(2025, 4, 2), QTime(9, 0)),
            .endTime = QDateTime(QDate(2025, 4, 2), QTime(10, 15, 30)),
            .decimalTotal = 125.5,
        };
        for (int i = 0; i < 12; ++i) {
            request.matchShots.append(shotWith(i, 10, 10.4));
        }
        request.sightingShots = { shotWith(0, 8, 8.8), shotWith(1, 9, 9.1) };

        const auto id = run(repo->saveSession(request))->value.value_or(std::nullopt);
        QVERIFY(id);
        const Json session
            = f->db->query(QStringLiteral("sessions"), QStringLiteral("id = ?"), { *id }).value(0);
        QCOMPARE(tarvex::jsonString(session, "status"), QStringLiteral("complete"));
        QCOMPARE(tarvex::jsonInt(session, "totalScore"), 120);
        QCOMPARE(tarvex::jsonDouble(session, "totalDecimalScore"), 125.5);
        // From 9:00:00 to 10:15:30 it is 3600 + 900 + 30 = 4530 seconds.
        QCOMPARE(tarvex::jsonInt(session, "duration"), 4530);
        QCOMPARE(tarvex::jsonString(session, "targetType"), QStringLiteral("TargetType.airPistol"));

        const auto stored = run(repo->getSession(*id))->value.value_or(std::nullopt);
        QVERIFY(stored);
        // The two sighting shots are in series 0, and the twelve match shots follow as ten and
        // two. Numbering starts again in the last series, so its second shot has index 1.
        QCOMPARE(stored->series.size(), 3);
        QCOMPARE(stored->series[0].sightingShots.size(), 2);
        QCOMPARE(stored->series[1].shots.size(), 10);
        QCOMPARE(stored->series[2].shots.size(), 2);
        QCOMPARE(stored->series[2].shots[1].index, 1);
        QCOMPARE(stored->series[1].totalScore, 100);
        QCOMPARE(value(f->db, QStringLiteral("SELECT totalSessions FROM players WHERE id = 'p1'")), 1);
        QCOMPARE(calls.completed.size(), 1);
        QCOMPARE(*run(repo->getSessionCount(QStringLiteral("p1")))->value, 1);

        // A request that names just a player gives no session id. Deleting the first session then
        // brings the count to 0, so nothing was stored for this request.
        QVERIFY(!run(repo->saveSession(SessionSaveRequest { .playerId = QStringLiteral("p1") }))
                     ->value.value_or(std::nullopt));
        QVERIFY(*run(repo->deleteSession(*id))->value);
        QCOMPARE(*run(repo->getSessionCount(QStringLiteral("p1")))->value, 0);
    }

    void searchesWithTheGivenFiltersOnly_data()
    {
        // In these columns an empty optional means that the filter is not set.
        QTest::addColumn<std::optional<QString>>("player");
        QTest::addColumn<std::optional<QDateTime>>("from");
        QTest::addColumn<std::optional<QDateTime>>("to");
        QTest::addColumn<std::optional<double>>("minimum");
        QTest::addColumn<QStringList>("found");
        const QDateTime day2(QDate(2025, 1, 2), QTime(0, 0));
        QTest::newRow("no filter: all, newest first")
            << std::optional<QString>() << std::optional<QDateTime>() << std::optional<QDateTime>()
            << std::optional<double>() << QStringList { "c", "b", "a" };
        QTest::newRow("player") << std::optional(QStringLiteral("p2")) << std::optional<QDateTime>()
                                << std::optional<QDateTime>() << std::optional<double>()
                                << QStringList { "c" };
        // The bound is midnight at the start of 2 January. Session a, at noon the day before,
        // falls out, while b and c, at noon on the 2nd and 3rd, stay.
        QTest::newRow("from a date") << std::optional<QString>() << std::optional(day2)
                                     << std::optional<QDateTime>() << std::optional<double>()
                                     << QStringList { "c", "b" };
        // The range runs from 4 January back to 2 January. It is not treated as an error; the
        // search just finds nothing.
        QTest::newRow("from after to") << std::optional<QString>() << std::optional(day2.addDays(2))
                                       << std::optional(day2) << std::optional<double>() << QStringList {};
        // The totals 510 and 520 reach the minimum of 500, and 480 does not.
        QTest::newRow("minimum decimal total")
            << std::optional<QString>() << std::optional<QDateTime>() << std::optional<QDateTime>()
            << std::optional(500.0) << QStringList { "c", "a" };
    }
    void searchesWithTheGivenFiltersOnly()
    {
        QFETCH(std::optional<QString>, player);
        QFETCH(std::optional<QDateTime>, from);
        QFETCH(std::optional<QDateTime>, to);
        QFETCH(std::optional<double>, minimum);
        QFETCH(QStringList, found);
        tarvex::storage::test::insertPlayer(*f->db, QStringLiteral("p2"));
        const QList<std::tuple<QString, QString, int, double>> sessions { { "a", "p1", 1, 510.0 },
            { "b", "p1", 2, 480.0 }, { "c", "p2", 3, 520.0 } };
        for (const auto& [id, who, day, score] : sessions) {
            Session session { .id = id,
                .playerId = who,
                .totalDecimalScore = score,
                .startTime = QDateTime(QDate(2025, 1, day), QTime(12, 0)) };
            QVERIFY(!run(f->store->saveSessionCritical(session))->error);
        }
        // The second filter is left empty throughout, so these cases say nothing about it.
        const QList<Session> result = run(repo->searchSessions(player, std::nullopt, from, to, minimum))
                                          ->value.value_or(QList<Session> {});
        QStringList ids;
        for (const Session& session : result) {
            ids.append(session.id);
        }
        // The lists are compared in order, so newest first is checked wherever more than one
        // session is found.
        QCOMPARE(ids, found);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_SessionRepository)
#include "tst_session_repository.moc"
