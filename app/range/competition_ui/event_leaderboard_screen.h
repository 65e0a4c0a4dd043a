/*
 * Declares a widget that keeps one event's roster and a loading flag, and redraws itself from them
 * whenever load() starts or finishes.
 */
#pragma once

#include "competition/competition_records.h"
#include "range/competition_ui/competition_ui_support.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QList>

class QLabel;
class QProgressBar;
class QToolButton;
class QVBoxLayout;

namespace tarvex::range::contest
{

// One event at a glance: registered, assigned and fired counts, the leaderboard and who waits.
class EventLeaderboardScreen : public QWidget
{
    Q_OBJECT

public:
    EventLeaderboardScreen(
        CompetitionUiServices services, competition::Competition competition, competition::CompEvent event, QWidget* parent = nullptr);

    QCoro::Task<> load();
    // "startlist", "results" or "entries".
    QCoro::Task<> runMenuEntry(QString key);
    bool isLoading() const { return m_loading; }
    bool useDecimalScores() const;
    // Filtered and ordered anew from m_rows on each call, so it is empty until the first load has
    // finished.
    QList<Json> firedRows() const;

private:
    void rebuild();
    QWidget* leaderboardRow(const Json& row, int position, QWidget* parent);
    QWidget* waitingRow(const Json& row, QWidget* parent);

    CompetitionUiServices m_services;
    competition::Competition m_competition;
    // Has to stay above m_bar: members are initialised in declaration order, and the bar's title
    // is read from this one.
    competition::CompEvent m_event;
    QList<Json> m_rows;
    bool m_loading = true;
    CompetitionTitleBar* m_bar;
    QProgressBar* m_spinner;
    QWidget* m_body;
    // Layout of m_body; rebuild() empties and refills it.
    QVBoxLayout* m_content;
};

} // namespace tarvex::range::contest
