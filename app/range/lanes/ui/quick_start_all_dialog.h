#pragma once

#include "range/lanes/quick_start_all.h"
#include "shell/range_type.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace tarvex::players
{
class PlayerRepository;
}

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::range
{

// "Quick Start All (<n> lanes)": one player, one event of the range and one session type for every
// quick-start lane. It only collects the choice and closes with it; a tap outside closes it without.
class QuickStartAllDialog : public QWidget
{
    Q_OBJECT

public:
    QuickStartAllDialog(int laneCount, shell::RangeType range, players::PlayerRepository* players,
        shell::ModalOverlay* overlay, QWidget* parent = nullptr);

    static shell::ModalOverlay* open(
        QWidget* context, int laneCount, shell::RangeType range, players::PlayerRepository* players);
    // The choice, or none when cancelled or dismissed.
    static QCoro::Task<std::optional<QuickStartChoice>> ask(
        QWidget* context, int laneCount, shell::RangeType range, players::PlayerRepository* players);

    const QList<players::Player>& players() const { return m_players; }
    std::optional<training::EventType> selectedEvent() const { return m_event; }
    SessionType selectedSessionType() const { return m_sessionType; }
    bool isStarting() const { return m_starting; }
    QPushButton* startButton() const { return m_start; }
    QList<QPushButton*> eventChips() const { return m_eventChips; }

    void selectPlayer(int index);
    void selectEvent(training::EventType event);
    void selectSessionType(SessionType type);
    void start();

private:
    QCoro::Task<void> loadPlayers(players::PlayerRepository* players);
    void showPlayers();
    void redraw();

    int m_laneCount;
    QPointer<shell::ModalOverlay> m_overlay;
    QList<players::Player> m_players;
    std::optional<int> m_player;
    std::optional<training::EventType> m_event;
    SessionType m_sessionType = SessionType::unlimited;
    bool m_starting = false;
    QComboBox* m_playerList;
    QLabel* m_noPlayers;
    QList<QPushButton*> m_eventChips;
    QList<QPushButton*> m_sessionChips;
    QPushButton* m_cancel;
    QPushButton* m_start;
};

// The dashboard's Quick Start All for the given quick-start lanes: the dialog, then, once it has
// closed with a choice, every lane is assigned and started through steps and the notice "Started
// <n> lanes: ..." (green, 4 s) is shown on the snack bar of the window the dialog opened over.
// Returns the number of lanes started: 0 with no lanes, when dismissed, or when the start failed.
QCoro::Task<int> runQuickStartAll(QWidget* context, QList<int> lanes, shell::RangeType range,
    players::PlayerRepository* players, QuickStartLaneSteps steps);

} // namespace tarvex::range
