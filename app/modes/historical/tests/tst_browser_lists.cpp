/*
 * Tests the searchable lists of opponents and gold medalists, along with the region lookup and the
 * competition line they show. Small helpers build records with predictable names and totals and
 * turn result rows back into names, so expectations read as plain name lists. The cases cover
 * paging, favourites, ranking places, search combined with region, and sorting. Everything is
 * built in memory and no data pack is loaded.
 */
#include "modes/historical/gold_medalist_browser_list.h"
#include "modes/historical/nation_regions.h"
#include "modes/historical/opponent_browser_list.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::historical;

namespace
{

// count opponents named "O<n>" with totals falling from 600 (so "O1" ranks first), nations cycling.
QList<HistoricalAthleteEntry> opponentList(int count, const QStringList& nations = { QStringLiteral("IND") })
{
    // Entries are appended from the lowest total to the highest, so the ranking tests depend on
    // the list doing its own sorting. O1 has 599 and O250 has 350. With two nations, odd numbers
    // take the second and even numbers the first.
    QList<HistoricalAthleteEntry> list;
    for (int i = count; i >= 1; --i) {
        HistoricalAthleteEntry entry;
        entry.name = QStringLiteral("O%1").arg(i);
        entry.nation = nations.at(i % nations.size());
        entry.totalNumeric = 600.0 - i;
        entry.total = QString::number(600 - i);
        list.append(entry);
    }
    return list;
}

HistoricalFinalist medalist(
    const QString& name, double total, const QString& date, const QString& competition)
{
    // Series and shots stay empty, so these winners lack full gold data; the browser list still
    // shows them.
    HistoricalFinalist finalist;
    finalist.name = name;
    finalist.nation = QStringLiteral("GER");
    finalist.rank = 1;
    finalist.totalNumeric = total;
    finalist.date = date;
    finalist.competition = competition;
    finalist.city = QStringLiteral("Suhl");
    return finalist;
}

QStringList namesOf(const QList<OpponentBrowserList::Row>& rows)
{
    // The rows point into the list they came from, so that list must still exist when the names
    // are read.
    QStringList names;
    for (const auto& row : rows) {
        names << row.entry->name;
    }
    return names;
}

QStringList namesOf(const QList<const HistoricalFinalist*>& rows)
{
    QStringList names;
    for (const HistoricalFinalist* row : rows) {
        names << row->name;
    }
    return names;
}

} // namespace

