/*
 * Ties a practice group session to its live publication: start() joins or creates the group and
 * runs the timer, each tick publishes the lanes that have a shooter, and stop() writes the final
 * states and closes the group. m_groupId is the shared state: unset means that nothing is being
 * published, and start() compares it after its waits to notice a stop() or another start() in
 * between. Exceptions from the awaited calls are logged and do not reach the caller.
 */
#include "range/lane_tools/practice_live_sync.h"

#include "platform/debug_log.h"
#include "range/controller/lane_manager.h"
#include "range/lane_tools/practice_firebase_sync_service.h"
#include "range/lane_tools/practice_session_group.h"

namespace tarvex::range
{

namespace
{

// Returns copies, so a lane may change while its write is still waiting. Without a lane manager
// the list is empty and nothing is published.
QList<LaneState> publishedLanes(LaneManager* lanes)
{
    QList<LaneState> out;
    if (lanes == nullptr) {
        return out;
    }
    for (const LaneState& lane : lanes->getConfiguredLanes()) {
        if (lane.shooter) {
            out.append(lane);
        }
    }
    return out;
}

QString liveSyncError(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

PracticeLiveSync::PracticeLiveSync(PracticeSessionGroupService& groups,
    PracticeFirebaseSyncService& publisher, LaneManager& lanes, PracticeLiveSyncTiming timing,
    QObject* parent)
    : QObject(parent)
    , m_groups(groups)
    , m_publisher(publisher)
    , m_lanes(&lanes)
    , m_timing(timing)
{
    m_timer.setInterval(m_timing.tickMs);
    connect(&m_timer, &QTimer::timeout, this, &PracticeLiveSync::publishTick);
}

PracticeLiveSync::~PracticeLiveSync()
{
    m_timer.stop();
}

QCoro::Task<void> PracticeLiveSync::start(int laneCount)
{
    QPointer<PracticeLiveSync> self(this);
    try {
        const qint64 id = co_await m_groups.joinOrCreateGroup();
        if (!self) {
            co_return;
        }
        // Joining the same group again gives the same id, and the group is then left open.
        const std::optional<qint64> earlier = m_groupId;
        m_groupId = id;
        if (earlier && *earlier != id) {
            // Left open it would never end.
            m_publisher.endPeriodicWrites(*earlier);
            const qint64 earlierId = *earlier;
            // No final states here: they would write what the lanes show now into the earlier
            // group.
            co_await endGroup(earlierId, false);
            if (!self) {
                co_return;
            }
        }
        const std::optional<PracticeSessionGroup> group = co_await m_groups.getGroup(id);
        if (!self || !group) {
            co_return;
        }
        co_await m_publisher.publishSessionStart(*group, laneCount);
        // If stop() or another start() ran during the waits, m_groupId has changed; starting the
        // timer now would set it ticking after a stop.
        if (!self || m_groupId != id) {
            co_return;
        }
        m_timer.start();
        debugPrint(QStringLiteral("[Dashboard] Practice live sync started for group #%1").arg(id));
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("[Dashboard] Practice live sync setup failed: ") + liveSyncError(error));
    }
}

void PracticeLiveSync::publishTick()
{
    if (!m_groupId) {
        return;
    }
    // Every lane's write starts at once, so one slow answer holds back no other lane and a tick
    // lasts one round trip, not one per lane; a lane whose last write still runs is skipped.
    for (const LaneState& lane : publishedLanes(m_lanes.data())) {
        // The task is not awaited. A QCoro coroutine runs at once up to its first wait and goes on
        // by itself after its task object is dropped.
        publishLane(*m_groupId, lane);
    }
}

// Takes the lane by value because it outlives the loop variable of the tick, and catches its own
// exceptions because nobody awaits it.
QCoro::Task<void> PracticeLiveSync::publishLane(qint64 groupId, LaneState lane)
{
    // Read before the lane is moved away, since the catch branch still needs the number.
    const qint64 number = lane.lane;
    try {
        co_await m_publisher.publishLaneState(
            groupId, std::move(lane), PracticeFirebaseSyncService::Busy::skip);
    } catch (const std::exception& error) {
        debugPrint(
            QStringLiteral("[PracticeFB] Lane %1 state failed: %2").arg(number).arg(liveSyncError(error)));
    }
}

QCoro::Task<void> PracticeLiveSync::stop()
{
    m_timer.stop();
    if (!m_groupId) {
        co_return;
    }
    const qint64 id = *m_groupId;
    // Cleared before the first wait, so a second stop() finds nothing to end and a start() still
    // waiting sees the change. Periodic writes are shut off before the final states go out, or a
    // late tick could overwrite them.
    m_groupId.reset();
    m_publisher.endPeriodicWrites(id);
    co_await endGroup(id, true);
}

// Runs in order: final lane states, the end mark, then closing the group in the store. The end
// mark therefore follows the last scores.
QCoro::Task<void> PracticeLiveSync::endGroup(qint64 id, bool finalStates)
{
    QPointer<PracticeLiveSync> self(this);
    try {
        if (finalStates) {
            for (const LaneState& lane : publishedLanes(m_lanes.data())) {
                // Busy::wait lets a periodic write still under way finish first, so the final
                // state is written after it and not skipped.
                co_await m_publisher.publishLaneState(id, lane, PracticeFirebaseSyncService::Busy::wait);
                if (!self) {
                    co_return;
                }
            }
        }
        co_await m_publisher.markSessionEnded(id);
        if (!self) {
            co_return;
        }
        co_await m_groups.closeGroup(id);
        if (!self) {
            co_return;
        }
        debugPrint(QStringLiteral("[Dashboard] Practice live sync stopped for group #%1").arg(id));
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("[Dashboard] Practice live sync teardown failed: ") + liveSyncError(error));
    }
}

} // namespace tarvex::range

#include "moc_practice_live_sync.cpp"
