#pragma once

#include "competition/competition_records.h"
#include "competition/competition_repository.h"
#include "range/competition_ui/competition_ui_support.h"

#include <QCoroTask>
#include <QHash>
#include <QList>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace tarvex::range::contest
{

// The home of one competition: its header, counts, status steps and events, and the door to every
// other competition screen. Closes itself with true after the competition was deleted.
class CompetitionDetailScreen : public CompetitionResultScreen
{
    Q_OBJECT

public:
    CompetitionDetailScreen(
        CompetitionUiServices services, competition::Competition competition, QWidget* parent = nullptr);

    QCoro::Task<> loadCompetitionDetail();

    const competition::Competition& competition() const { return m_competition; }
    const QList<competition::CompEvent>& events() const { return m_events; }
    bool isLoading() const { return m_loading; }
    int unassigned() const;
    CompetitionTitleBar* titleBar() const { return m_bar; }
    // Tapping the stat card of that label ("PLAYERS", "MATCHES", "RELAYS", "DAY PLANNER", "RESULTS").
    void tapStatCard(const QString& label);

    // The actions.
    QCoro::Task<> changeCompetitionStatus(competition::CompetitionStatus status);
    QCoro::Task<> closeRegistration();
    QCoro::Task<> openEventSetup();
    QCoro::Task<> addEvents();
    QCoro::Task<> editEvent(competition::CompEvent event);
    QCoro::Task<> deleteEvent(competition::CompEvent event);
    QCoro::Task<> deleteCompetitionFromDetail();
    QCoro::Task<> showReprintSheet();
    QCoro::Task<> toggleUsbBackup();

private:
    void rebuild();
    QWidget* headerCard(QWidget* parent);
    QWidget* statCards(QWidget* parent);
    QWidget* startButton(QWidget* parent);
    QWidget* summaryBar(QWidget* parent);
    QWidget* statusSteps(QWidget* parent);
    QWidget* statusActions(QWidget* parent);
    QWidget* eventsSection(QWidget* parent);
    QWidget* eventCard(const competition::CompEvent& event, QWidget* parent);
    QCoro::Task<> fillCreatedLine(QPointer<QWidget> line);
    // Opens the screen and reloads when it closes; only while still shown when asked so.
    QCoro::Task<> openAndReload(QWidget* screen, bool onlyWhenShown);
    void openPage(QWidget* screen);
    void showLockedRefusal(const competition::RelaysLockedException& error);
    QCoro::Task<> reprintMatch(competition::CompEvent event);
    QCoro::Task<> reprintRelaySummary(Json row);
    QCoro::Task<> reprintRelayScoresheets(Json row);

    CompetitionUiServices m_services;
    competition::Competition m_competition;
    QList<competition::CompEvent> m_events;
    QHash<QString, int> m_registrationCounts;
    int m_playerCount = 0;
    competition::CompetitionCounts m_counts;
    bool m_loading = true;
    bool m_usbBackupActive = false;
    CompetitionTitleBar* m_bar;
    QProgressBar* m_spinner;
    QScrollArea* m_scroll;
};

// A relay status from a row's status text; pending when missing or unknown.
competition::RelayStatus relayStatusFromRow(const Json& row);

} // namespace tarvex::range::contest
