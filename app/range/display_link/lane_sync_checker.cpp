/*
 * Sends tablets the last seq they may hold and judges from their acknowledgements whether a lane
 * is up to date. A registry change restarts the timer, whose timeout checks every registered
 * client; a lane or a single client can also be checked on demand. Both the checks and the status
 * measure against the journal's released seq.
 */
#include "range/display_link/lane_sync_checker.h"

#include "display_protocol/lane_link_messages.h"
#include "platform/debug_log.h"
#include "range/display_link/lane_display_registry.h"
#include "range/display_link/lane_journal.h"

namespace tarvex::range
{

namespace
{

void syncDiag(const QString& text)
{
    debugPrint(QStringLiteral("[SYNC-DIAG] ") + text);
}

} // namespace

LaneSyncChecker::LaneSyncChecker(
    LaneDisplayRegistry& registry, LaneJournal& journal, int periodMs, QObject* parent)
    : QObject(parent)
    , m_registry(registry)
    , m_journal(&journal)
{
    m_timer.setInterval(periodMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { checkAll(); });
    connect(&m_registry, &LaneDisplayRegistry::changed, this, [this] { onRegistryChanged(); });
}

LaneSyncChecker::~LaneSyncChecker()
{
    m_timer.stop();
}

void LaneSyncChecker::onRegistryChanged()
{
    // Restarting makes the period count from the latest change. With an empty registry the timer
    // stays stopped until the next change.
    m_timer.stop();
    if (!m_registry.isEmpty()) {
        m_timer.start();
    }
}

void LaneSyncChecker::checkSingle(const LaneDisplayClientPtr& client)
{
    if (!client || !m_journal) {
        return;
    }
    // The released seq is used because entries above it are still held back: with 12 journalled
    // and 10 released, the tablet is asked about 10.
    const qint64 seq = m_journal->releasedSeq(client->lane);
    syncDiag(QStringLiteral("checkSingle: tablet=%1 lane=%2 current_seq=%3")
                 .arg(client->tabletId)
                 .arg(client->lane)
                 .arg(seq));
    if (client->send) {
        client->send(display_protocol::laneSyncCheckToJson({ client->lane, seq }));
    }
}

void LaneSyncChecker::checkAll()
{
    // Iterates over a local list of shared pointers, not over the registry itself.
    const std::vector<LaneDisplayClientPtr> clients = m_registry.clients();
    syncDiag(QStringLiteral("checkAll: firing sync_check to %1 clients").arg(clients.size()));
    for (const LaneDisplayClientPtr& client : clients) {
        checkSingle(client);
    }
}

void LaneSyncChecker::checkLane(int lane)
{
    const std::vector<LaneDisplayClientPtr> clients = m_registry.clientsForLane(lane);
    syncDiag(QStringLiteral("checkLane %1: firing to %2 clients").arg(lane).arg(clients.size()));
    for (const LaneDisplayClientPtr& client : clients) {
        checkSingle(client);
    }
}

LaneSyncStatus LaneSyncChecker::laneSyncStatus(int lane) const
{
    const std::vector<LaneDisplayClientPtr> clients = m_registry.clientsForLane(lane);
    if (clients.empty()) {
        return LaneSyncStatus::none;
    }
    const qint64 current = m_journal ? m_journal->releasedSeq(lane) : 0;
    bool waiting = false;
    for (const LaneDisplayClientPtr& client : clients) {
        if (!client->lastAckedSeq) {
            waiting = true;
        } else if (*client->lastAckedSeq < current) {
            // One late tablet decides for the lane, even if others have yet to answer. At released
            // seq 10, acks of 9 and none give behind; 10 and none give pending.
            return LaneSyncStatus::behind;
        }
    }
    return waiting ? LaneSyncStatus::pending : LaneSyncStatus::synced;
}

} // namespace tarvex::range

#include "moc_lane_sync_checker.cpp"
