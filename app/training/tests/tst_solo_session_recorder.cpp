/*
 * Runs the solo session recorder against a real fixture database and checks both its own state and
 * the rows it leaves behind. A recording goes from start through shots to complete or abandon, and
 * the tests read sessions, series, shots and players afterwards. Finished recordings arrive
 * through the `onCompleted` callback, collected in a list. Most tests wait for each operation
 * before the next; the first one queues several at once to check their order.
 */
#include "session_fixture.h"
#include "storage/placeholder_shot.h"
#include "storage/tests/fixture_rows.h"
#include "tests/support/log_capture.h"
#include "training/session_repository.h"
#include "training/solo_session_recorder.h"

#include <QSignalSpy>
#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex::training;
using namespace tarvex::training::test;
using tarvex::Json;
using tarvex::storage::test::start;

namespace
{

// Score and decimal are taken as given and not worked out from the fixed position, so tests can
// pick totals freely. The index is also added to the timestamp in milliseconds, so index 2 is
// stamped 2 ms after index 0.
Shot recorderShotWith(int score, double decimal, int index = 0)
{
    return Shot { .x = 1.0,
        .y = 1.0,
        .score = score,
        .decimalScore = decimal,
        .timestamp = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + index),
        .index = index };
}

} // namespace

// The fixture, repository and recorder are built on top of each other in that order and are
// replaced for each test, so no rows or active session carry over.
class tst_SoloSessionRecorder : public QObject
{
    Q_OBJECT

    std::unique_ptr<SessionFixture> f;
    std::unique_ptr<SessionRepository> repo;
    std::unique_ptr<SoloSessionRecorder> recorder;
    // Holds one entry per onCompleted call, so its size shows whether a session was completed, and
    // how often.
    QList<SoloRecording> completed;

    // Reads a single number from the database; the tests use it for row counts and stored totals.
    qint64 value(const QString& sql, const QList<Json>& args = {})
    {
        return f->db->queryValue(sql, args).get<qint64>();
    }
    // Starts a practice session and waits for it, since the recording is read right afterwards.
    // Without a recording the returned id is empty, which callers can check before using it in a
    // query.
    QString startAndId(const QString& player = QStringLiteral("p1"))
    {
        run(recorder->start(EventType::airPistol10m, MatchMode::practice, player));
        return recorder->recording() ? recorder->recording()->sessionId : QString();
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<SessionFixture>();
        QVERIFY(f->db);
        repo = std::make_unique<SessionRepository>(*f->store, f->players);
        recorder = std::make_unique<SoloSessionRecorder>(*repo);
        completed.clear();
        // The callback is set before any session starts, so no completion can be missed.
        recorder->onCompleted = [this](const SoloRecording& recording) { completed.append(recording); };
        // Only p1 and p2 get a player row. The failed start test relies on "ghost" having none.
        tarvex::storage::test::insertPlayer(*f->db, QStringLiteral("p1"));
        tarvex::storage::test::insertPlayer(*f->db, QStringLiteral("p2"));
    }
    // Tears down in the reverse order of init, so the recorder goes before the repository it uses,
    // and the repository before the fixture that owns its store.
    void cleanup()
    {
        recorder.reset();
        repo.reset();
        f.reset();
    }

    void queuedOperationsRunInTheOrderAsked()
    {
        // The spy has to exist before the first operation, or the early change signals would not
        // be counted.
        QSignalSpy changes(recorder.get(), &SoloSessionRecorder::changed);
        // Nothing is awaited from here until the end. The recorder already has to report itself
        // active once the start has been asked for.
        start(recorder->start(EventType::airPistol10m, MatchMode::match60, QStringLiteral("p1")));
        QVERIFY(recorder->isActive());
        for (int i = 0; i < 3; ++i) {
            // The shots have decimals 10.0, 10.1 and 10.2, so a lost shot would show in both
            // totals.
            start(recorder->recordShot(false, recorderShotWith(10, 10.0 + i / 10.0, i), i));
        }
        const auto last = start(recorder->complete());
        // Asking for completion ends the active state at once, before the queued work is known to
        // be done.
        QVERIFY(!recorder->isActive());
        // Waiting for the last operation alone is enough if the queue keeps its order; the totals
        // below show that start and shots were handled before it.
        QVERIFY(tarvex::test::waitUntil([&] { return last->done; }));

        QCOMPARE(completed.size(), 1);
        const QString id = completed[0].sessionId;
        QCOMPARE(completed[0].playerId, QStringLiteral("p1"));
        const Json row = f->db->query(QStringLiteral("sessions"), QStringLiteral("id = ?"), { id }).value(0);
        QCOMPARE(tarvex::jsonString(row, "status"), QStringLiteral("complete"));
        QCOMPARE(tarvex::jsonInt(row, "totalScore"), 30);
        QCOMPARE(tarvex::jsonDouble(row, "totalDecimalScore"), 10.0 + 10.1 + 10.2);
        QCOMPARE(value(QStringLiteral("SELECT totalSessions FROM players WHERE id = 'p1'")), 1);
        QVERIFY(!recorder->recording());
        QVERIFY(!repo->hasActiveSession(SoloSessionRecorder::kLane));
        // A lower bound, so additional change signals do not fail the test.
        QVERIFY(changes.size() >= 4);
    }

