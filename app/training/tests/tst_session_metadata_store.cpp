/*
 * Runs a SessionMetadataStore against a fixture database and checks both what its tasks return or
 * raise and the rows they leave behind. init() seeds player p1 with session s1 and builds the
 * store with a completion hook that only notes its calls. Tests start a task through run(), look
 * at its error, value or done state, then read the tables directly. The tests cover saved
 * 3-position and finals state, metadata updates, and the totals written when a session is
 * completed.
 */
#include "session_fixture.h"
#include "storage/database_exception.h"
#include "storage/placeholder_shot.h"
#include "storage/tests/fixture_rows.h"
#include "tests/support/log_capture.h"
#include "training/session_metadata_store.h"

#include "tests/support/test_runner.h"
#include <QTest>

using namespace tarvex::training;
using namespace tarvex::training::test;
using tarvex::Json;
using tarvex::storage::DatabaseException;

namespace
{

// Gives the details of the DatabaseException a task ended with, provided its message is the
// expected one. Other outcomes come back as a text in angle brackets, so a failing QCOMPARE prints
// which case it was.
template <typename T>
QString raisedDetails(
    const std::shared_ptr<tarvex::storage::test::Started<T>>& result, const QString& message)
{
    // Rethrowing a null exception pointer is undefined, so a task without an error has to leave
    // here.
    if (!result->error) {
        return QStringLiteral("<nothing raised>");
    }
    try {
        std::rethrow_exception(result->error);
    } catch (const DatabaseException& e) {
        return e.message() == message ? e.details().value_or(QString()) : QStringLiteral("<other message>");
    } catch (...) {
    }
    return QStringLiteral("<other error>");
}

// The ids are taken by value so that the coroutine keeps its own copies; references could dangle
// once the caller's strings are gone. The list is only pointed to and must outlive the task.
QCoro::Task<> metadataRecordHook(QStringList* calls, QString sessionId, QString playerId)
{
    calls->append(sessionId + QLatin1Char('/') + playerId);
    co_return;
}

} // namespace

