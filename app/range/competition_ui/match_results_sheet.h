/*
 * Declares a results sheet that fetches its rows through load() and then filters them in memory.
 * shownRows() and resultCategories() both work from the stored rows, so a change of category needs
 * a redraw but no new query.
 */
#pragma once

#include "competition/competition_records.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <memory>

class QLabel;
class QVBoxLayout;

namespace tarvex::competition
{
class CompetitionRepository;
} // namespace tarvex::competition

namespace tarvex::range::contest
{

// The ranked results of one match with relay progress and an age-category filter; changes nothing.
class MatchResultsSheet : public QWidget
{
    Q_OBJECT

public:
    MatchResultsSheet(competition::CompEvent event, competition::Competition competition,
        std::shared_ptr<competition::CompetitionRepository> repository, int totalRelays, int completedRelays, bool isFinal,
        QWidget* parent = nullptr);

    QCoro::Task<> load();
    bool isLoading() const { return m_loading; }
    QStringList resultCategories() const;
    QList<Json> shownRows() const;
    void setCategoryFilter(const QString& filter);
    QString categoryFilter() const { return m_filter; }

private:
    void rebuild();
    QString categoryOf(const Json& row) const;

    competition::CompEvent m_event;
    competition::Competition m_competition;
    std::shared_ptr<competition::CompetitionRepository> m_repository;
    int m_totalRelays;
    int m_completedRelays;
    bool m_isFinal;
    // Unfiltered and in the order the repository gave them, which the ranking relies on.
    QList<Json> m_results;
    bool m_loading = true;
    QString m_filter = QStringLiteral("All");
    // This and the three pointers below have no initial value; the constructor sets them before
    // its first rebuild().
    QLabel* m_countLine;
    QWidget* m_chips;
    QVBoxLayout* m_rows;
    QWidget* m_rowsHost;
};

} // namespace tarvex::range::contest
