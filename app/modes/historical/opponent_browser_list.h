#pragma once

#include "modes/historical/historical_records.h"

#include <QSet>

namespace tarvex::historical
{

// The line under an athlete's name: "2024 · Competition, City", the year or the competition part
// alone when the other is missing, empty with neither.
QString entryCompetitionLine(const HistoricalAthleteEntry& entry);

// The opponent browser's list: ranked once by score when made, then searched, narrowed to a
// region and paged by 100 on every change.
class OpponentBrowserList
{
public:
    static constexpr int pageSize = 100;

    explicit OpponentBrowserList(const QList<HistoricalAthleteEntry>& opponents);

    void setSearchText(const QString& text);
    void setRegion(const QString& region);
    void showMore();

    struct Row {
        // Place in the whole ranking, from 1.
        int place = 0;
        const HistoricalAthleteEntry* entry = nullptr;
    };
    // Favourites of the filtered list, all of them, in ranked order.
    QList<Row> favoriteRows(const QSet<QString>& favorites) const;
    // The other filtered entries, cut to the page limit.
    QList<Row> topRows(const QSet<QString>& favorites) const;
    // Filtered non-favourites beyond the page limit.
    int remaining(const QSet<QString>& favorites) const;

    int filteredCount() const { return static_cast<int>(m_filtered.size()); }
    int totalCount() const { return static_cast<int>(m_ranked.size()); }
    int pageLimit() const { return m_pageLimit; }
    const QString& region() const { return m_region; }

private:
    void applyFilter();

    QList<HistoricalAthleteEntry> m_ranked;
    QList<int> m_filtered;
    QString m_query;
    QString m_region = QStringLiteral("All");
    int m_pageLimit = pageSize;
};

} // namespace tarvex::historical