    // With no shots there is nothing to keep: the session and its series are removed, the callback
    // stays silent and the player's session count remains 0.
    void abandoningAnEmptySessionDeletesIt()
    {
        const QString id = startAndId();
        QVERIFY(!id.isEmpty());
        QVERIFY(repo->hasActiveSession(0));
        run(recorder->abandon());
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM sessions")), 0);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM series")), 0);
        QVERIFY(!repo->hasActiveSession(0));
        QVERIFY(!recorder->recording());
        QVERIFY(completed.isEmpty());
        QCOMPARE(value(QStringLiteral("SELECT totalSessions FROM players WHERE id = 'p1'")), 0);
    }

    // Sighting shots are enough to keep a session from being deleted, yet they add nothing to its
    // score: 9 and 8 were recorded, and the total is still 0.
    void abandoningWithSightingShotsCompletesInstead()
    {
        const QString id = startAndId();
        run(recorder->recordShot(true, recorderShotWith(9, 9.4), 0));
        run(recorder->recordShot(true, recorderShotWith(8, 8.8), 1));
        // Created just before the abandon, so the capture covers the message that this call
        // writes.
        tarvex::test::LogCapture log;
        run(recorder->abandon());
        QVERIFY(
            log.contains(QStringLiteral("[SoloSessionRecorder] abandon with 2 shots — completing ") + id));
        const Json row = f->db->query(QStringLiteral("sessions"), QStringLiteral("id = ?"), { id }).value(0);
        QCOMPARE(tarvex::jsonString(row, "status"), QStringLiteral("complete"));
        QCOMPARE(tarvex::jsonInt(row, "totalScore"), 0);
        QCOMPARE(completed.size(), 1);
    }

    void completingWithAListUsesItsTotals()
    {
        const QString id = startAndId();
        run(recorder->recordShot(false, recorderShotWith(10, 10.9), 0));
        // The list passed in replaces the recorded shot when totals are formed: 7 + 8 gives 15,
        // not the 10 that was recorded nor the 25 of both together.
        run(recorder->complete(QList<Shot> { recorderShotWith(7, 7.2), recorderShotWith(8, 8.3) }));
        const Json row = f->db->query(QStringLiteral("sessions"), QStringLiteral("id = ?"), { id }).value(0);
        QCOMPARE(tarvex::jsonInt(row, "totalScore"), 15);
        QCOMPARE(tarvex::jsonDouble(row, "totalDecimalScore"), 7.2 + 8.3);

        // A second completion finds nothing left to do.
        run(recorder->complete());
        QCOMPARE(completed.size(), 1);
    }

    void placeholdersDoNotCountIntoTheTotals()
    {
        const QString id = startAndId();
        run(recorder->recordShot(false, recorderShotWith(9, 9.6), 0));
        // The placeholder is written straight to the table, past the recorder. Its series id has
        // to be read while the session is still open on the lane.
        f->db->insert(QStringLiteral("shots"),
            tarvex::storage::placeholderShotRow(
                repo->laneSeriesId(0).value_or(QString()), 1'700'000'000'000));
        run(recorder->complete());
        const Json row = f->db->query(QStringLiteral("sessions"), QStringLiteral("id = ?"), { id }).value(0);
        QCOMPARE(tarvex::jsonInt(row, "totalScore"), 9);
        QCOMPARE(tarvex::jsonDouble(row, "totalDecimalScore"), 9.6);
        // The series keeps its own total, so the placeholder must be left out there as well as in
        // the session row.
        QCOMPARE(value(QStringLiteral("SELECT totalScore FROM series WHERE sessionId = ?"), { id }), 9);
    }

    void startingAgainCompletesTheOpenSessionFirst()
    {
        const QString first = startAndId(QStringLiteral("p1"));
        run(recorder->recordShot(false, recorderShotWith(10, 10.5), 0));
        // No complete() is called before this second start, so the single completion seen below
        // has to come from the start itself.
        const QString second = startAndId(QStringLiteral("p2"));
        QVERIFY(!second.isEmpty() && second != first);
        QCOMPARE(completed.size(), 1);
        QCOMPARE(completed[0].sessionId, first);
        QCOMPARE(f->db->queryValue(QStringLiteral("SELECT status FROM sessions WHERE id = ?"), { first })
                     .get<QString>(),
            QStringLiteral("complete"));
        // The lane must now belong to the second session; completing the first one must not clear
        // or keep the lane entry.
        QCOMPARE(repo->laneSessionId(0), std::optional(second));
        QCOMPARE(recorder->recording()->playerId, QStringLiteral("p2"));
    }

    void failedStartLeavesTheRecorderIdle()
    {
        // A failed start is reported through lastError, and the recorder must be left without a
        // recording or an active lane, so that a later start is not blocked.
        run(recorder->start(EventType::airRifle10m, MatchMode::practice, QStringLiteral("ghost")));
        QCOMPARE(recorder->lastError(),
            std::optional(QStringLiteral("Could not start a recorded session for ghost")));
        QVERIFY(!recorder->isActive());
        QVERIFY(!recorder->recording());
        QVERIFY(!repo->hasActiveSession(0));

        // A shot after that is not saved anywhere.
        run(recorder->recordShot(false, recorderShotWith(10, 10.0), 0));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM shots")), 0);
    }

    void unsavedShotKeepsTheRecordingOpen()
    {
        const QString id = startAndId();
        // Removing the series row under an open session makes the next shot fail to save.
        f->db->execute(QStringLiteral("DELETE FROM series"));
        run(recorder->recordShot(false, recorderShotWith(10, 10.0), 0));
        QCOMPARE(recorder->lastError(), std::optional(QStringLiteral("A shot could not be saved")));
        // A failed shot must not end the session: the recording stays open, and only the error
        // tells of the lost shot.
        QVERIFY(recorder->recording());
        QVERIFY(recorder->isActive());
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_SoloSessionRecorder)
#include "tst_solo_session_recorder.moc"