class tst_BrowserLists : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pagingBy100()
    {
        // The limit goes from 100 to 200 to 300. At 300 it passes the 250 entries, which must give
        // 250 rows and a remainder of 0, not -50.
        OpponentBrowserList list(opponentList(250));
        const QSet<QString> none;
        QCOMPARE(list.topRows(none).size(), 100);
        QCOMPARE(list.remaining(none), 150);
        list.showMore();
        QCOMPARE(list.topRows(none).size(), 200);
        QCOMPARE(list.remaining(none), 50);
        list.showMore();
        QCOMPARE(list.topRows(none).size(), 250);
        QCOMPARE(list.remaining(none), 0);
        // A keystroke after "show more" shows the first 100 again.
        list.setSearchText(QStringLiteral("o"));
        // The query "o" matches all 250 names, so the filtered set is unchanged and the smaller
        // row count comes from the page limit being reset.
        QCOMPARE(list.topRows(none).size(), 100);
        QCOMPARE(list.remaining(none), 150);
    }

    void favouritesComeFirstAndStayOutsideThePage()
    {
        // Three favourites leave 117 others: 100 on the page and 17 beyond it. O119 ranks past the
        // first page but is still returned, because favourites are not cut to the limit.
        OpponentBrowserList list(opponentList(120));
        const QSet<QString> favorites { QStringLiteral("O5"), QStringLiteral("O50"), QStringLiteral("O119") };
        QCOMPARE(namesOf(list.favoriteRows(favorites)),
            (QStringList { QStringLiteral("O5"), QStringLiteral("O50"), QStringLiteral("O119") }));
        QCOMPARE(list.topRows(favorites).size(), 100);
        QCOMPARE(list.remaining(favorites), 17);
        QVERIFY(!namesOf(list.topRows(favorites)).contains(QStringLiteral("O5")));
        // Every match a favourite: no top rows, nothing remaining.
        list.setSearchText(QStringLiteral("O50"));
        // Of 120 names just one contains "o50", and it is a favourite.
        QCOMPARE(list.favoriteRows(favorites).size(), 1);
        QVERIFY(list.topRows(favorites).isEmpty());
        QCOMPARE(list.remaining(favorites), 0);
    }

    void rowNumbersAreThoseOfTheWholeRanking()
    {
        // With 30 opponents "O10" matches a single name. It is the first row of the result but
        // keeps place 10, its position before the search.
        OpponentBrowserList list(opponentList(30));
        list.setSearchText(QStringLiteral("O10"));
        const auto rows = list.topRows({});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.constFirst().place, 10);
        QCOMPARE(list.filteredCount(), 1);
        QCOMPARE(list.totalCount(), 30);
    }

    void searchAndRegion_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QStringList>("names");
        // Zed, the opponent outside the region table, is missing from this list on purpose; the
        // test body checks for it separately.
        const QStringList all { "Ger Anton", "O1", "O2", "O3", "O4" };
        // The query becomes "ger" and matches one opponent by name and two by nation code. Ger
        // Anton comes first because of the highest total, not because of how the match was found.
        QTest::newRow("trimmed GER") << " GER "
                                     << "All" << QStringList { "Ger Anton", "O1", "O3" };
        QTest::newRow("europe hides a code outside the table") << ""
                                                               << "Europe" << QStringList { "O1", "O3" };
        QTest::newRow("all shows it again") << ""
                                            << "All" << all;
        QTest::newRow("asia") << ""
                              << "Asia" << QStringList { "Ger Anton", "O2", "O4" };
        // Oceania is a known region with no opponent here, so the result is empty without being an
        // error.
        QTest::newRow("oceania is empty") << ""
                                          << "Oceania" << QStringList {};
    }

    void searchAndRegion()
    {
        QFETCH(QString, search);
        QFETCH(QString, region);
        QFETCH(QStringList, names);
        // Nations: O1 GER, O2 IND, O3 GER, O4 IND, "Ger Anton" IND (by name only), and XKX outside the table.
        QList<HistoricalAthleteEntry> opponents
            = opponentList(4, { QStringLiteral("IND"), QStringLiteral("GER") });
        // Appended behind the generated entries but given the highest total, so the ranking has to
        // move it to the front.
        HistoricalAthleteEntry byName;
        byName.name = QStringLiteral("Ger Anton");
        byName.nation = QStringLiteral("IND");
        byName.totalNumeric = 700;
        opponents.append(byName);
        // The lowest total puts this one at the end, where the check below expects it.
        HistoricalAthleteEntry outside;
        outside.name = QStringLiteral("Zed");
        outside.nation = QStringLiteral("XKX");
        outside.totalNumeric = 1;
        opponents.append(outside);
        OpponentBrowserList list(opponents);
        // The order of the two calls does not matter, since both rebuild the filter from the
        // stored query and region.
        list.setRegion(region);
        list.setSearchText(search);
        QStringList shown = namesOf(list.topRows({}));
        // Zed is due just when nothing narrows the list. It is checked and taken off here, so that
        // the same expected names serve the unfiltered row too.
        if (search.isEmpty() && region == QLatin1String("All")) {
            QCOMPARE(shown.takeLast(), QStringLiteral("Zed"));
        }
        QCOMPARE(shown, names);
    }

    void theRegionTable()
    {
        // AIN is the last code of the European text and stands in a literal piece of its own, so
        // it also covers the joining of the pieces. The lower-case code shows that lookups are
        // exact.
        QCOMPARE(regionForNation(QStringLiteral("AIN")), QStringLiteral("Europe"));
        QCOMPARE(regionForNation(QStringLiteral("KEN")), QStringLiteral("Africa"));
        QCOMPARE(regionForNation(QStringLiteral("NZL")), QStringLiteral("Oceania"));
        QCOMPARE(regionForNation(QStringLiteral("ger")), QString());
        QCOMPARE(regionForNation(QStringLiteral("XKX")), QString());
    }

    void competitionLines_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("competition");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("line");
        // The padding around both names must be gone from the line. The expected text is read as
        // UTF-8 because of the middle dot.
        QTest::newRow("all three") << "2024-05-01"
                                   << " Cup "
                                   << " Suhl " << QString::fromUtf8("2024 · Cup, Suhl");
        QTest::newRow("no city") << "2024-05-01"
                                 << "Cup"
                                 << "" << QString::fromUtf8("2024 · Cup");
        // A city without a competition is not shown, so the year is left alone.
        QTest::newRow("no competition") << "2024-05-01"
                                        << ""
                                        << "Suhl"
                                        << "2024";
        // Two characters are too few for a year, so the line starts with the competition.
        QTest::newRow("short date") << "24"
                                    << "Cup"
                                    << "Suhl"
                                    << "Cup, Suhl";
        QTest::newRow("nothing") << ""
                                 << ""
                                 << ""
                                 << "";
    }

    void competitionLines()
    {
        QFETCH(QString, date);
        QFETCH(QString, competition);
        QFETCH(QString, city);
        QFETCH(QString, line);
        HistoricalAthleteEntry entry;
        entry.date = date;
        entry.competition = competition;
        entry.city = city;
        QCOMPARE(entryCompetitionLine(entry), line);
    }

    void goldMedalistSortKeepsTheSearch()
    {
        // The input is in neither score nor date order. Before a sort is chosen the list goes by
        // score: 245.1, 243.3, 242.0, 240.5.
        GoldMedalistBrowserList list(
            { medalist(QStringLiteral("A"), 242.0, QStringLiteral("2019-04-01"), QStringLiteral("World Cup")),
                medalist(QStringLiteral("B"), 245.1, QStringLiteral("2021-06-01"),
                    QStringLiteral("World Championship")),
                medalist(QStringLiteral("C"), 240.5, QStringLiteral("2023-01-01"),
                    QStringLiteral("Cup 2019 Memorial")),
                medalist(
                    QStringLiteral("D"), 243.3, QStringLiteral("2024-02-02"), QStringLiteral("Nationals")) });
        QCOMPARE(namesOf(list.sortedRows({})), (QStringList { "B", "D", "A", "C" }));
        QCOMPARE(list.sortedHeader(), QStringLiteral("Sorted by Score"));
        list.setSearchText(QStringLiteral(" 2019 "));
        // "2019" is found in the date of A and in the competition name of C, so the search covers
        // both fields.
        QCOMPARE(namesOf(list.sortedRows({})), (QStringList { "A", "C" }));
        list.setSearchText(QStringLiteral("WORLD"));
        // The sort is changed without repeating the search, and the two matches for "world" must
        // survive it. By date B from 2021 comes before A from 2019.
        list.setSort(ShadowFinalsSort::recent);
        QCOMPARE(namesOf(list.sortedRows({})), (QStringList { "B", "A" }));
        QCOMPARE(list.sortedHeader(), QStringLiteral("Sorted by Date"));
        QCOMPARE(list.filteredCount(), 2);
        QCOMPARE(list.totalCount(), 4);
        const QSet<QString> favorites { QStringLiteral("A") };
        // A favourite moves out of the sorted rows, so A and B are split between the two results
        // and neither appears twice.
        QCOMPARE(namesOf(list.favoriteRows(favorites)), QStringList { "A" });
        QCOMPARE(namesOf(list.sortedRows(favorites)), QStringList { "B" });
        QCOMPARE(finalTotalText(242), QStringLiteral("242.0"));
        QCOMPARE(toStoredName(ShadowFinalsSort::recent), QStringLiteral("recent"));
    }
};

// The test class is declared in a .cpp file, so its meta-object code has to be included after it.
TARVEX_TEST_GUILESS_MAIN(tst_BrowserLists)
#include "tst_browser_lists.moc"
