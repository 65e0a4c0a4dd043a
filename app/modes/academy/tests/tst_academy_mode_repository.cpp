/*
 * Runs the session repository against a database file in a test home and checks what it reads
 * back: statistics, history, list and detail. Each test that stores rows builds its own
 * HistoryHome, counts on it being empty and fills it through modeRow. Repository calls are
 * coroutines that waitFor runs to their end, so an insert is finished before the next call starts.
 * The ids returned by the inserts identify the rows in later checks.
 */
#include "modes/academy/academy_mode_repository.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/storage_settings.h"
#include "tests/support/test_home.h"

#include <QCoroTask>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::academy;

namespace
{

// Adding 0.5 before the cast rounds these positive scores to the nearest whole: 615.5 gives 616,
// 600.1 gives 600. No date is set, so a test that needs a known one adds its own.
Json modeRow(const QString& player, const QString& mode, std::optional<int> position, double decimal)
{
    Json row = Json::object();
    row["playerId"] = player;
    row["modeKey"] = mode;
    row["eventCode"] = "AR10";
    row["playerScore"] = static_cast<int>(decimal + 0.5);
    row["playerDecimal"] = decimal;
    // A run without a place stores an explicit null, keeping the key in the row.
    if (position) {
        row["position"] = *position;
    } else {
        row["position"] = nullptr;
    }
    row["fieldSize"] = 8;
    return row;
}

// Member order matters: helper takes its path from home and repository takes helper, so each must
// be built after the one it uses; destruction runs the other way round.
struct HistoryHome {
    test::TestHome home;
    storage::DatabaseHelper helper { storage::StorageSettings {
        home.filePath(QStringLiteral("tarvex.db")) } };
    AcademyModeRepository repository { helper };
};

} // namespace

