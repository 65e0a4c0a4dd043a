#pragma once

#include "modes/historical/historical_records.h"

#include <QSet>

namespace tarvex::historical
{

// How the gold-medalist browser orders its entries; stored as "score" and "recent".
enum class ShadowFinalsSort { score, recent };
QString toStoredName(ShadowFinalsSort sort);

// The gold-medalist browser's list: sorted by the current sort, searched on every change.
class GoldMedalistBrowserList
{
public:
    explicit GoldMedalistBrowserList(QList<HistoricalFinalist> entries);

    // Sorts again and keeps the search; the current sort changes nothing.
    void setSort(ShadowFinalsSort sort);
    void setSearchText(const QString& text);

    ShadowFinalsSort sort() const { return m_sort; }
    // "Sorted by Score" or "Sorted by Date".
    QString sortedHeader() const;
    QList<const HistoricalFinalist*> favoriteRows(const QSet<QString>& favorites) const;
    QList<const HistoricalFinalist*> sortedRows(const QSet<QString>& favorites) const;
    int filteredCount() const { return static_cast<int>(m_filtered.size()); }
    int totalCount() const { return static_cast<int>(m_sorted.size()); }

private:
    void applySearch();

    QList<HistoricalFinalist> m_sorted;
    QList<int> m_filtered;
    ShadowFinalsSort m_sort = ShadowFinalsSort::score;
    QString m_query;
};

// "242.0": the final's total with exactly one decimal.
QString finalTotalText(double total);

} // namespace tarvex::historical
