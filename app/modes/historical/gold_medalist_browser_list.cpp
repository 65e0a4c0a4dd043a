/*
 * Holds the entries in one sorted list and the search result as indices into that list. Changing
 * the sort reorders the entries and then reruns the search, while changing the text reruns the
 * search alone. The two row queries split the matches by favourite name and return pointers into
 * the sorted list, so rows should be fetched again after a sort change and not kept beyond the
 * object.
 */
#include "modes/historical/gold_medalist_browser_list.h"

#include <algorithm>

namespace tarvex::historical
{

namespace
{

QString medalistQuery(const QString& text)
{
    return text.trimmed().toLower();
}

} // namespace

QString toStoredName(ShadowFinalsSort sort)
{
    return sort == ShadowFinalsSort::score ? QStringLiteral("score") : QStringLiteral("recent");
}

GoldMedalistBrowserList::GoldMedalistBrowserList(QList<HistoricalFinalist> entries)
    : m_sorted(std::move(entries))
{
    // setSort returns early when the sort is unchanged, and m_sort starts as score, so recent is
    // set first to force the initial sort.
    m_sort = ShadowFinalsSort::recent;
    setSort(ShadowFinalsSort::score);
}

void GoldMedalistBrowserList::setSort(ShadowFinalsSort sort)
{
    if (sort == m_sort) {
        return;
    }
    m_sort = sort;
    if (sort == ShadowFinalsSort::score) {
        // Stable, so equal totals keep the order they had before: after a switch from recent, they
        // stay in date order.
        std::stable_sort(
            m_sorted.begin(), m_sorted.end(), [](const HistoricalFinalist& a, const HistoricalFinalist& b) {
                return a.totalNumeric > b.totalNumeric;
            });
    } else {
        // Dates are compared as text, so the order is chronological just where the text sorts that
        // way.
        std::stable_sort(m_sorted.begin(), m_sorted.end(),
            [](const HistoricalFinalist& a, const HistoricalFinalist& b) { return a.date > b.date; });
    }
    // The stored indices refer to the old order and must be rebuilt after each reordering.
    applySearch();
}

void GoldMedalistBrowserList::setSearchText(const QString& text)
{
    m_query = medalistQuery(text);
    applySearch();
}

void GoldMedalistBrowserList::applySearch()
{
    m_filtered.clear();
    for (int i = 0; i < m_sorted.size(); ++i) {
        const HistoricalFinalist& entry = m_sorted.at(i);
        // The query is already trimmed and in lower case, so the name and place fields are lowered
        // to match it.
        const bool found = m_query.isEmpty() || entry.name.toLower().contains(m_query)
            || entry.nation.toLower().contains(m_query) || entry.competition.toLower().contains(m_query)
            || entry.city.toLower().contains(m_query) || entry.country.toLower().contains(m_query)
            || entry.date.contains(m_query);
        if (found) {
            m_filtered.append(i);
        }
    }
}

QString GoldMedalistBrowserList::sortedHeader() const
{
    return m_sort == ShadowFinalsSort::score ? QStringLiteral("Sorted by Score")
                                             : QStringLiteral("Sorted by Date");
}

QList<const HistoricalFinalist*> GoldMedalistBrowserList::favoriteRows(const QSet<QString>& favorites) const
{
    QList<const HistoricalFinalist*> rows;
    for (int index : m_filtered) {
        if (favorites.contains(m_sorted.at(index).name)) {
            rows.append(&m_sorted.at(index));
        }
    }
    return rows;
}

QList<const HistoricalFinalist*> GoldMedalistBrowserList::sortedRows(const QSet<QString>& favorites) const
{
    QList<const HistoricalFinalist*> rows;
    for (int index : m_filtered) {
        if (!favorites.contains(m_sorted.at(index).name)) {
            rows.append(&m_sorted.at(index));
        }
    }
    return rows;
}

QString finalTotalText(double total)
{
    return QString::number(total, 'f', 1);
}

} // namespace tarvex::historical
