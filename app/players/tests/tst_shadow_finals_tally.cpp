/*
 * Runs rows of shadow finals through the win and tie checks and into the tally per event, then
 * compares the counts and the resulting JSON text. One perEvent object is passed along from row to
 * row and updated in place.
 */
#include "players/shadow_finals_tally.h"

#include <QTest>

#include "tests/support/test_runner.h"

using tarvex::Json;

class tst_ShadowFinalsTally : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsCountIntoTheirEventsTally_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("tallies");
        QTest::addColumn<int>("wins");
        QTest::addColumn<int>("ties");
        QTest::newRow("no rows") << "[]" << "{}" << 0 << 0;
        QTest::newRow("a tie counts in total, not wins")
            << R"([{"isWin":0,"isTied":1,"eventCode":"AR10"}])" << R"({"AR10":{"total":1,"wins":0}})" << 0 << 1;
        QTest::newRow("rows of one code share one tally")
            << R"([{"isWin":1,"isTied":0,"eventCode":"AR10"},{"isWin":0,"isTied":0,"eventCode":"AP10"},)"
               R"({"isWin":1,"isTied":0,"eventCode":"AR10"}])"
            << R"({"AR10":{"total":2,"wins":2},"AP10":{"total":1,"wins":0}})" << 2 << 0;
        // A 2 would pass as true, yet it must add to the total only.
        QTest::newRow("only the integer 1 is a win")
            << R"([{"isWin":2,"isTied":0,"eventCode":"AR10"}])" << R"({"AR10":{"total":1,"wins":0}})" << 0 << 0;
    }
    void rowsCountIntoTheirEventsTally()
    {
        QFETCH(QString, rows);
        QFETCH(QString, tallies);
        Json perEvent = Json::object();
        int wins = 0;
        int ties = 0;
        for (const Json& row : Json::parse(rows.toStdString())) {
            wins += tarvex::players::isShadowFinalsWin(row) ? 1 : 0;
            ties += tarvex::players::isShadowFinalsTie(row) ? 1 : 0;
            tarvex::players::addToEventTallies(perEvent, row);
        }
        // The comparison is on text, so key order matters: AR10 comes before AP10 because its row
        // came first, not by alphabet.
        QCOMPARE(QString::fromStdString(perEvent.dump()), tallies);
        QTEST(wins, "wins");
        QTEST(ties, "ties");
    }

    void eachNewTallyIsItsOwnMap()
    {
        Json first = tarvex::players::newEventTally();
        // Changing one tally must not leak into the next, as it would if they shared a single
        // starting object.
        first["total"] = 5;
        QCOMPARE(QString::fromStdString(tarvex::players::newEventTally().dump()),
            QStringLiteral(R"({"total":0,"wins":0})"));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ShadowFinalsTally)
#include "tst_shadow_finals_tally.moc"
