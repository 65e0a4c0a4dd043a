/*
 * Checks how a finished total is judged against a player's earlier sessions and how a record is
 * worded. The tests write session rows straight into a fresh database with addSession(), then ask
 * the service for the comparison; it looks for the best total with the same player, target and
 * match mode among complete sessions. The result carries that previous best, empty when there is
 * none, and whether the new total is a record. Formatting is tested apart, from plain numbers
 * without the database.
 */
#include "range/lane_tools/practice_progress_service.h"

#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"
#include "training/stored_names.h"

#include <QTest>

#include <limits>
#include <memory>

#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using range::PersonalRecordEntry;
using range::PersonalRecordResult;
using range::PracticeProgressService;
using training::MatchMode;
using training::TargetType;

namespace
{

// One earlier session of the sessions table.
struct EarlierSession {
    QString player;
    TargetType target;
    MatchMode mode;
    QString status;
    double total;
};

using OptionalTotal = std::optional<double>;

} // namespace

// Both column types are declared at global scope, after the unnamed namespace has closed, so that
// addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(OptionalTotal)
Q_DECLARE_METATYPE(QList<EarlierSession>)

class tst_PracticeProgressService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<test::TestHome>();
        m_helper = std::make_unique<storage::DatabaseHelper>(
            storage::StorageSettings { m_home->filePath(QStringLiteral("tarvex.db")) });
        m_db = *storage::test::run(m_helper->database())->value;
        // The sessions added later refer to these two players; ben is there so that another
        // player's results can be told apart from anna's.
        for (const char* id : { "anna", "ben" }) {
            m_db->insert(QStringLiteral("players"),
                Json { { "id", id }, { "name", id }, { "createdAt", "2026-01-01T00:00:00" },
                    { "updatedAt", "2026-01-01T00:00:00" }, { "pin", "0000" } });
        }
        m_service = std::make_unique<PracticeProgressService>(*m_helper);
    }
    void cleanup()
    {
        // The service goes first and the directory with the database file last, each before what
        // it depends on. m_db is stale from here until init() sets it again.
        m_service.reset();
        m_helper.reset();
        m_home.reset();
    }

    void comparesWithTheBestMatchingCompleteSession_data()
    {
        QTest::addColumn<QList<EarlierSession>>("earlier");
        QTest::addColumn<double>("current");
        QTest::addColumn<OptionalTotal>("previous");
        QTest::addColumn<bool>("isPR");
        QTest::addColumn<QStringList>("excluded");

        // Builds a session that matches the player, target and mode the test asks about, so rows
        // using it differ only in total and status.
        const auto rifle60 = [](double total, QString status = QStringLiteral("complete")) {
            return EarlierSession { QStringLiteral("anna"), TargetType::airRifle, MatchMode::match60, status,
                total };
        };
        QTest::newRow("debut") << QList<EarlierSession> {} << 570.2 << OptionalTotal {} << true
                               << QStringList {};
        // A first result is a record only if it is above zero.
        QTest::newRow("zero debut is no record")
            << QList<EarlierSession> {} << 0.0 << OptionalTotal {} << false << QStringList {};
        // The best total stands first here and last in the next row, so the result cannot depend
        // on the order of insertion. Reaching 600.5 again is no record, while 600.6 is.
        QTest::newRow("equal is no record") << QList<EarlierSession> { rifle60(600.5), rifle60(580.0) }
                                            << 600.5 << OptionalTotal { 600.5 } << false << QStringList {};
        QTest::newRow("a tenth more") << QList<EarlierSession> { rifle60(580.0), rifle60(600.5) } << 600.6
                                      << OptionalTotal { 600.5 } << true << QStringList {};
        // The unfinished 610.0 is passed over, so 600.0 is measured against 590.0 and counts as a
        // record.
        QTest::newRow("unfinished sessions do not count")
            << QList<EarlierSession> { rifle60(610.0, QStringLiteral("in_progress")), rifle60(590.0) }
            << 600.0 << OptionalTotal { 590.0 } << true << QStringList {};
        // Each session misses in exactly one respect: target, mode or player. If any of them
        // counted, 400.0 would lose to 620; instead it is treated as a debut.
        QTest::newRow("other target, mode or player do not count") << QList<EarlierSession> {
            { QStringLiteral("anna"), TargetType::airPistol, MatchMode::match60, QStringLiteral("complete"),
                620 },
            { QStringLiteral("anna"), TargetType::airRifle, MatchMode::match40, QStringLiteral("complete"),
                620 },
            { QStringLiteral("ben"), TargetType::airRifle, MatchMode::match60, QStringLiteral("complete"),
                620 },
        } << 400.0 << OptionalTotal {} << true << QStringList {};
        // Any ordered comparison with a NaN is false, so it must not pass as a debut even with no
        // earlier session.
        QTest::newRow("not a number is never a record")
            << QList<EarlierSession> {} << std::numeric_limits<double>::quiet_NaN() << OptionalTotal {}
            << false << QStringList {};
    }
    void comparesWithTheBestMatchingCompleteSession()
    {
        QFETCH(QList<EarlierSession>, earlier);
        QFETCH(double, current);
        QFETCH(OptionalTotal, previous);
        QFETCH(bool, isPR);
        QFETCH(QStringList, excluded);
        int serial = 0;
        for (const EarlierSession& session : earlier) {
            addSession(QStringLiteral("s%1").arg(++serial), session);
        }
        const auto result = storage::test::run(m_service->checkPersonalRecord(
            MatchMode::match60, QStringLiteral("anna"), TargetType::airRifle, current));
        // The value may be read only when the task has finished without an error, so this check
        // comes before the two comparisons.
        QVERIFY(result->done && !result->error);
        QCOMPARE(result->value->previous, previous);
        QCOMPARE(result->value->isPR, isPR);
    }

    // Sessions stored as practice are a group of their own for the comparison: 301.5 beats the
    // stored 301.4 for the same player and target.
    void comparesAnUnlimitedLaneWithPracticeSessions()
    {
        addSession(QStringLiteral("p1"),
            { QStringLiteral("anna"), TargetType::airPistol, MatchMode::practice, QStringLiteral("complete"),
                301.4 });
        test::LogCapture log;
        const auto result = storage::test::run(m_service->checkPersonalRecord(
            MatchMode::practice, QStringLiteral("anna"), TargetType::airPistol, 301.5));
        QCOMPARE(result->value->previous, OptionalTotal { 301.4 });
        QVERIFY(result->value->isPR);
        QVERIFY(log.contains(
            QStringLiteral("[PracticeProgress] PR check player=anna target=TargetType.airPistol "
                           "mode=MatchMode.practice current=301.5 prev=301.4 \u2192 isPR=true")));
    }

    void passesDatabaseFailuresOn()
    {
        // Without the table the query has to fail. The failure must arrive as an error, because an
        // empty best total would look like a debut.
        m_db->execute(QStringLiteral("DROP TABLE sessions"));
        const auto result = storage::test::run(
            m_service->previousBestTotal(MatchMode::match60, QStringLiteral("anna"), TargetType::airRifle));
        QVERIFY(result->done);
        QVERIFY(result->error);
    }

    void formatsTheRecordScore_data()
    {
        QTest::addColumn<double>("current");
        QTest::addColumn<OptionalTotal>("previous");
        QTest::addColumn<QString>("text");
        QTest::newRow("gain") << 104.3 << OptionalTotal { 103.1 } << "104.3  (+1.2)";
        // Neither number is exact in binary, so their difference is only close to 0.1. The gain
        // has to be rounded to one decimal for the text to match.
        QTest::newRow("tenth") << 600.6 << OptionalTotal { 600.5 } << "600.6  (+0.1)";
        QTest::newRow("debut") << 98.0 << OptionalTotal {} << "98.0  (debut)";
    }
    void formatsTheRecordScore()
    {
        QFETCH(double, current);
        QFETCH(OptionalTotal, previous);
        QFETCH(QString, text);
        // The first two fields are left empty because the score text is made from the two totals
        // alone.
        QCOMPARE(range::personalRecordScoreText(PersonalRecordEntry { {}, {}, current, previous }), text);
    }

private:
    // Mode and target go through toStoredName(), giving the text form the service's query has to
    // match. The times are the same for all sessions, so a best total can only be found by its
    // score, not by its date.
    void addSession(const QString& id, const EarlierSession& session)
    {
        m_db->insert(QStringLiteral("sessions"),
            Json { { "id", id }, { "playerId", session.player },
                { "matchType", training::toStoredName(session.mode) },
                { "targetType", training::toStoredName(session.target) }, { "status", session.status },
                { "totalDecimalScore", session.total }, { "startTime", "2026-01-01T09:00:00" },
                { "currentPhase", "MatchPhase.complete" }, { "lastUpdated", "2026-01-01T10:00:00" },
                { "createdAt", "2026-01-01T09:00:00" }, { "updatedAt", "2026-01-01T10:00:00" } });
    }

    std::unique_ptr<test::TestHome> m_home;
    std::unique_ptr<storage::DatabaseHelper> m_helper;
    storage::Database* m_db = nullptr;
    std::unique_ptr<PracticeProgressService> m_service;
};

TARVEX_TEST_MAIN(tst_PracticeProgressService)
#include "tst_practice_progress_service.moc"
