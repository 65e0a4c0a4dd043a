/*
 * Inserts a sessions row for each seat with a player, registers the seat's lane with the session
 * repository under that row's id, and later closes the rows or edits the last shot stored under
 * one. The player and session pairs collected during the start are what closing works from, so it
 * touches only rows that were inserted. The work runs as coroutines: a method that needs its
 * members after a wait first checks that the service still exists and is not disposed. Disposal
 * frees the lanes but leaves the rows as they are, so closing them is a separate call.
 */
#include "modes/range_simulation/tx_finals_persistence_service.h"

#include "modes/range_simulation/academy_lane_bridge.h"
#include "modes/range_simulation/range_final_rows.h"
#include "modes/range_simulation/simulation_session_row.h"
#include "platform/debug_log.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "training/session_repository.h"

#include <cmath>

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
    // Releases lanes still registered when the owner never called dispose(); after an earlier call
    // it does nothing.
    dispose();
}

QCoro::Task<> TxFinalsPersistenceService::startTxFinalsPersistence()
{
    if (m_started || m_disposed) {
        co_return;
    }
    // Set before the first wait, so a second call made while the database is still being fetched
    // returns at once and inserts no second set of rows.
    m_started = true;
    // Turns null when the service is deleted during a wait. It lives in the coroutine, so it can
    // still be read then, and it must be tested before m_disposed, which is a member.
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
        // An insert that throws costs only this seat its row; the remaining seats still get
        // theirs.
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
        // Stored before the wait on the registration, so a closeRows() that arrives during that
        // wait includes this row.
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
            continue;
        }
        // A lane that refuses the row can store no shot in it: the row would stay in progress for ever.
        debugLog("TxFinalsPersistenceService",
            QStringLiteral("lane %1 refused the row of %2; the row is removed").arg(seat.lane).arg(player.name));
        m_playerSessions.removeAll(QPair<QString, QString>(player.id, sessionId));
        co_await closeRowsOf(m_database, { sessionId }, QString::fromLatin1(RangeFinalRows::abandonedStatus));
        if (!self || m_disposed) {
            co_return;
        }
    }
}

QCoro::Task<> TxFinalsPersistenceService::closeRows(QString status)
{
    if (m_rowsClosed) {
        co_return;
    }
    // Stays set even if the closing fails, so a later call with another status has no effect.
    m_rowsClosed = true;
    QStringList ids;
    for (const auto& pair : m_playerSessions) {
        ids.append(pair.second);
    }
    // The static helper receives copies and nothing after it reads a member, so the service may be
    // deleted meanwhile.
    co_await closeRowsOf(m_database, ids, status);
}

QCoro::Task<> TxFinalsPersistenceService::closeRowsOf(
    QPointer<storage::DatabaseHelper> database, QStringList sessionIds, QString status)
{
    if (!database || sessionIds.isEmpty()) {
        co_return;
    }
    // A failure ends in the log; the caller gets no sign of it.
    try {
        storage::Database* db = co_await database->database();
        const RangeFinalRowsClosed done = RangeFinalRows::close(*db, sessionIds, status);
        debugLog("TxFinalsPersistenceService",
            QStringLiteral("rows closed as %1: %2 removed without shots, %3 kept with their shots")
                .arg(status)
                .arg(done.removed)
                .arg(done.closed));
    } catch (const std::exception& error) {
        debugLog("TxFinalsPersistenceService",
            QStringLiteral("closing the rows failed: %1").arg(QString::fromUtf8(error.what())));
    }
}

QCoro::Task<bool> TxFinalsPersistenceService::voidLastStoredShot(int lane)
{
    co_return co_await changeLastStoredShot(lane, QStringLiteral("DELETE FROM shots WHERE id = "), {});
}

QCoro::Task<bool> TxFinalsPersistenceService::correctLastStoredShot(int lane, double score)
{
    // Both columns change together: a score of 9.8 is stored as score 9 and decimalScore 9.8.
    co_return co_await changeLastStoredShot(lane,
        QStringLiteral("UPDATE shots SET score = ?, decimalScore = ? WHERE id = "),
        { Json(static_cast<int>(std::floor(score))), Json(score) });
}

// `sql` ends in "id = " and is completed by a subquery that picks the shot with the highest
// shotIndex, then the highest id, passing over undone ones. `leading` fills the placeholders in
// `sql`, so the session id has to come last. Without a matching shot the subquery yields NULL, no
// row is changed and the result is false.
QCoro::Task<bool> TxFinalsPersistenceService::changeLastStoredShot(int lane, QString sql, QList<Json> leading)
{
    const QString sessionId = sessionIdForLane(lane);
    if (sessionId.isEmpty() || !m_database || m_disposed) {
        co_return false;
    }
    QPointer<TxFinalsPersistenceService> self(this);
    storage::Database* db = co_await m_database->database();
    if (!self || m_disposed) {
        co_return false;
    }
    try {
        QList<Json> values = leading;
        values.append(Json(sessionId));
        const int changed = db->execute(sql
                + QStringLiteral("(SELECT s.id FROM shots s JOIN series r ON s.seriesId = r.id "
                                 "WHERE r.sessionId = ? AND COALESCE(s.was_undone, 0) = 0 "
                                 "ORDER BY s.shotIndex DESC, s.id DESC LIMIT 1)"),
            values);
        co_return changed > 0;
    } catch (const std::exception& error) {
        debugLog("TxFinalsPersistenceService",
            QStringLiteral("shot change failed on lane %1: %2").arg(lane).arg(QString::fromUtf8(error.what())));
    }
    co_return false;
}

void TxFinalsPersistenceService::dispose()
{
    if (m_disposed) {
        return;
    }
    // Set first, so a start or a shot change that resumes from a wait later sees it and stops.
    m_disposed = true;
    if (m_sessions) {
        // Holds only lanes whose registration was accepted, so a lane that refused is not cleared
        // here.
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

#include "moc_tx_finals_persistence_service.cpp"