class tst_SessionMetadataStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<SessionFixture> f;
    // Built on the store inside f, so it is declared after f and cleanup() resets it first.
    std::unique_ptr<SessionMetadataStore> meta;
    QStringList hookCalls;

    // For statements that give a single whole number; get() throws if the result is of a type that
    // does not convert, such as text or null.
    qint64 value(const QString& sql) { return f->db->queryValue(sql).get<qint64>(); }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<SessionFixture>();
        QVERIFY(f->db);
        // Qt Test uses one object for all tests and data rows, so calls noted earlier would still
        // be in the list.
        hookCalls.clear();
        QStringList* calls = &hookCalls;
        meta = std::make_unique<SessionMetadataStore>(*f->store, [calls]() -> SessionCompletedHook {
            // This lambda is no coroutine itself: it hands the captured pointer on as an argument,
            // so the running task does not depend on the lambda staying alive.
            return [calls](const QString& s, const QString& p) { return metadataRecordHook(calls, s, p); };
        });
        tarvex::storage::test::insertPlayer(*f->db, QStringLiteral("p1"));
        tarvex::storage::test::insertSession(
            *f->db, QStringLiteral("s1"), QStringLiteral("p1"), "MatchMode.match60");
    }
    void cleanup()
    {
        meta.reset();
        f.reset();
    }

    void threePositionStateAddsItsColumnAndOneRow()
    {
        // A file made before the column came with the schema.
        f->db->execute(QStringLiteral("ALTER TABLE session_metadata DROP COLUMN rifle_3p_state"));
        QVERIFY(!f->db->columnNames(QStringLiteral("session_metadata"))
                     .contains(QStringLiteral("rifle_3p_state")));
        // Created before the first save, since the test counts the message over both saves: the
        // first adds the column, the second must find it there.
        tarvex::test::LogCapture log;
        QVERIFY(!run(meta->saveThreePositionState(QStringLiteral("s1"), Json { { "position", "prone" } }))
                     ->error);
        QVERIFY(!run(meta->saveThreePositionState(QStringLiteral("s1"), Json { { "position", "standing" } }))
                     ->error);
        QCOMPARE(
            log.count(QStringLiteral("Adding missing rifle_3p_state column to session_metadata table")), 1);
        // The second save updates the row of the first. Its id is the session id with "_meta"
        // added, which metadataUpdateNeedsItsRowAndLeavesTheFinalsState() also counts on.
        const QList<Json> rows = f->db->query(QStringLiteral("session_metadata"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(tarvex::jsonString(rows[0], "id"), QStringLiteral("s1_meta"));
        QCOMPARE(tarvex::jsonInt(rows[0], "shotsFired"), 0);
        // The outer optional tells whether the task gave a value, the inner one whether a state is
        // stored; value_or() folds both into one.
        const auto loaded
            = run(meta->loadThreePositionState(QStringLiteral("s1")))->value.value_or(std::nullopt);
        QVERIFY(loaded);
        QCOMPARE(tarvex::jsonString(*loaded, "position"), QStringLiteral("standing"));
    }

    void emptySessionIdIsRaised_data()
    {
        QTest::addColumn<bool>("finals");
        QTest::newRow("3-position") << false;
        QTest::newRow("finals") << true;
    }
    void emptySessionIdIsRaised()
    {
        QFETCH(bool, finals);
        if (finals) {
            // The message names the operation that failed, while the details carry the text of the
            // inner exception, type name included. The 3-position branch differs only in the
            // message.
            QCOMPARE(raisedDetails(run(meta->saveFinalsState({}, Json::object())),
                         QStringLiteral("Failed to save finals state")),
                QStringLiteral("DatabaseException: Session ID cannot be empty"));
        } else {
            QCOMPARE(raisedDetails(run(meta->saveThreePositionState({}, Json::object())),
                         QStringLiteral("Failed to save 3P state")),
                QStringLiteral("DatabaseException: Session ID cannot be empty"));
        }
    }

    void finalsStateMakesABasicSessionWhenThereIsNone()
    {
        // No session f1 exists yet. The playerId inside the state is what the new session row gets
        // as its player.
        const Json state { { "currentPhase", "stage2" }, { "timeLimit", 250 }, { "isComplete", false },
            { "playerId", "p1" } };
        QVERIFY(!run(meta->saveFinalsState(QStringLiteral("f1"), state))->error);
        // value(0) gives a null Json if no row was made, so the checks below fail without reading
        // past the list.
        const Json session = f->db->query(QStringLiteral("sessions"), QStringLiteral("id = 'f1'")).value(0);
        QCOMPARE(tarvex::jsonString(session, "playerId"), QStringLiteral("p1"));
        QCOMPARE(tarvex::jsonString(session, "matchType"), QStringLiteral("MatchMode.finals"));
        QCOMPARE(tarvex::jsonString(session, "status"), QStringLiteral("in_progress"));
        // The phase of the session row is separate from the state's own currentPhase: "stage2"
        // stays in the state, and the row starts at preparation, paused.
        QCOMPARE(tarvex::jsonString(session, "currentPhase"), QStringLiteral("MatchPhase.preparation"));
        QCOMPARE(tarvex::jsonInt(session, "isPaused"), 1);
        const auto loaded = run(meta->loadFinalsState(QStringLiteral("f1")))->value.value_or(std::nullopt);
        QVERIFY(loaded);
        QCOMPARE(tarvex::jsonText(*loaded), tarvex::jsonText(state));
    }

    void metadataUpdateNeedsItsRowAndLeavesTheFinalsState()
    {
        // Carries a finals state that differs from the one saved later, to prove that updating the
        // record does not write it.
        SessionMetadata record { .id = QStringLiteral("s1_meta"),
            .sessionId = QStringLiteral("s1"),
            .shotsFired = 12,
            .timeElapsed = 600,
            .timeRemaining = 300,
            .finalsState = Json { { "stale", true } } };
        // No row yet: a failure, not a silent success.
        QCOMPARE(raisedDetails(run(meta->updateSessionMetadata(record)),
                     QStringLiteral("Failed to update session metadata")),
            QStringLiteral("no session_metadata row has the id s1_meta"));

        QVERIFY(!run(meta->loadFinalsState(QStringLiteral("s1")))->value.value_or(std::nullopt));
        // Saving the finals state is what creates the s1_meta row; the same update that failed
        // above then succeeds.
        QVERIFY(
            !run(meta->saveFinalsState(QStringLiteral("s1"), Json { { "currentPhase", "stage1" } }))->error);
        QVERIFY(!run(meta->updateSessionMetadata(record))->error);

        const Json row
            = run(meta->getSessionMetadataRow(QStringLiteral("s1")))->value.value_or(Json::object());
        QCOMPARE(tarvex::jsonInt(row, "shotsFired"), 12);
        QCOMPARE(tarvex::jsonInt(row, "timeRemaining"), 300);
        // The stored text is still the one from saveFinalsState(), although the counters beside it
        // did change.
        QCOMPARE(tarvex::jsonString(row, "finals_state"), QStringLiteral(R"({"currentPhase":"stage1"})"));
        const SessionMetadata read = SessionMetadata::fromMap(row);
        QCOMPARE(read.timeElapsed, 600);
        QVERIFY(read.finalsState);
        // An unknown session is no error: the task succeeds with an empty object.
        QVERIFY(run(meta->getSessionMetadataRow(QStringLiteral("other")))->value->empty());
    }

    void recordFromMapDropsUnreadableStateOnly()
    {
        // One state is broken JSON text, the other an object that is already parsed. The first is
        // dropped without an exception, and the remaining fields are still read.
        const SessionMetadata read = SessionMetadata::fromMap(Json { { "id", "x_meta" }, { "sessionId", "x" },
            { "finals_state", "{not json" }, { "timerState", Json { { "running", true } } },
            { "shotsFired", 4 }, { "location", "Range 2" } });
        QVERIFY(!read.finalsState);
        QVERIFY(read.timerState);
        QCOMPARE(read.shotsFired, 4);
        QCOMPARE(read.toString(),
            QStringLiteral("SessionMetadata(sessionId: x, location: Range 2, notes: null, shots: 4)"));
    }

    void completionAddsSessionAndWholeMinutes_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("minutes");
        QTest::newRow("an hour") << 3600 << 60;
        QTest::newRow("under a minute") << 59 << 0;
        // 150 s is two and a half minutes, of which 2 are added: 5 becomes 7.
        QTest::newRow("remainder dropped") << 150 << 2;
    }
    void completionAddsSessionAndWholeMinutes()
    {
        QFETCH(int, seconds);
        QFETCH(int, minutes);
        // Starts from 5 rather than 0, so that overwriting the player's time instead of adding to
        // it would show.
        f->db->update(
            QStringLiteral("players"), Json { { "totalTrainingTime", 5 } }, QStringLiteral("id = 'p1'"));
        f->db->update(
            QStringLiteral("sessions"), Json { { "duration", seconds } }, QStringLiteral("id = 's1'"));
        QVERIFY(run(meta->completeTrainingSession(QStringLiteral("s1"), QStringLiteral("p1"), 0.0))->done);
        QCOMPARE(value(QStringLiteral("SELECT totalSessions FROM players WHERE id = 'p1'")), 1);
        QCOMPARE(value(QStringLiteral("SELECT totalTrainingTime FROM players WHERE id = 'p1'")), 5 + minutes);
        // The hook must run exactly once, with the session id first and the player id second.
        QCOMPARE(hookCalls, QStringList { QStringLiteral("s1/p1") });
    }

    void completionTotalsOnlyRealMatchShots_data()
    {
        QTest::addColumn<bool>("matchShots");
        QTest::addColumn<bool>("placeholder");
        QTest::addColumn<int>("total");
        // The two match shots give 10 + 9 = 19. Counting the sighting shot as well would give 29.
        QTest::newRow("match shots") << true << false << 19;
        QTest::newRow("placeholder left out") << true << true << 19;
        QTest::newRow("sighting shots only: totals kept") << false << false << 77;
        QTest::newRow("placeholder only: totals kept") << false << true << 77;
    }
    void completionTotalsOnlyRealMatchShots()
    {
        QFETCH(bool, matchShots);
        QFETCH(bool, placeholder);
        QFETCH(int, total);
        // Totals that no combination of the shots below can produce, so 77 afterwards means the
        // stored value was left alone.
        f->db->update(QStringLiteral("sessions"),
            Json { { "totalScore", 77 }, { "totalDecimalScore", 77.7 } }, QStringLiteral("id = 's1'"));
        tarvex::storage::test::insertSeries(*f->db, QStringLiteral("ser"), QStringLiteral("s1"), 0);
        tarvex::storage::test::createSightingShots(*f->db);
        tarvex::storage::test::insertShot(
            *f->db, QStringLiteral("sighting_shots"), QStringLiteral("ser"), 10, 10.9, 0);
        if (matchShots) {
            tarvex::storage::test::insertShot(
                *f->db, QStringLiteral("shots"), QStringLiteral("ser"), 10, 10.2, 0);
            tarvex::storage::test::insertShot(
                *f->db, QStringLiteral("shots"), QStringLiteral("ser"), 9, 9.7, 1);
        }
        if (placeholder) {
            // Goes into the same table as the real match shots, so completion has to tell the two
            // apart by the row itself.
            f->db->insert(
                QStringLiteral("shots"), tarvex::storage::placeholderShotRow(QStringLiteral("ser"), 0));
        }
        // The session row names p1, but the player id passed in decides: with "practice" neither
        // p1's count nor the hook is touched. The session itself is still completed and totalled.
        QVERIFY(
            run(meta->completeTrainingSession(QStringLiteral("s1"), QStringLiteral("practice"), 1.0))->done);
        const Json row = f->db->query(QStringLiteral("sessions"), QStringLiteral("id = 's1'")).value(0);
        QCOMPARE(tarvex::jsonString(row, "status"), QStringLiteral("complete"));
        QCOMPARE(tarvex::jsonInt(row, "totalScore"), total);
        // The practice player is never touched, nor the hook run.
        QCOMPARE(value(QStringLiteral("SELECT totalSessions FROM players WHERE id = 'p1'")), 0);
        QVERIFY(hookCalls.isEmpty());
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_SessionMetadataStore)
#include "tst_session_metadata_store.moc"
