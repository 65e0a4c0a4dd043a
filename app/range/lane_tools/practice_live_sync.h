#pragma once

#include "range/controller/lane_state.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <QCoroTask>

#include <optional>

namespace tarvex::range
{

class LaneManager;
class PracticeFirebaseSyncService;
class PracticeSessionGroupService;

struct PracticeLiveSyncTiming {
    int tickMs = 3000;
};

// The practice group session that lanes started together belong to, published live while it runs:
// the group's meta at the start, every configured lane with a shooter at each tick, and at the end
// their final states, the end time and the closed group. It outlives the dashboard, so a dashboard
// that closes while publishing can still end the session.
class PracticeLiveSync : public QObject
{
    Q_OBJECT

public:
    PracticeLiveSync(PracticeSessionGroupService& groups, PracticeFirebaseSyncService& publisher,
        LaneManager& lanes, PracticeLiveSyncTiming timing = {}, QObject* parent = nullptr);
    ~PracticeLiveSync() override;

    // Joins or creates the group and starts the ticks; an earlier group that is not the one joined
    // is ended and closed.
    QCoro::Task<void> start(int laneCount);
    // The final lane states, the end time and the closed group; nothing without a group.
    QCoro::Task<void> stop();

    std::optional<qint64> groupId() const { return m_groupId; }
    bool isTicking() const { return m_timer.isActive(); }
    // One pass over the lanes with a shooter; the timer runs it every tick.
    void publishTick();

private:
    QCoro::Task<void> publishLane(qint64 groupId, LaneState lane);
    QCoro::Task<void> endGroup(qint64 id, bool finalStates);

    PracticeSessionGroupService& m_groups;
    PracticeFirebaseSyncService& m_publisher;
    QPointer<LaneManager> m_lanes;
    PracticeLiveSyncTiming m_timing;
    std::optional<qint64> m_groupId;
    QTimer m_timer;
};

} // namespace tarvex::range
