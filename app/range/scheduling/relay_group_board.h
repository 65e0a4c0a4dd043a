#pragma once

#include "competition/competition_records.h"
#include "competition/competition_repository.h"
#include "range/scheduling/day_planner.h"
#include "range/scheduling/fair_distributor.h"
#include "range/scheduling/schedule_publishing.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTime>

#include <functional>
#include <optional>

namespace tarvex::competition
{

// Scoreboard rows of several relays ranked together by the match's rule: the whole-number total
// under NR, the decimal total under ISSF, then inner tens, all descending.
QList<Json> combinedRankingOrder(QList<Json> rows, RuleSet ruleSet);

// "#007", "#1234", "—" without a number.
QString relayBibText(std::optional<int> bib);
// Where the time picker starts for a stored "H:M" time; 08:30 when there is none or it is malformed.
QTime relayTimePickerStart(const std::optional<QString>& scheduledTime);
// "07:05".
QString relayTimeText(const QTime& time);

struct RelayDayChip {
    QString label;
    int day = 0;
};

// One relay group's relays and lanes: the day filter, the lane swap and every change the group's
// screen makes, each ending with a reload and a publication of the group's schedule.
class RelayGroupBoard : public QObject
{
    Q_OBJECT

public:
    RelayGroupBoard(CompetitionRepository& repository, Competition competition, RelayGroup group,
        QObject* parent = nullptr);

    const Competition& competition() const { return m_competition; }
    const RelayGroup& group() const { return m_group; }
    bool isLoading() const { return m_loading; }
    const QList<CompPlayer>& players() const { return m_players; }
    const QHash<QString, CompPlayer>& playersById() const { return m_playersById; }
    const QList<Relay>& relays() const { return m_relays; }
    QList<Assignment> assignmentsOf(const QString& relayId) const { return m_assignments.value(relayId); }
    const QHash<QString, QList<Assignment>>& assignmentsByRelay() const { return m_assignments; }
    int dayFilter() const { return m_dayFilter; }
    void setDayFilter(int day);
    const std::optional<Assignment>& swapSource() const { return m_swapSource; }
    void cancelSwap();
    bool isReordering() const { return m_reordering; }

    QList<Relay> visibleRelays() const;
    QList<CompPlayer> unassignedPlayers() const;
    int assignedCount() const;
    QList<int> relayDaysInUse() const;
    int dayCount() const;
    QList<RelayDayChip> dayChips() const;
    FairnessScore relayFairness(const Relay& relay) const;
    QString relayFairnessSummary(const Relay& relay) const;
    // The smallest free lane from 1; none when the relay's lanes are all taken.
    std::optional<int> nextFreeLane(const Relay& relay) const;

    QCoro::Task<> loadRelayGroupData();
    QCoro::Task<> addRelay(int targetCount, std::optional<int> day);
    // An error notice when the relays could not be made; empty otherwise.
    QCoro::Task<ScheduleNotice> autoAssignPlayers(int targetCount);
    QCoro::Task<ScheduleNotice> shuffleRelayPlayers(DistributeBy by);
    QCoro::Task<ScheduleNotice> renumberRelays(int start);
    // False when the drop was ignored.
    QCoro::Task<bool> reorderRelays(int from, int to);
    // Refuses a number another relay of the group has.
    QCoro::Task<ScheduleNotice> changeRelayNumber(Relay relay, int number);
    QCoro::Task<> changeRelayDay(Relay relay, std::optional<int> day);
    QCoro::Task<> setRelayTime(Relay relay, QTime time);
    QCoro::Task<> addPlayerToRelay(
        Relay relay, CompPlayer player, int lane, std::optional<training::EventType> eventType);
    QCoro::Task<> removeAssignment(Assignment assignment);
    // The message the tap gives, empty when it only cleared the selection.
    QCoro::Task<ScheduleNotice> onAssignmentTap(Assignment assignment);

    SchedulePublishing publishing;
    // Deals the players in a new order before they take their lanes (random unless a test sets it).
    std::function<QList<CompPlayer>(QList<CompPlayer>)> shuffle;

Q_SIGNALS:
    void changed();

private:
    // The relay's players that are loaded, in lane order.
    QList<CompPlayer> seatedPlayers(const Relay& relay) const;
    QCoro::Task<> reloadAndPublish();
    QCoro::Task<bool> storeNumbers(QList<Relay> ordered, int base);

    QPointer<CompetitionRepository> m_repository;
    Competition m_competition;
    RelayGroup m_group;
    bool m_loading = true;
    QList<CompPlayer> m_players;
    QHash<QString, CompPlayer> m_playersById;
    QList<Relay> m_relays;
    QHash<QString, QList<Assignment>> m_assignments;
    int m_dayFilter = 0;
    std::optional<Assignment> m_swapSource;
    bool m_reordering = false;
};

} // namespace tarvex::competition
