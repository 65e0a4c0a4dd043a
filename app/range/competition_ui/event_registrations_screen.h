/*
 * Declares a widget that keeps one event's players together with a loading flag, a selection mode
 * and the ids selected in it. It stores the competition and the event by value, so later changes
 * to the caller's objects do not reach it. Loading, adding, unregistering and downloading return
 * QCoro tasks, while the const accessors read the held state without waiting.
 */
#pragma once

#include "competition/competition_records.h"
#include "range/competition_ui/competition_ui_support.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>

class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;
class QVBoxLayout;

namespace tarvex::range::contest
{

// "101_101_AR_10m_60_M_Jr_ISSF": match number (or id), "_" and the short label, made safe.
QString registrationExportBaseName(const competition::CompEvent& event);

// The players registered for one event: add, unregister, details and the event's downloads.
class EventRegistrationsScreen : public QWidget
{
    Q_OBJECT

public:
    EventRegistrationsScreen(
        CompetitionUiServices services, competition::Competition competition, competition::CompEvent event, QWidget* parent = nullptr);

    QCoro::Task<> loadEventRegistrations();
    QCoro::Task<> addPlayersToEvent();
    QCoro::Task<> unregisterSelected();
    // "reg_public_pdf", "reg_internal_pdf", "reg_csv", "results_pdf" or "results_csv".
    QCoro::Task<> downloadPrintout(QString value);
    void shareSavedFile(const QString& path);

    bool isLoading() const { return m_loading; }
    // A reference into the screen, so it must not be kept longer than the screen and it shows
    // later changes of the list; visiblePlayers() returns a list of its own.
    const QList<competition::CompPlayer>& players() const { return m_players; }
    QList<competition::CompPlayer> visiblePlayers() const;
    bool isSelectionMode() const { return m_selectionMode; }
    const QStringList& selectedIds() const { return m_selected; }
    void setSelectionMode(bool on);
    void toggleSelected(const QString& playerId);
    void selectAllOrNone();
    void showPlayerDetails(const competition::CompPlayer& player);

private:
    void rebuild();
    QString eventLabel() const;

    CompetitionUiServices m_services;
    competition::Competition m_competition;
    competition::CompEvent m_event;
    QList<competition::CompPlayer> m_players;
    // True from construction, so isLoading() already answers true before a load has been started.
    bool m_loading = true;
    bool m_selectionMode = false;
    QStringList m_selected;
    // The widget pointers from here on have no default value, so the constructor must set each one
    // before other code reads it.
    CompetitionTitleBar* m_bar;
    QLabel* m_subtitle;
    QToolButton* m_selectButton;
    QToolButton* m_addButton;
    QToolButton* m_downloads;
    QToolButton* m_selectAll;
    QToolButton* m_deleteSelected;
    QProgressBar* m_spinner;
    QWidget* m_body;
    QLineEdit* m_search;
    QLabel* m_countLine;
    QWidget* m_list;
    QVBoxLayout* m_rows;
    QWidget* m_empty;
};

} // namespace tarvex::range::contest
