/*
 * Holds the connected tablets in three containers that must agree: the ordered list, the lookup by
 * tablet id and the lookup by lane. Registering, removing, moving and closing all update them
 * together and then emit changed(). Closing a connection can lead back into removeLaneDisplay, so
 * the methods are ordered to stand that re-entry.
 */
#include "range/display_link/lane_display_registry.h"

#include "display_protocol/lane_link_messages.h"
#include "platform/coalesced_call.h"

#include <algorithm>

namespace tarvex::range
{

LaneDisplayRegistry::LaneDisplayRegistry(int capacity, QObject* parent)
    : QObject(parent)
    , m_capacity(capacity)
    , m_acknowledged(new CoalescedCall(
          kAcknowledgedMs, [this] { Q_EMIT changed(); }, this))
{
}

void LaneDisplayRegistry::noteAcknowledged()
{
    m_acknowledged->request();
}

// Finds the entry by the id and lane the client carries now, so both must still be the values it
// was filed under. Emits nothing; the caller announces the change.
void LaneDisplayRegistry::eraseEntry(const LaneDisplayClientPtr& client)
{
    m_byId.remove(client->tabletId);
    m_order.erase(std::remove(m_order.begin(), m_order.end(), client), m_order.end());
    auto lane = m_byLane.find(client->lane);
    if (lane != m_byLane.end()) {
        lane->removeAll(client);
        if (lane->isEmpty()) {
            m_byLane.erase(lane);
        }
    }
}

bool LaneDisplayRegistry::registerLaneDisplay(const LaneDisplayClientPtr& client)
{
    if (const LaneDisplayClientPtr old = m_byId.value(client->tabletId)) {
        // Erased before its close runs, so a removal called from inside that close no longer finds
        // the old client. It also frees the slot: with 150 registered, a returning tablet brings
        // the count to 149 and is accepted.
        eraseEntry(old);
        if (old->close) {
            old->close();
        }
    }
    if (count() > m_capacity - 1) {
        return false;
    }
    m_order.push_back(client);
    m_byId.insert(client->tabletId, client);
    m_byLane[client->lane].append(client);
    Q_EMIT changed();
    Q_EMIT laneDisplayJoined(client->lane);
    return true;
}

bool LaneDisplayRegistry::removeLaneDisplay(const LaneDisplayClientPtr& client)
{
    // Compares the client itself and not just its id, so a late removal for a replaced connection
    // leaves its successor registered.
    if (!client || m_byId.value(client->tabletId) != client) {
        return false;
    }
    eraseEntry(client);
    Q_EMIT changed();
    return true;
}

std::vector<LaneDisplayClientPtr> LaneDisplayRegistry::clientsForLane(int lane) const
{
    const QList<LaneDisplayClientPtr> clients = m_byLane.value(lane);
    return std::vector<LaneDisplayClientPtr>(clients.begin(), clients.end());
}

void LaneDisplayRegistry::kickLaneDisplay(const QString& tabletId)
{
    const LaneDisplayClientPtr client = m_byId.value(tabletId);
    if (!client) {
        return;
    }
    if (client->send) {
        client->send(display_protocol::laneKickToJson({ QStringLiteral("kicked by admin") }));
    }
    if (client->close) {
        client->close();
    }
    // If the close above already removed the client, this finds nothing and no second changed()
    // goes out.
    removeLaneDisplay(client);
}

bool LaneDisplayRegistry::reassignLaneDisplay(const QString& tabletId, int newLane)
{
    const LaneDisplayClientPtr client = m_byId.value(tabletId);
    if (!client || client->lane == newLane) {
        return false;
    }
    // Must come before the lane is changed, since client->lane still names the list to take it
    // from.
    m_byLane[client->lane].removeAll(client);
    if (m_byLane[client->lane].isEmpty()) {
        m_byLane.remove(client->lane);
    }
    client->lane = newLane;
    // Registry order within the new lane.
    QList<LaneDisplayClientPtr> onLane;
    // Rebuilt from the whole registry because appending would lose the order: with A on lane 1 and
    // B, C on lane 2, moving A to lane 2 gives A, B, C and not B, C, A.
    for (const LaneDisplayClientPtr& one : m_order) {
        if (one->lane == newLane) {
            onLane.append(one);
        }
    }
    m_byLane.insert(newLane, onLane);
    if (client->send) {
        client->send(display_protocol::laneReassignToJson({ newLane }));
    }
    Q_EMIT laneDisplayJoined(newLane);
    if (m_onReassigned) {
        m_onReassigned(client);
    }
    Q_EMIT changed();
    return true;
}

void LaneDisplayRegistry::closeAllLaneDisplays()
{
    // Works on a copy with the containers already empty, so a removal called from inside a close
    // cannot disturb the loop.
    const std::vector<LaneDisplayClientPtr> clients = m_order;
    m_order.clear();
    m_byId.clear();
    m_byLane.clear();
    for (const LaneDisplayClientPtr& client : clients) {
        if (client->close) {
            client->close();
        }
    }
    Q_EMIT changed();
}

} // namespace tarvex::range

#include "moc_lane_display_registry.cpp"
