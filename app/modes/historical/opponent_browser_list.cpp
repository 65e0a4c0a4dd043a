/*
 * Ranks opponents by score and serves them filtered and in pages. The ranking is sorted once and
 * then left alone, while the filter keeps just indexes into it, so a row can show its overall
 * place and point at the entry without a copy. Changing the search or region rebuilds the indexes
 * and returns to the first page. Favourites are passed in with each query and not stored.
 */
#include "modes/historical/opponent_browser_list.h"

#include "modes/historical/nation_regions.h"

#include <algorithm>

namespace tarvex::historical
{

namespace
{

QString browserQuery(const QString& text)
{
    return text.trimmed().toLower();
}

} // namespace

QString entryCompetitionLine(const HistoricalAthleteEntry& entry)
{
    const QString year = entry.date.size() >= 4 ? entry.date.left(4) : QString();
    QString competition = entry.competition.trimmed();
    const QString city = entry.city.trimmed();
    // A city is added just behind a competition; without one it is dropped, and the year stands
    // alone.
    if (!competition.isEmpty() && !city.isEmpty()) {
        competition += QStringLiteral(", ") + city;
    }
    if (year.isEmpty()) {
        return competition;
    }
    return competition.isEmpty() ? year : year + QStringLiteral(" · ") + competition;
}

OpponentBrowserList::OpponentBrowserList(const QList<HistoricalAthleteEntry>& opponents)
    : m_ranked(opponents)
{
    // Stable, so equal totals keep the order they came in. Later code relies on this order staying
    // fixed, as filter indexes and row pointers refer to it.
    std::stable_sort(m_ranked.begin(), m_ranked.end(),
        [](const HistoricalAthleteEntry& a, const HistoricalAthleteEntry& b) {
            return a.totalNumeric > b.totalNumeric;
        });
    applyFilter();
}

void OpponentBrowserList::setSearchText(const QString& text)
{
    m_query = browserQuery(text);
    applyFilter();
}

void OpponentBrowserList::setRegion(const QString& region)
{
    m_region = region;
    applyFilter();
}

void OpponentBrowserList::showMore()
{
    m_pageLimit += pageSize;
}

void OpponentBrowserList::applyFilter()
{
    m_filtered.clear();
    const bool anyRegion = m_region == QLatin1String("All");
    for (int i = 0; i < m_ranked.size(); ++i) {
        const HistoricalAthleteEntry& entry = m_ranked.at(i);
        const bool found = m_query.isEmpty() || entry.name.toLower().contains(m_query)
            || entry.nation.toLower().contains(m_query);
        // A code outside the table has an empty region, which equals no chip, so such an entry
        // shows under "All" alone.
        if (found && (anyRegion || regionForNation(entry.nation) == m_region)) {
            m_filtered.append(i);
        }
    }
    m_pageLimit = pageSize;
}

QList<OpponentBrowserList::Row> OpponentBrowserList::favoriteRows(const QSet<QString>& favorites) const
{
    QList<Row> rows;
    for (int index : m_filtered) {
        if (favorites.contains(m_ranked.at(index).name)) {
            rows.append(Row { index + 1, &m_ranked.at(index) });
        }
    }
    return rows;
}

QList<OpponentBrowserList::Row> OpponentBrowserList::topRows(const QSet<QString>& favorites) const
{
    QList<Row> rows;
    for (int index : m_filtered) {
        // The limit counts rows taken, not entries passed, so skipped favourites use up no places
        // on the page.
        if (rows.size() >= m_pageLimit) {
            break;
        }
        if (!favorites.contains(m_ranked.at(index).name)) {
            rows.append(Row { index + 1, &m_ranked.at(index) });
        }
    }
    return rows;
}

int OpponentBrowserList::remaining(const QSet<QString>& favorites) const
{
    const auto others = std::count_if(m_filtered.begin(), m_filtered.end(),
        [&](int index) { return !favorites.contains(m_ranked.at(index).name); });
    // With 120 matches, 3 of them favourites, and a limit of 100, this gives 17. The limit may
    // exceed the matches, hence the floor at 0.
    return std::max(0, static_cast<int>(others) - m_pageLimit);
}

} // namespace tarvex::historical
