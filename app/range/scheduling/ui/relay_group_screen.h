#pragma once

#include "range/scheduling/relay_group_board.h"

#include "range/competition_ui/competition_ui_support.h"

#include <QCoroTask>
#include <QListWidget>
#include <QSet>
#include <QWidget>

class QHBoxLayout;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace tarvex::range::contest
{

// The relay cards, reordered by dragging; a drop is only reported, the screen stores the order.
class RelayCardList : public QListWidget
{
    Q_OBJECT

public:
    explicit RelayCardList(QWidget* parent = nullptr);

    // What a drop of the card at from onto the place to reports.
    void dropRelay(int from, int to) { Q_EMIT relayDropped(from, to); }

Q_SIGNALS:
    void relayDropped(int from, int to);

protected:
    void dropEvent(QDropEvent* event) override;
};

// One relay group's relays as cards that open to their lanes, with the day filter, the counts and
// every scheduling action of the group.
class RelayGroupScreen : public QWidget
{
    Q_OBJECT

public:
    RelayGroupScreen(
        CompetitionUiServices services, competition::Competition competition, competition::RelayGroup group, QWidget* parent = nullptr);

    RelayGroupBoard& board() { return *m_board; }

    QCoro::Task<> renumberRelays();
    QCoro::Task<> shuffleRelayPlayers();
    QCoro::Task<> addRelay();
    QCoro::Task<> autoAssignPlayers();
    QCoro::Task<> printCombinedPdf();
    QCoro::Task<> changeRelayNumber(competition::Relay relay);
    QCoro::Task<> onRelayMenuSelected(competition::Relay relay, QString key);
    QCoro::Task<> addPlayerToRelay(competition::Relay relay);
    QCoro::Task<> shareRelaySummary(competition::Relay relay);
    QCoro::Task<> removeAssignmentFromRelay(competition::Relay relay, competition::Assignment assignment);
    QCoro::Task<> onAssignmentTap(competition::Assignment assignment);
    QCoro::Task<> reorderRelays(int from, int to);

private:
    void rebuild();
    void rebuildRelays();
    QWidget* emptyState();
    QWidget* dayChips();
    QWidget* countsCard();
    QWidget* relayCard(const competition::Relay& relay);
    QWidget* laneRow(const competition::Relay& relay, const competition::Assignment& assignment, QWidget* parent);
    QWidget* startButton(const competition::Relay& relay, QWidget* parent);
    void openRelayRun(const competition::Relay& relay);
    void showScreenMessage(const QString& text);
    void notify(const ScheduleNotice& notice);
    QCoro::Task<std::optional<competition::CompEvent>> groupEvent();

    CompetitionUiServices m_services;
    RelayGroupBoard* m_board = nullptr;
    QStackedWidget* m_body = nullptr;
    QVBoxLayout* m_columnLayout = nullptr;
    QWidget* m_column = nullptr;
    QWidget* m_relaysPage = nullptr;
    QVBoxLayout* m_relaysLayout = nullptr;
    RelayCardList* m_list = nullptr;
    QToolButton* m_cancelSwap = nullptr;
    QSet<QString> m_opened;
};

} // namespace tarvex::range::contest
