#include "modes/range_simulation/tx_finals_persistence_service.h"

#include "modes/range_simulation/academy_lane_bridge.h"
#include "modes/range_simulation/simulation_session_row.h"
#include "platform/debug_log.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "training/session_repository.h"

namespace tarvex::simulation
{

TxFinalsPersistenceService::TxFinalsPersistenceService(AcademyCatalogEvent event,
    QList<RealLaneAssignment> seats, storage::DatabaseHelper& database, training::SessionRepository& sessions,
    QObject* parent)
    : QObject(parent)
    , m_event(std::move(event))
    , m_seats(std::move(seats))
    , m_database(&database)
    , m_sessions(&sessions)
    , m_groupId(newSimulationGroupId())
{
}

TxFinalsPersistenceService::~TxFinalsPersistenceService()
{
    dispose();
}

QCoro::Task<> TxFinalsPersistenceService::startTxFinalsPersistence()
{
    if (m_started || m_disposed) {
        co_return;
    }
    m_started = true;
    QPointer<TxFinalsPersistenceService> self(this);
    const QString now = simulationRowTimeText();
    const QString event = training::toStoredName(AcademyLaneBridge::eventTypeOf(m_event));
    if (!m_database) {
        co_return;
    }
    storage::Database* db = co_await m_database->database();
    if (!self || m_disposed) {
        co_return;
    }
    for (const RealLaneAssignment& seat : m_seats) {
        if (!seat.player) {
            continue;
        }
        const players::Player& player = *seat.player;
        const QString sessionId = newSimulationSessionId();
        try {
            db->insert(QStringLiteral("sessions"),
                simulationSessionRow(
                    { sessionId, player.id, event, now, m_event.id, m_groupId, std::nullopt }));
        } catch (const std::exception& error) {
            debugLog("TxFinalsPersistenceService",
                QStringLiteral("failed to create row for %1: %2")
                    .arg(player.name, QString::fromUtf8(error.what())));
            continue;
        }
        m_playerSessions.append({ player.id, sessionId });
        if (!m_sessions) {
            continue;
        }
        const bool accepted = co_await m_sessions->registerExistingLaneSession(
            seat.lane, AcademyLaneBridge::eventTypeOf(m_event), sessionId);
        if (!self || m_disposed) {
            co_return;
        }
        if (accepted) {
            m_registeredLanes.append(seat.lane);
        }
    }
}

void TxFinalsPersistenceService::dispose()
{
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    if (m_sessions) {
        for (int lane : m_registeredLanes) {
            m_sessions->clearLane(lane);
        }
    }
}

QString TxFinalsPersistenceService::sessionIdForLane(int lane) const
{
    return sessionIdOfLane(m_seats, m_playerSessions, lane);
}

} // namespace tarvex::simulation