class tst_AcademyModeRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noRowsMeansNothingPlayedAndNoBest()
    {
        HistoryHome h;
        const AcademyModeStats stats
            = QCoro::waitFor(h.repository.academyModeStats(QStringLiteral("p1"), QStringLiteral("rankMe")));
        QCOMPARE(stats, AcademyModeStats {});
        QVERIFY(!stats.bestScore);
        QVERIFY(!stats.bestPosition);
        QVERIFY(
            QCoro::waitFor(h.repository.academyModeHistory(QStringLiteral("p1"), QStringLiteral("rankMe")))
                .isEmpty());
    }

    void statsCountWinsPodiumsAndBestsOfOnePlayerAndMode()
    {
        HistoryHome h;
        // Places 1, 3 and 4 give one win and two podiums. The best score, 615.5, belongs to the
        // third place, so best place and best score must be found independently.
        for (const auto& [position, decimal] : { std::pair { 1, 610.2 }, { 3, 615.5 }, { 4, 600.1 } }) {
            QCoro::waitFor(h.repository.insertAcademyModeSession(
                modeRow(QStringLiteral("p1"), QStringLiteral("txFinalsComp"), position, decimal)));
        }
        // A run without a place counts as played only; other players and modes never mix in.
        QCoro::waitFor(h.repository.insertAcademyModeSession(
            modeRow(QStringLiteral("p1"), QStringLiteral("txFinalsComp"), std::nullopt, 590.0)));
        // This row and the next have a first place and a score above 615.5, so a filter missing
        // player or mode would change the wins and the best score.
        QCoro::waitFor(h.repository.insertAcademyModeSession(
            modeRow(QStringLiteral("p2"), QStringLiteral("txFinalsComp"), 1, 640.0)));
        QCoro::waitFor(h.repository.insertAcademyModeSession(
            modeRow(QStringLiteral("p1"), QStringLiteral("rankMe"), 1, 650.0)));
        const AcademyModeStats stats = QCoro::waitFor(
            h.repository.academyModeStats(QStringLiteral("p1"), QStringLiteral("txFinalsComp")));
        QCOMPARE(stats.played, 4);
        QCOMPARE(stats.wins, 1);
        QCOMPARE(stats.podiums, 2);
        QCOMPARE(stats.bestPosition, std::optional<int>(1));
        QCOMPARE(stats.bestScore, std::optional<double>(615.5));
    }

    void historyIsNewestFirstAndTheRowsOwnDateWins()
    {
        HistoryHome h;
        Json old = modeRow(QStringLiteral("p1"), QStringLiteral("shadowMatch"), 2, 580.0);
        // A date this close to the epoch is older than the one the second row gets on insert, so
        // the order does not hang on the clock's precision.
        old["date"] = qint64(1000);
        const qint64 oldId = QCoro::waitFor(h.repository.insertAcademyModeSession(old));
        const qint64 newId = QCoro::waitFor(h.repository.insertAcademyModeSession(
            modeRow(QStringLiteral("p1"), QStringLiteral("shadowMatch"), 1, 590.0)));
        QCoro::waitFor(h.repository.insertAcademyModeSession(
            modeRow(QStringLiteral("p2"), QStringLiteral("shadowMatch"), 1, 599.0)));
        const QList<Json> rows = QCoro::waitFor(
            h.repository.academyModeHistory(QStringLiteral("p1"), QStringLiteral("shadowMatch")));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0)["id"].get<qint64>(), newId);
        QCOMPARE(rows.at(1)["id"].get<qint64>(), oldId);
        QCOMPARE(rows.at(1)["date"].get<qint64>(), qint64(1000));
        QVERIFY(rows.at(0)["date"].get<qint64>() > 1000);
    }

    void theListLeavesTheDetailsForTheirOwnRead()
    {
        HistoryHome h;
        Json first = modeRow(QStringLiteral("p1"), QStringLiteral("rankMe"), 3, 571.0);
        first["date"] = qint64(1000);
        // The detail goes in with the first row, yet the list must come back without that key; the
        // read by id returns it.
        first["detailJson"] = "{\"userRank\":3}";
        const qint64 firstId = QCoro::waitFor(h.repository.insertAcademyModeSession(first));
        Json second = modeRow(QStringLiteral("p1"), QStringLiteral("rankMe"), 1, 580.0);
        second["date"] = qint64(2000);
        const qint64 secondId = QCoro::waitFor(h.repository.insertAcademyModeSession(second));
        QCoro::waitFor(h.repository.insertAcademyModeSession(
            modeRow(QStringLiteral("p1"), QStringLiteral("championshipSim"), 1, 599.0)));
        const QList<Json> rows = QCoro::waitFor(
            h.repository.academyModeSessionList(QStringLiteral("p1"), QStringLiteral("rankMe")));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0)["id"].get<qint64>(), secondId);
        QCOMPARE(rows.at(1)["id"].get<qint64>(), firstId);
        QCOMPARE(rows.at(1)["playerDecimal"].get<double>(), 571.0);
        QVERIFY(!rows.at(1).contains("detailJson"));
        QCOMPARE(QCoro::waitFor(h.repository.academyModeSessionDetail(firstId)),
            std::optional<QString>(QStringLiteral("{\"userRank\":3}")));
        // A stored row without details and an id that was not inserted give the same empty answer,
        // so a caller can't tell them apart.
        QCOMPARE(QCoro::waitFor(h.repository.academyModeSessionDetail(secondId)), std::optional<QString>());
        QCOMPARE(QCoro::waitFor(h.repository.academyModeSessionDetail(secondId + 100)), std::optional<QString>());
    }

    // Places one to three have a medal word; the field size of 8 first shows up at fourth place,
    // as Rank 4/8.
    void outcomeTexts_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("text");
        QTest::newRow("first") << 1 << "GOLD";
        QTest::newRow("second") << 2 << "SILVER";
        QTest::newRow("third") << 3 << "BRONZE";
        QTest::newRow("fourth") << 4 << "Rank 4/8";
    }

    void outcomeTexts()
    {
        QFETCH(int, position);
        QTEST(academyModeOutcome(position, 8), "text");
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_AcademyModeRepository)
#include "tst_academy_mode_repository.moc"
