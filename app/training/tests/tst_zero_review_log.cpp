/*
 * Checks the log of shots held for a zero review, from the pending row to its decision and the
 * lists read from it. A test inserts an entry, gets its row id back and uses that id to record a
 * decision, which is accepted once. Times come from a clock function passed to the log, so the
 * tests set the held and decision times themselves. Database failures come back as an error in the
 * awaited result and are compared by their text.
 */
#include "session_fixture.h"
#include "storage/database.h"
#include "training/zero_review_log.h"

#include "tests/support/test_runner.h"
#include <QTest>

using namespace tarvex::training;
using namespace tarvex::training::test;
using tarvex::Json;
using tarvex::storage::test::run;

namespace
{

// Turns a stored exception into its message. The marker for an empty pointer makes a missing error
// show up as a readable text mismatch.
QString raisedText(const std::exception_ptr& error)
{
    if (!error) {
        return QStringLiteral("<nothing raised>");
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

// A filled-in competition entry in which only the lane varies. Fields not set here, such as the
// paper mode and step count, are expected as null columns.
ZeroReviewEntry competitionEntry(int lane)
{
    ZeroReviewEntry entry;
    entry.mode = QStringLiteral("COMPETITION");
    entry.lane = lane;
    entry.shotNumber = 4;
    entry.x = 1.5;
    entry.y = -2.25;
    // The readings are mixed on purpose: N has a fraction, E is text and W is absent, so one row
    // covers cutting, rejecting and missing values.
    entry.sensors = parseSensorTimings(Json {
        { "N", 101.7 }, { "E", "broken" }, { "S", 303 }, { "T", 21.5 }, { "ts", qint64(1765000000123) } });
    entry.sessionId = QStringLiteral("ctrl_1");
    entry.playerName = QStringLiteral("Anna");
    entry.playerId = integerId(QStringLiteral("12"));
    entry.competitionId = 17;
    entry.relayNumber = 2;
    return entry;
}

} // namespace

class tst_ZeroReviewLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesAPendingRowWithTheGivenColumns()
    {
        SessionFixture f;
        // The clock is fixed at 5000, the value that heldTs must show; the shot's own time comes
        // from the "ts" reading instead.
        ZeroReviewLog log(f.helper.get(), [] { return qint64(5000); });
        const auto id = run(log.insertPendingReview(competitionEntry(3)));
        QVERIFY(id->value);
        const Json row = f.db->query(QStringLiteral("zero_review_log")).first();
        QCOMPARE(row["id"].get<qint64>(), *id->value);
        QCOMPARE(row["mode"].get<std::string>(), std::string("COMPETITION"));
        QCOMPARE(row["lane"].get<int>(), 3);
        QCOMPARE(row["decision"].get<std::string>(), std::string("PENDING"));
        QCOMPARE(row["heldTs"].get<qint64>(), qint64(5000));
        // A pending row has no decision time until a decision is recorded.
        QVERIFY(row["decisionTs"].is_null());
        // 101.7 is stored as 101: the fraction is cut, not rounded.
        QCOMPARE(row["sensorN"].get<qint64>(), qint64(101));
        QVERIFY(row["sensorE"].is_null());
        QVERIFY(row["sensorW"].is_null());
        QCOMPARE(row["tempC"].get<double>(), 21.5);
        QCOMPARE(row["shotTs"].get<qint64>(), qint64(1765000000123));
        QCOMPARE(row["competitionId"].get<qint64>(), qint64(17));
        QCOMPARE(row["playerId"].get<qint64>(), qint64(12));
        QVERIFY(row["paperMode"].is_null());
        QVERIFY(row["stepCount"].is_null());
    }

    void aSecondDecisionFailsAndKeepsTheFirst()
    {
        SessionFixture f;
        qint64 now = 1000;
        // The clock captures the variable by reference, so assigning to now moves the time for the
        // next call.
        ZeroReviewLog log(f.helper.get(), [&now] { return now; });
        const qint64 id = *run(log.insertPendingReview(competitionEntry(1)))->value;
        now = 2000;
        QVERIFY(!run(log.recordReviewDecision(id, ZeroReviewAction::acceptZero))->error);
        now = 3000;
        // The row is no longer pending, so this must fail without touching it: ACCEPT_ZERO and the
        // time 2000 remain, not 3000.
        const auto second = run(log.recordReviewDecision(id, ZeroReviewAction::deleteReshoot));
        QCOMPARE(raisedText(second->error),
            QStringLiteral("zero_review_log row %1 is not PENDING (already decided or missing)").arg(id));
        const Json row = f.db->query(QStringLiteral("zero_review_log")).first();
        QCOMPARE(row["decision"].get<std::string>(), std::string("ACCEPT_ZERO"));
        QCOMPARE(row["decisionTs"].get<qint64>(), qint64(2000));
        // An id that was never inserted gives the same message as a decided row.
        QCOMPARE(raisedText(run(log.recordReviewDecision(id + 50, ZeroReviewAction::acceptZero))->error),
            QStringLiteral("zero_review_log row %1 is not PENDING (already decided or missing)")
                .arg(id + 50));
    }

    void listsGiveTheNewestHeldFirst()
    {
        SessionFixture f;
        qint64 now = 100;
        ZeroReviewLog log(f.helper.get(), [&now] { return now; });
        QList<qint64> ids;
        // The two equal times test the tie: of the rows held at 300, the one inserted later has to
        // come first.
        for (const qint64 held : { 100, 300, 300, 200 }) {
            now = held;
            ZeroReviewEntry entry = competitionEntry(static_cast<int>(ids.size()) + 1);
            // The fourth entry moves to another session and competition, so the filtered lists
            // have something to leave out.
            if (ids.size() == 3) {
                entry.competitionId = 18;
                entry.sessionId = QStringLiteral("ctrl_2");
            }
            ids.append(*run(log.insertPendingReview(entry))->value);
        }
        // Deciding the first row takes it off the pending list, while the session list still has
        // to show it.
        QVERIFY(!run(log.recordReviewDecision(ids[0], ZeroReviewAction::deleteReshoot))->error);
        const auto idsOf = [](const QList<Json>& rows) {
            QList<qint64> out;
            for (const Json& row : rows) {
                out.append(row["id"].get<qint64>());
            }
            return out;
        };
        // Held times are 300, 300 and 200, so the order is third, second, fourth.
        QCOMPARE(idsOf(*run(log.listPendingReviews())->value), (QList<qint64> { ids[2], ids[1], ids[3] }));
        QCOMPARE(idsOf(*run(log.listReviewsForSession(QStringLiteral("ctrl_1")))->value),
            (QList<qint64> { ids[2], ids[1], ids[0] }));
        QCOMPARE(idsOf(*run(log.listReviewsForCompetition(18))->value), (QList<qint64> { ids[3] }));
    }

    void parsesSensorTimingsOnlyFromNumbers()
    {
        QVERIFY(!parseSensorTimings(std::nullopt).n);
        const SensorTimings timings = parseSensorTimings(Json { { "W", 7 }, { "T", "hot" } });
        QCOMPARE(*timings.w, qint64(7));
        QVERIFY(!timings.t);
        // The digit at the end is not picked out: text that is not a whole number gives no id.
        QVERIFY(!integerId(QStringLiteral("player3")));
        QVERIFY(!integerId(std::nullopt));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ZeroReviewLog)
#include "tst_zero_review_log.moc"
