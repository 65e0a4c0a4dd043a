/*
 * Declares the two widgets of the match list: a card for one match and the screen that holds the
 * cards. A card gets its relay totals through the coroutine loadMatchProgress(), and its answers
 * about progress stand at zero and not final until m_loaded is set. The screen keeps events, relay
 * groups and counts beside a MatchListFilter, so the filter can change apart from the loaded data.
 */
#pragma once

#include "competition/competition_records.h"
#include "competition/competition_repository.h"
#include "range/competition_ui/competition_ui_support.h"
#include "range/competition_ui/match_views.h"

#include <QCoroTask>
#include <QHash>
#include <QList>

class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;
class QVBoxLayout;

namespace tarvex::range::contest
{

// One listed match: its number, its event, its relay progress and whether its result is final.
class MatchCard : public QWidget
{
    Q_OBJECT

public:
    MatchCard(CompetitionUiServices services, competition::CompEvent event, std::optional<competition::RelayGroup> group,
        int registrationCount, competition::Competition competition, QWidget* parent = nullptr);

    QCoro::Task<> loadMatchProgress();
    bool isLoaded() const { return m_loaded; }
    // A match without relays is not final even once loaded: 0 of 0 fails the m_totalRelays test, 3
    // of 4 fails the last one and 4 of 4 passes.
    bool isFinal() const { return m_loaded && m_totalRelays >= 1 && m_completedRelays >= m_totalRelays; }
    int totalRelays() const { return m_totalRelays; }
    int completedRelays() const { return m_completedRelays; }
    const competition::CompEvent& matchEvent() const { return m_event; }
    void tap();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void rebuild();

    CompetitionUiServices m_services;
    competition::CompEvent m_event;
    // Empty when the card was given no relay group for its event.
    std::optional<competition::RelayGroup> m_group;
    int m_registrationCount;
    competition::Competition m_competition;
    int m_totalRelays = 0;
    int m_completedRelays = 0;
    bool m_loaded = false;
};

// The matches of a competition that have registrations, with filters, search and the exports.
class MatchListScreen : public QWidget
{
    Q_OBJECT

public:
    MatchListScreen(CompetitionUiServices services, competition::Competition competition, QWidget* parent = nullptr);

    QCoro::Task<> loadMatchList();
    QCoro::Task<> exportAllResultsCsv();
    QCoro::Task<> exportSelectedResultsPdfs();
    void shareResultsFolder(const QString& folder);
    bool isLoading() const { return m_loading; }
    QList<competition::CompEvent> listed() const;
    void setEventTypeFilter(training::EventType type);
    void clearEventTypeFilter();
    void toggleRuleSet(competition::RuleSet ruleSet);
    void toggleGender(competition::Gender gender);
    void clearFilters();
    QList<MatchCard*> cards() const;

private:
    void rebuild();

    CompetitionUiServices m_services;
    competition::Competition m_competition;
    QList<competition::CompEvent> m_events;
    QList<competition::RelayGroup> m_groups;
    // Has the shape listedMatches() takes: a count by event id, where an id without an entry reads
    // as 0 and drops the event.
    QHash<QString, int> m_counts;
    // Starts true, so isLoading() already answers yes before the first load has run.
    bool m_loading = true;
    // Starts with its criteria unset, and an unset criterion lets each event through.
    MatchListFilter m_filter;
    CompetitionTitleBar* m_bar;
    QToolButton* m_csvButton;
    QToolButton* m_pdfButton;
    QLineEdit* m_search;
    QProgressBar* m_spinner;
    QWidget* m_body;
    QWidget* m_filterBar;
    QLabel* m_summary;
    QToolButton* m_clear;
    QWidget* m_list;
    QVBoxLayout* m_rows;
};

} // namespace tarvex::range::contest
