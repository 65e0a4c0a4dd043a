/*
 * Derives the sync badge's state by comparing the client's last received sequence number with the
 * server's, once at construction and again on each change of the client until dispose detaches it.
 */
#include "lane_display/sync_indicator_model.h"

#include "lane_display/lane_display_ws.h"

namespace tarvex::lane_display
{

SyncIndicatorModel::SyncIndicatorModel(LaneDisplayWS* client, Clock now, QObject* parent)
    : QObject(parent)
    , m_client(client)
    , m_now(std::move(now))
{
    if (m_client) {
        connect(m_client.data(), &LaneDisplayWS::changed, this, &SyncIndicatorModel::evaluate);
    }
    evaluate();
}

SyncIndicatorModel::~SyncIndicatorModel()
{
    dispose();
}

void SyncIndicatorModel::dispose()
{
    if (m_client) {
        m_client->disconnect(this);
        m_client.clear();
    }
}

void SyncIndicatorModel::evaluate()
{
    if (!m_client) {
        return;
    }
    // Holds for a live client whose numbers differ, such as 41 received of 42 sent.
    SyncIndicatorState next = SyncIndicatorState::resyncing;
    if (m_client->state() != LaneDisplayConnState::live) {
        next = SyncIndicatorState::outOfSync;
    } else if (m_client->lastReceivedSeq() == m_client->serverSeq()) {
        next = SyncIndicatorState::synced;
    }
    const bool moved = next != m_state;
    // State and time are stored before the signal, so a listener reading them in its slot gets the
    // new values.
    m_state = next;
    if (next == SyncIndicatorState::synced) {
        m_lastSyncedAt = m_now ? m_now() : QDateTime::currentDateTime();
    }
    if (moved || next == SyncIndicatorState::synced) {
        Q_EMIT changed();
    }
}

} // namespace tarvex::lane_display

#include "moc_sync_indicator_model.cpp"
