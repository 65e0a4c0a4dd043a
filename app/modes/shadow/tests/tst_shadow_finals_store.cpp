/*
 * Runs the shadow finals store against a real SQLite database and checks what ends up in the file
 * and what the queries give back. Races go in through the store; the results are read either
 * straight from the file, past the store, or through its history and statistics calls. Each test
 * builds its own ShadowStoreHome, so no rows carry over from one test to the next. A player is
 * added before its races are filed, because the races hang on the player's row. Where the expected
 * result depends on age, the creation times are spread after the last filing and before the query.
 */
#include "modes/shadow/shadow_finals_store.h"
#include "modes/shadow/tests/shadow_store_home.h"

#include "storage/tests/task_runner.h"
#include "tests/support/sqlite_tool.h"

#include <QTest>

#include <stdexcept>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::shadow;
using tarvex::shadow::fixtures::ShadowStoreHome;

namespace
{

// Reduces rows to their margins, so one list comparison checks both which races came back and in
// what order. The default six significant digits turn 0.02 into "0.02" without binary noise.
QStringList marginsOf(const QList<Json>& rows)
{
    QStringList margins;
    for (const Json& row : rows) {
        margins << QString::number(row.at("margin").get<double>());
    }
    return margins;
}

} // namespace

class tst_ShadowFinalsStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tableMatchesTheFiledRow()
    {
        ShadowStoreHome h;
        h.addPlayer(QStringLiteral("p1"));
        const QString id = h.fileRace(QStringLiteral("p1"), QStringLiteral("s1"), 1.5);
        QCOMPARE(QUuid::fromString(id).version(), QUuid::Random);
        // The five facts are joined into one text: a win, no tie, equal timestamps, an empty stage
        // list and no city. The city goes through IS NULL because a NULL operand would turn the
        // whole joined text into NULL.
        QCOMPARE(tarvex::test::sqliteRead(h.file,
                     QStringLiteral(
                         "SELECT isWin || ' ' || isTied || ' ' || (createdAt = updatedAt) || ' ' || "
                         "stageResultsJson || ' ' || (competitionCity IS NULL) FROM shadow_finals_sessions")),
            QStringLiteral("1 0 1 [] 1"));
        // The inner query sorts before group_concat joins, which gives the names a fixed order.
        // The name pattern leaves out the indexes SQLite makes by itself for keys.
        const QString indexes = tarvex::test::sqliteRead(h.file,
            QStringLiteral(
                "SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master WHERE type = 'index' "
                "AND tbl_name = 'shadow_finals_sessions' AND name LIKE 'idx_%' ORDER BY name)"));
        QCOMPARE(indexes,
            QStringLiteral("idx_shadow_finals_created,idx_shadow_finals_event,idx_shadow_finals_player"));
    }

    void aSecondRaceOfOneSessionFailsAndKeepsTheFirst()
    {
        ShadowStoreHome h;
        h.addPlayer(QStringLiteral("p1"));
        h.fileRace(QStringLiteral("p1"), QStringLiteral("s1"), 1.5);
        ShadowFinalsRow again;
        again.sessionId = QStringLiteral("s1");
        again.playerId = QStringLiteral("p1");
        again.margin = -3.0;
        // Inserts directly instead of through fileRace, so that the failure can be looked at: the
        // task has to finish and carry an error.
        const auto second = storage::test::run(h.store.insertShadowFinalsResult(again));
        QVERIFY(second->done);
        QVERIFY(second->error);
        // margin stands beside count(*) without grouping, so its value is well defined only with a
        // single row. "1 1.5" shows that -3.0 neither joined nor replaced the first race.
        QCOMPARE(tarvex::test::sqliteRead(
                     h.file, QStringLiteral("SELECT count(*) || ' ' || margin FROM shadow_finals_sessions")),
            QStringLiteral("1 1.5"));
    }

    void deletingThePlayerDeletesItsRaces()
    {
        ShadowStoreHome h;
        h.addPlayer(QStringLiteral("p1"));
        h.addPlayer(QStringLiteral("p2"));
        h.fileRace(QStringLiteral("p1"), QStringLiteral("s1"), 1.5);
        h.fileRace(QStringLiteral("p2"), QStringLiteral("s2"), 1.5);
        // SQLite switches foreign keys on per connection, so the delete goes through the home's
        // own database. Both races have the same margin; the playerId tells which one stayed.
        h.db().execute(QStringLiteral("DELETE FROM players WHERE id = 'p1'"));
        QCOMPARE(tarvex::test::sqliteRead(
                     h.file, QStringLiteral("SELECT group_concat(playerId) FROM shadow_finals_sessions")),
            QStringLiteral("p2"));
    }

    void filtersTheHistory_data()
    {
        QTest::addColumn<QString>("eventCode");
        QTest::addColumn<bool>("winsOnly");
        QTest::addColumn<bool>("lossesOnly");
        QTest::addColumn<QStringList>("margins");
        // The margins read from s4 back to s1. The 5.0 of p2 must not turn up in any row.
        QTest::newRow("all newest first")
            << QString() << false << false << QStringList { "-0.3", "0.02", "0.3", "-0.3" };
        QTest::newRow("wins") << QString() << true << false << QStringList { "0.3" };
        // A margin of 0.02 counts as a tie, so it is neither a win nor a loss.
        QTest::newRow("losses leave ties out")
            << QString() << false << true << QStringList { "-0.3", "-0.3" };
        // With both flags set the result is the wins, not an empty list and not both kinds.
        QTest::newRow("wins win over losses") << QString() << true << true << QStringList { "0.3" };
        QTest::newRow("event") << QStringLiteral("APM") << false << false << QStringList { "0.02" };
        // The code contains a quote and SQL words; an empty result shows that it is matched as
        // plain text.
        QTest::newRow("event with no race")
            << QStringLiteral("X' OR 1=1 --") << false << false << QStringList {};
    }
    void filtersTheHistory()
    {
        QFETCH(QString, eventCode);
        QFETCH(bool, winsOnly);
        QFETCH(bool, lossesOnly);
        QFETCH(QStringList, margins);
        ShadowStoreHome h;
        h.addPlayer(QStringLiteral("p1"));
        h.addPlayer(QStringLiteral("p2"));
        h.fileRace(QStringLiteral("p1"), QStringLiteral("s1"), -0.3);
        h.fileRace(QStringLiteral("p1"), QStringLiteral("s2"), 0.3);
        h.fileRace(QStringLiteral("p1"), QStringLiteral("s3"), 0.02, QStringLiteral("APM"));
        h.fileRace(QStringLiteral("p1"), QStringLiteral("s4"), -0.3);
        h.fileRace(QStringLiteral("p2"), QStringLiteral("s5"), 5.0);
        // Races filed this quickly could share a creation time, and newest first would then have
        // no fixed meaning.
        h.spreadCreatedAt();
        ShadowFinalsHistoryFilter filter;
        // An empty column stands for no event filter; the field then keeps its default instead of
        // asking for an empty code.
        if (!eventCode.isEmpty()) {
            filter.eventCode = eventCode;
        }
        filter.winsOnly = winsOnly;
        filter.lossesOnly = lossesOnly;
        QCOMPARE(
            marginsOf(QCoro::waitFor(h.store.getShadowFinalsHistory(QStringLiteral("p1"), filter))), margins);
    }

    void countsTheStatistics()
    {
        ShadowStoreHome h;
        h.addPlayer(QStringLiteral("p1"));
        h.fileRace(QStringLiteral("p1"), QStringLiteral("old-loss"), -0.3);
        h.fileRace(QStringLiteral("p1"), QStringLiteral("win"), 0.3);
        h.fileRace(QStringLiteral("p1"), QStringLiteral("big-win"), 2.0);
        h.fileRace(QStringLiteral("p1"), QStringLiteral("tie"), 0.02, QStringLiteral("APM"));
        h.fileRace(QStringLiteral("p1"), QStringLiteral("new-loss"), -0.3);
        h.spreadCreatedAt();
        const Json stats = QCoro::waitFor(h.store.getShadowFinalsStats(QStringLiteral("p1")));
        QCOMPARE(stats.at("total").get<int>(), 5);
        QCOMPARE(stats.at("wins").get<int>(), 2);
        QCOMPARE(stats.at("ties").get<int>(), 1);
        QCOMPARE(stats.at("losses").get<int>(), 2);
        // Ties stay in the divisor: 2 wins of 5 races give 0.4, where leaving the tie out would
        // give 0.5.
        QCOMPARE(stats.at("winRate").get<double>(), 0.4);
        // Both losses have a margin of -0.3, so this also fixes the choice between equals: the
        // newer race is taken.
        QCOMPARE(stats.at("closestLoss").at("sessionId").get<std::string>(), std::string("new-loss"));
        QCOMPARE(stats.at("bestWin").at("sessionId").get<std::string>(), std::string("big-win"));
        // Codes in the order of their newest race.
        QCOMPARE(QString::fromStdString(stats.at("perEvent").dump()),
            QStringLiteral(R"({"ARW":{"total":4,"wins":2},"APM":{"total":1,"wins":0}})"));
    }

    void aPlayerWithoutRacesHasEmptyStatistics()
    {
        ShadowStoreHome h;
        h.addPlayer(QStringLiteral("p1"));
        const Json stats = QCoro::waitFor(h.store.getShadowFinalsStats(QStringLiteral("p1")));
        // Comparing the whole text fixes the key order, the real 0.0 for a rate without races, and
        // that the two missing races are written as null instead of being left out.
        QCOMPARE(QString::fromStdString(stats.dump()),
            QStringLiteral(
                R"({"total":0,"wins":0,"ties":0,"losses":0,"winRate":0.0,"perEvent":{},"closestLoss":null,"bestWin":null})"));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ShadowFinalsStore)
#include "tst_shadow_finals_store.moc"
