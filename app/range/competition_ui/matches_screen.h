#pragma once

#include "competition/competition_records.h"
#include "range/competition_ui/competition_ui_support.h"
#include "range/competition_ui/match_views.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QStringList>

class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;
class QVBoxLayout;

namespace tarvex::range::contest
{

// Every match of a competition with its registrations: open, edit, delete, add events, and the
// results PDF of every match in one run.
class MatchesScreen : public QWidget
{
    Q_OBJECT

public:
    MatchesScreen(CompetitionUiServices services, competition::Competition competition, QWidget* parent = nullptr);

    QCoro::Task<> loadMatches();
    QCoro::Task<> openEventRegistrations(competition::CompEvent event);
    QCoro::Task<> editEventRules(competition::CompEvent event);
    QCoro::Task<> confirmDeleteEvent(competition::CompEvent event);
    QCoro::Task<> addMoreEvents();
    QCoro::Task<> bulkSaveMatchResults();
    void revealResultsFolder(const QString& folder);

    bool isLoading() const { return m_loading; }
    const QList<competition::CompEvent>& events() const { return m_events; }
    QList<competition::CompEvent> visible() const;
    void setFilterKey(MatchesFilterKey key);
    void setHideEmpty(bool on);
    // Sets the cancel flag of a running bulk run (its dialog's Cancel).
    void cancelBulkRun() { m_bulkCancelled = true; }

private:
    void rebuild();

    CompetitionUiServices m_services;
    competition::Competition m_competition;
    QList<competition::CompEvent> m_events;
    QHash<QString, int> m_counts;
    bool m_loading = true;
    bool m_hideEmpty = true;
    MatchesFilterKey m_key = MatchesFilterKey::all;
    bool m_bulkCancelled = false;
    CompetitionTitleBar* m_bar;
    QToolButton* m_bulkButton;
    QToolButton* m_reloadButton;
    QProgressBar* m_spinner;
    QWidget* m_body;
    QLineEdit* m_search;
    QWidget* m_chips;
    QLabel* m_countLine;
    QWidget* m_list;
    QVBoxLayout* m_rows;
};

} // namespace tarvex::range::contest
