#pragma once

#include "range/display_link/lane_display_client.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <chrono>
#include <functional>
#include <vector>

namespace tarvex
{
class CoalescedCall;
} // namespace tarvex

namespace tarvex::range
{

// The connected lane tablets, one entry per tablet_id (the newer connection
// wins), at most 150, with a lookup by lane so a lane message reaches its
// tablets without walking the others.
class LaneDisplayRegistry : public QObject
{
    Q_OBJECT

public:
    static constexpr int kCapacity = 150;

    explicit LaneDisplayRegistry(int capacity = kCapacity, QObject* parent = nullptr);
    int capacity() const { return m_capacity; }

    // False (capacity_full) when 150 others are registered; an entry with the same
    // tablet_id is replaced first and its connection closed.
    bool registerLaneDisplay(const LaneDisplayClientPtr& client);
    // Only while the entry is this very client.
    bool removeLaneDisplay(const LaneDisplayClientPtr& client);
    LaneDisplayClientPtr find(const QString& tabletId) const { return m_byId.value(tabletId); }
    const std::vector<LaneDisplayClientPtr>& clients() const { return m_order; }
    int count() const { return static_cast<int>(m_order.size()); }
    bool isEmpty() const { return m_order.empty(); }
    // In registry order.
    std::vector<LaneDisplayClientPtr> clientsForLane(int lane) const;
    bool hasClientsOnLane(int lane) const { return !m_byLane.value(lane).isEmpty(); }

    void kickLaneDisplay(const QString& tabletId);
    bool reassignLaneDisplay(const QString& tabletId, int newLane);
    void closeAllLaneDisplays();

    void setReassignmentCallback(std::function<void(const LaneDisplayClientPtr&)> callback)
    {
        m_onReassigned = std::move(callback);
    }
    // A tablet confirmed what it holds: the listeners hear of it once for a burst of
    // acknowledgements (every tablet answers each sync check at once), within kAcknowledgedMs.
    void noteAcknowledged();
    static constexpr std::chrono::milliseconds kAcknowledgedMs { 100 };

Q_SIGNALS:
    void changed();
    // A display registered on the lane or was moved to it.
    void laneDisplayJoined(int lane);

private:
    void eraseEntry(const LaneDisplayClientPtr& client);

    std::vector<LaneDisplayClientPtr> m_order;
    QHash<QString, LaneDisplayClientPtr> m_byId;
    QHash<int, QList<LaneDisplayClientPtr>> m_byLane;
    std::function<void(const LaneDisplayClientPtr&)> m_onReassigned;
    int m_capacity = kCapacity;
    CoalescedCall* m_acknowledged = nullptr;
};

} // namespace tarvex::range
