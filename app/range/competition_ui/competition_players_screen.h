/*
 * Declares the widget for the players of one competition, with coroutines for loading, adding,
 * editing and deleting beside plain calls that change the selection. The selection is a list of
 * player ids kept apart from the records, so code that needs the records has to match
 * selectedIds() against players(). The getters give read access to this state without changing it.
 */
#pragma once

#include "competition/competition_records.h"
#include "range/competition_ui/competition_ui_support.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tarvex::range::contest
{

class LazyCardList;

// The entry list of one competition: search, selection with bulk delete, and the player form.
class CompetitionPlayersScreen : public QWidget
{
    Q_OBJECT

public:
    CompetitionPlayersScreen(
        CompetitionUiServices services, competition::Competition competition, QWidget* parent = nullptr);

    QCoro::Task<> loadCompetitionPlayers();
    // m_loading starts as true, so an empty players() on a fresh screen need not mean that the
    // competition has no entries.
    bool isLoading() const { return m_loading; }
    // This refers to the screen's own list and must not be kept beyond the screen, while
    // visiblePlayers() hands out a separate list.
    const QList<competition::CompPlayer>& players() const { return m_players; }
    QList<competition::CompPlayer> visiblePlayers() const;
    bool isSelectionMode() const { return m_selectionMode; }
    const QStringList& selectedIds() const { return m_selected; }
    CompetitionTitleBar* titleBar() const { return m_bar; }
    QLineEdit* searchField() const { return m_search; }

    void setSelectionMode(bool on);
    void toggleSelected(const QString& playerId);
    void selectAllOrNone();
    QCoro::Task<> addCompPlayer();
    // The player comes by value because a coroutine would keep a reference parameter as a mere
    // reference, and the caller's record could be gone when the body resumes.
    QCoro::Task<> editCompPlayer(competition::CompPlayer player);
    QCoro::Task<> deletePlayer(competition::CompPlayer player);
    QCoro::Task<> deleteSelectedPlayers();

private:
    void rebuild();
    QWidget* playerCard(const competition::CompPlayer& player, QWidget* parent);

    CompetitionUiServices m_services;
    competition::Competition m_competition;
    QList<competition::CompPlayer> m_players;
    bool m_loading = true;
    bool m_selectionMode = false;
    QStringList m_selected;
    // Unlike the flags above, these pointers have no default, so the constructor must set them
    // before they are read.
    CompetitionTitleBar* m_bar;
    QToolButton* m_selectButton;
    QToolButton* m_exportButton;
    QToolButton* m_sampleButton;
    QToolButton* m_importButton;
    QToolButton* m_addButton;
    QToolButton* m_closeSelection;
    QToolButton* m_selectAll;
    QToolButton* m_deleteSelected;
    QProgressBar* m_spinner;
    QWidget* m_body;
    QLineEdit* m_search;
    QLabel* m_bannerSign;
    QLabel* m_bannerText;
    QLabel* m_bannerNote;
    QLabel* m_countLine;
    QLabel* m_genderCounts;
    LazyCardList* m_list;
    QWidget* m_empty;
};

} // namespace tarvex::range::contest
