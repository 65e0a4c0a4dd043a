/*
 * Checks how a player's best and average scores are recomputed from stored sessions, with a
 * database file in a home made anew for each test. The table-driven test writes sessions given as
 * text, runs the recompute through the helper's task and reads the player row back. The last test
 * calls the free function directly, to show that its write belongs to the transaction the caller
 * holds. The values init() stores for player "p" serve as the mark for "left unchanged".
 */
#include "fixture_rows.h"
#include "storage/database_helper.h"
#include "storage/player_stats.h"
#include "task_runner.h"
#include "tests/support/test_home.h"

#include <QTest>
#include "tests/support/test_runner.h"

using tarvex::Json;
using tarvex::storage::Database;
using tarvex::storage::DatabaseHelper;
using tarvex::storage::StorageSettings;
using namespace tarvex::storage::test;

class tst_PlayerStats : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<tarvex::test::TestHome> m_home;
    std::unique_ptr<DatabaseHelper> m_helper;
    // Obtained from m_helper and used between init() and cleanup(), which clears it before the
    // helper goes.
    Database* m_db = nullptr;

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<tarvex::test::TestHome>();
        m_helper = std::make_unique<DatabaseHelper>(
            StorageSettings { m_home->filePath(QStringLiteral("tarvex.db")) });
        // A missing result becomes null here, so a failed open stops at the check below instead of
        // being dereferenced by insertPlayer.
        m_db = run(m_helper->database())->value.value_or(nullptr);
        QVERIFY(m_db);
        insertPlayer(*m_db, QStringLiteral("p")); // stored best 111, average 22.2
    }

    void cleanup()
    {
        m_db = nullptr;
        // The helper goes before the home, because its database file lies in that home.
        m_helper.reset();
        m_home.reset();
    }

    void recomputesBestAndAverage_data()
    {
        // Each session: mode|target|status|total|decimal total.
        QTest::addColumn<QStringList>("sessions");
        QTest::addColumn<double>("best");
        QTest::addColumn<double>("average");

        // Averaging both sessions would give 575. Expecting 570 shows that practice stays out of
        // the average, while its 580 still wins as the best.
        QTest::newRow("practice counts for the best only")
            << QStringList { "MatchMode.practice|TargetType.airPistol|complete|580|580.4",
                   "MatchMode.match60|TargetType.airPistol|complete|570|570.2" }
            << 580.0 << 570.0;
        QTest::newRow("air rifle uses the decimal total")
            << QStringList { "MatchMode.match60|TargetType.airRifle|complete|620|624.3" } << 624.3 << 624.3;
        QTest::newRow("40-shot match on air rifle uses the integer total")
            << QStringList { "MatchMode.match40|TargetType.airRifle|complete|410|415.2" } << 410.0 << 410.0;
        QTest::newRow("finals use the decimal total on any target")
            << QStringList { "MatchMode.finals|TargetType.airPistol|complete|200|240.1" } << 240.1 << 240.1;
        QTest::newRow("unfinished sessions do not count")
            << QStringList { "MatchMode.match60|TargetType.airPistol|in_progress|590|590.0",
                   "MatchMode.match60|TargetType.airPistol|complete|400|400.0" }
            << 400.0 << 400.0;
        QTest::newRow("unknown texts fall back to practice on air pistol, yet count in the average")
            << QStringList { "MatchMode.bogus|TargetType.bogus|complete|300|301.5" } << 300.0 << 300.0;
        // (570 + 571 + 571) / 3 is 570.666..., which must be stored as 570.7.
        QTest::newRow("average rounded to one decimal")
            << QStringList { "MatchMode.match60|TargetType.airPistol|complete|570|0",
                   "MatchMode.match60|TargetType.airPistol|complete|571|0",
                   "MatchMode.match60|TargetType.airPistol|complete|571|0" }
            << 571.0 << 570.7;
        QTest::newRow("zero totals keep the stored values")
            << QStringList { "MatchMode.match60|TargetType.airPistol|complete|0|0" } << 111.0 << 22.2;
        QTest::newRow("no completed session keeps the stored values") << QStringList() << 111.0 << 22.2;
    }

    void recomputesBestAndAverage()
    {
        QFETCH(QStringList, sessions);
        QFETCH(double, best);
        QFETCH(double, average);

        for (qsizetype i = 0; i < sessions.size(); ++i) {
            const QStringList f = sessions[i].split(QLatin1Char('|'));
            // The text holds the target before the status, but insertSession takes the status
            // first, hence f[2] before f[1].
            insertSession(*m_db, QStringLiteral("s%1").arg(i), QStringLiteral("p"), f[0], f[2], f[1],
                f[3].toInt(), f[4].toDouble());
        }
        // Another player's sessions never count.
        insertPlayer(*m_db, QStringLiteral("other"));
        insertSession(*m_db, QStringLiteral("o1"), QStringLiteral("other"),
            QStringLiteral("MatchMode.match60"), QStringLiteral("complete"),
            QStringLiteral("TargetType.airPistol"), 599, 599.9);

        QVERIFY(run(m_helper->recomputePlayerStats(QStringLiteral("p")))->done);
        const Json player
            = m_db->query(QStringLiteral("players"), QStringLiteral("id = ?"), { "p" }).value(0);
        QCOMPARE(tarvex::jsonDouble(player, "bestScore"), best);
        QCOMPARE(tarvex::jsonDouble(player, "averageScore"), average);
    }

    void runsInsideTheCallersTransaction()
    {
        insertSession(*m_db, QStringLiteral("s"), QStringLiteral("p"), QStringLiteral("MatchMode.match60"),
            QStringLiteral("complete"), QStringLiteral("TargetType.airPistol"), 500, 500.0);
        {
            // The transaction object leaves its scope without a commit, so the recompute is rolled
            // back and the best is still 111. A recompute that committed on its own would leave
            // 500 here.
            Database::Transaction tx(*m_db);
            tarvex::storage::recomputePlayerStats(*m_db, QStringLiteral("p"));
        }
        QCOMPARE(
            m_db->queryValue(QStringLiteral("SELECT bestScore FROM players WHERE id = 'p'")).get<double>(),
            111.0);
        // Here the work is committed once the callback returns, so the same call now leaves 500.
        m_db->transaction(
            [](Database& db) { tarvex::storage::recomputePlayerStats(db, QStringLiteral("p")); });
        QCOMPARE(
            m_db->queryValue(QStringLiteral("SELECT bestScore FROM players WHERE id = 'p'")).get<double>(),
            500.0);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_PlayerStats)
#include "tst_player_stats.moc"
