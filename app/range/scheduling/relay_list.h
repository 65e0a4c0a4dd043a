#pragma once

#include "competition/competition_records.h"
#include "range/scheduling/day_planner.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace tarvex::competition
{
class CompetitionRepository;
} // namespace tarvex::competition

namespace tarvex::range::contest
{

// One relay of the list, read from its row.
struct RelayListRow {
    QString id;
    int relayNumber = 0;
    competition::RelayStatus status = competition::RelayStatus::pending;
    int targetCount = 0;
    bool isLocked = false;
    QString relayGroupId;
    bool isCombined = false;
    int laneCount = 0;
    // Distinct, in order of first appearance; names that are no event type are dropped.
    QList<training::EventType> weapons;

    static RelayListRow fromRow(const Json& row);
    // The relay the row stands for: id, group, number, target count and status.
    competition::Relay relay() const;
};

// Every relay of a competition, combined-group relays first, with lock and deletion.
class RelayList : public QObject
{
    Q_OBJECT

public:
    RelayList(competition::CompetitionRepository& repository, competition::Competition competition, QObject* parent = nullptr);

    const competition::Competition& competition() const { return m_competition; }
    bool isLoading() const { return m_loading; }
    const std::optional<competition::RelayGroup>& combinedGroup() const { return m_combinedGroup; }
    const QList<RelayListRow>& rows() const { return m_rows; }
    int assignedCount() const;
    int liveCount() const;
    int nextCombinedRelayNumber() const;

    QCoro::Task<> loadRelayList();
    // Writes the reason to the log, then deletes; refused for a locked relay.
    QCoro::Task<ScheduleNotice> deleteRelayWithReason(RelayListRow row, QString reason);
    QCoro::Task<ScheduleNotice> setRelayLock(RelayListRow row, bool locked);

Q_SIGNALS:
    void changed();

private:
    QPointer<competition::CompetitionRepository> m_repository;
    competition::Competition m_competition;
    bool m_loading = true;
    std::optional<competition::RelayGroup> m_combinedGroup;
    QList<RelayListRow> m_rows;
};

} // namespace tarvex::range::contest
