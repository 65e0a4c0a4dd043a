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

namespace tarvex::range::contest
{

// Scoreboard rows of several relays ranked together by the match's rule: the whole-number total
// under NR, the decimal total under ISSF, then inner tens, all descending.
QList<Json> combinedRankingOrder(QList<Json> rows, competition::RuleSet ruleSet);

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
    RelayGroupBoard(competition::CompetitionRepository& repository, competition::Competition competition, competition::RelayGroup group,
        QObject* parent = nullptr);

    const competition::Competition& competition() const { return m_competition; }
    const competition::RelayGroup& group() const { return m_group; }
    bool isLoading() const { return m_loading; }
    const QList<competition::CompPlayer>& players() const { return m_players; }
    const QHash<QString, competition::CompPlayer>& playersById() const { return m_playersById; }
    const QList<competition::Relay>& relays() const { return m_relays; }
    QList<competition::Assignment> assignmentsOf(const QString& relayId) const { return m_assignments.value(relayId); }
    const QHash<QString, QList<competition::Assignment>>& assignmentsByRelay() const { return m_assignments; }
    int dayFilter() const { return m_dayFilter; }
    void setDayFilter(int day);
    const std::optional<competition::Assignment>& swapSource() const { return m_swapSource; }
    void cancelSwap();
    bool isReordering() const { return m_reordering; }

    QList<competition::Relay> visibleRelays() const;
    QList<competition::CompPlayer> unassignedPlayers() const;
    int assignedCount() const;
    QList<int> relayDaysInUse() const;
    int dayCount() const;
    QList<RelayDayChip> dayChips() const;
    FairnessScore relayFairness(const competition::Relay& relay) const;
    QString relayFairnessSummary(const competition::Relay& relay) const;
    // The smallest free lane from 1; none when the relay's lanes are all taken.
    std::optional<int> nextFreeLane(const competition::Relay& relay) const;

    QCoro::Task<> loadRelayGroupData();
    QCoro::Task<> addRelay(int targetCount, std::optional<int> day);
    // An error notice when the relays could not be made; empty otherwise.
    QCoro::Task<ScheduleNotice> autoAssignPlayers(int targetCount);
    QCoro::Task<ScheduleNotice> shuffleRelayPlayers(DistributeBy by);
    QCoro::Task<ScheduleNotice> renumberRelays(int start);
    // False when the drop was ignored.
    QCoro::Task<bool> reorderRelays(int from, int to);
    // Refuses a number another relay of the group has.
    QCoro::Task<ScheduleNotice> changeRelayNumber(competition::Relay relay, int number);
    QCoro::Task<> changeRelayDay(competition::Relay relay, std::optional<int> day);
    QCoro::Task<> setRelayTime(competition::Relay relay, QTime time);
    QCoro::Task<> addPlayerToRelay(
        competition::Relay relay, competition::CompPlayer player, int lane, std::optional<training::EventType> eventType);
    QCoro::Task<> removeAssignment(competition::Assignment assignment);
    // The message the tap gives, empty when it only cleared the selection.
    QCoro::Task<ScheduleNotice> onAssignmentTap(competition::Assignment assignment);

    SchedulePublishing publishing;
    // Deals the players in a new order before they take their lanes (random unless a test sets it).
    std::function<QList<competition::CompPlayer>(QList<competition::CompPlayer>)> shuffle;

Q_SIGNALS:
    void changed();

private:
    // The relay's players that are loaded, in lane order.
    QList<competition::CompPlayer> seatedPlayers(const competition::Relay& relay) const;
    QCoro::Task<> reloadAndPublish();
    QCoro::Task<bool> storeNumbers(QList<competition::Relay> ordered, int base);

    QPointer<competition::CompetitionRepository> m_repository;
    competition::Competition m_competition;
    competition::RelayGroup m_group;
    bool m_loading = true;
    QList<competition::CompPlayer> m_players;
    QHash<QString, competition::CompPlayer> m_playersById;
    QList<competition::Relay> m_relays;
    QHash<QString, QList<competition::Assignment>> m_assignments;
    int m_dayFilter = 0;
    std::optional<competition::Assignment> m_swapSource;
    bool m_reordering = false;
};

} // namespace tarvex::range::contest
