/*
 * Keeps a database row for each seated shooter of a run and writes the run's state into it as
 * JSON. startPersistence creates the rows, or refreshes those of a resumed run, registers the
 * lanes' sessions with the session repository and then starts the timer whose ticks call
 * snapshotSimState. finishPersistence completes the lane sessions and writes a last snapshot,
 * while dispose stops the timer and clears the lanes still registered. The coroutines can outlive
 * the service, so after a wait they check a QPointer first or work only on their own copies.
 */
#include "modes/range_simulation/academy_persistence_service.h"

#include "modes/range_simulation/academy_lane_bridge.h"
#include "modes/range_simulation/simulation_clock.h"
#include "modes/range_simulation/simulation_session_row.h"
#include "platform/debug_log.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "training/session_repository.h"

#include <QDateTime>

#include <utility>

namespace tarvex::simulation
{

namespace
{

constexpr const char* kPersistenceTag = "AcademyPersistenceService";

QString localNowText()
{
    return simulationRowTimeText();
}

} // namespace

// The group id is read from m_resume, as the parameter has been moved from by then; this relies on
// m_resume being declared before m_groupId. A resumed run keeps its group id and a new run gets a
// fresh one.
AcademyPersistenceService::AcademyPersistenceService(SimulationLineup lineup, std::optional<SimResumeContext> resume,
    SimulationClock& clock, storage::DatabaseHelper& database, training::SessionRepository& sessions,
    SimTickSource& ticks, QObject* parent)
    : QObject(parent)
    , m_lineup(std::move(lineup))
    , m_resume(std::move(resume))
    , m_clock(clock)
    , m_database(&database)
    , m_sessions(&sessions)
    , m_groupId(m_resume ? m_resume->groupId : newSimulationGroupId())
{
    // The returned task can be dropped: a QCoro task starts at once and runs on without its
    // handle.
    m_timer = ticks.makeTimer(kSnapshotPeriodMs, [this] { snapshotSimState(); });
}

AcademyPersistenceService::~AcademyPersistenceService()
{
    dispose();
}

Json AcademyPersistenceService::buildSimStateJson(const std::optional<QString>& status) const
{
    const GhostReplayer& replayer = const_cast<SimulationClock&>(m_clock).replayer();
    Json lanes = Json::object();
    for (const RealLaneAssignment& assignment : m_lineup.lanes) {
        if (assignment.player) {
            // Keyed by the lane number as text, since JSON object keys are strings: a shooter on
            // lane 3 is stored under "3". Seats without a player are left out.
            lanes[QString::number(assignment.lane).toStdString()] = assignment.player->id;
        }
    }
    Json sessions = Json::object();
    for (const auto& [player, session] : m_playerSessions) {
        sessions[player.toStdString()] = session;
    }
    Json state = Json::object();
    state["version"] = 1;
    state["group_id"] = m_groupId;
    state["event_id"] = m_lineup.event.id;
    state["elapsed_ms"] = replayer.elapsedMs();
    state["phase"] = toStoredName(m_clock.phase());
    state["is_paused"] = replayer.isPaused();
    state["match_ended"] = m_clock.matchEnded();
    state["reached_natural_end"] = m_clock.reachedNaturalEnd();
    // A status passed in wins, as at the end of a run; otherwise it is derived from the flags of
    // the clock and the replayer.
    state["operator_status"] = status.value_or(deriveOperatorStatus(
        m_clock.matchEnded(), m_clock.reachedNaturalEnd(), replayer.isPaused(), replayer.isStarted()));
    state["real_player_lane_assignments"] = lanes;
    state["real_player_session_ids"] = sessions;
    // Real lanes 2 and 5 give 6 here; a run without real lanes gives 1.
    state["virtual_lane_start"] = AcademyLaneBridge::firstGhostLane(m_lineup);
    state["ghost_count"] = m_lineup.field.size();
    state["snapshot_taken_at"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    // After the snapshot's own keys: the lanes' targets, so that a new process after a crash dials
    // them again on resume instead of leaving the lanes without a target.
    state["real_lane_targets"] = simStateLaneTargetsJson(m_lineup.lanes);
    return state;
}

QCoro::Task<> AcademyPersistenceService::startPersistence()
{
    if (m_started || m_disposed) {
        co_return;
    }
    // Set before the first wait, so a second call during that wait returns at once. From here on
    // snapshotSimState also works, with the sessions listed so far.
    m_started = true;
    QPointer<AcademyPersistenceService> self(this);
    const QString now = localNowText();
    const training::EventType event = AcademyLaneBridge::eventTypeOf(m_lineup.event);
    if (m_resume) {
        // Taken over before any row is refreshed, so that the first refreshed row already holds
        // the full list of session ids.
        m_playerSessions = m_resume->playerSessions;
    }
    storage::Database* db = co_await m_database->database();
    // The order of the test matters: once the service is gone, m_disposed must not be read.
    if (!self || m_disposed) {
        co_return;
    }
    for (const RealLaneAssignment& assignment : m_lineup.lanes) {
        if (!assignment.player) {
            continue;
        }
        const players::Player& player = *assignment.player;
        QString sessionId;
        if (!m_resume) {
            sessionId = newSimulationSessionId();
            // Listed before the row is built, so that the snapshot in the row names its own
            // session. The first shooter's row starts with one id and the second's with two; the
            // next snapshot writes the full list to both.
            m_playerSessions.append({ player.id, sessionId });
            try {
                const Json row = simulationSessionRow({ sessionId, player.id, toStoredName(event), now,
                    m_lineup.event.id, m_groupId, jsonText(buildSimStateJson()) });
                db->insert(QStringLiteral("sessions"), row);
            } catch (const std::exception& error) {
                debugLog(kPersistenceTag, QStringLiteral("failed to create row for %1: %2")
                                              .arg(player.name, QString::fromUtf8(error.what())));
                // The other shooters still get their rows. This lane is not registered, so neither
                // completion nor disposal touches it.
                continue;
            }
        } else {
            for (const auto& [playerId, session] : m_playerSessions) {
                if (playerId == player.id) {
                    sessionId = session;
                }
            }
            if (sessionId.isEmpty()) {
                debugLog(kPersistenceTag, QStringLiteral("resume context missing sessionId for %1; skipping lane %2")
                                              .arg(player.id)
                                              .arg(assignment.lane));
                continue;
            }
            const bool refreshed = co_await refreshSimRow(sessionId, jsonText(buildSimStateJson()));
            if (!self || m_disposed) {
                co_return;
            }
            // A row that was not updated is only logged; the lane is still registered below under
            // its old session id.
            if (!refreshed) {
                debugLog(kPersistenceTag,
                    QStringLiteral("resume snapshot refresh failed for %1: no row updated").arg(player.name));
            }
        }
        if (m_sessions) {
            const bool accepted = co_await m_sessions->registerExistingLaneSession(assignment.lane, event, sessionId);
            if (!self || m_disposed) {
                co_return;
            }
            // Only accepted lanes are listed, so that finishing and disposal leave the others
            // alone.
            if (accepted) {
                m_registeredLanes.append(assignment.lane);
            }
        }
    }
    // Started last, so that ticks begin once the loop over the seats is through. A disposal during
    // one of the waits above returns before this point.
    m_timer->start();
}

QCoro::Task<int> AcademyPersistenceService::snapshotSimState(std::optional<QString> status)
{
    if (!m_started || m_disposed) {
        co_return 0;
    }
    // Built once before the first wait, so that the rows get the same text even if the clock moves
    // on meanwhile. With three sessions of which one has no row, the result is 2.
    const QString text = jsonText(buildSimStateJson(status));
    const QList<QPair<QString, QString>> sessions = m_playerSessions;
    QPointer<AcademyPersistenceService> self(this);
    int written = 0;
    for (const auto& pair : sessions) {
        const bool ok = co_await refreshSimRow(pair.second, text);
        if (!self || m_disposed) {
            co_return written;
        }
        if (ok) {
            ++written;
        }
    }
    co_return written;
}

QCoro::Task<> AcademyPersistenceService::finishPersistence(QString status)
{
    m_timer->stop();
    if (m_started && !m_disposed) {
        // Completed before the snapshot is awaited, so that a service closed during that wait has
        // already handed its lanes over.
        completeLaneSessions();
        co_await snapshotSimState(status);
    }
}

void AcademyPersistenceService::completeLaneSessions()
{
    if (!m_sessions) {
        return;
    }
    // Handed over: the completion empties these lanes, and a later disposal must not clear a lane
    // another session has taken since.
    const QList<int> lanes = std::exchange(m_registeredLanes, {});
    for (int lane : lanes) {
        // Without a totals function, or for a lane it does not know, the session is finished with
        // 0 and 0.0.
        const std::optional<std::pair<int, double>> totals
            = m_laneTotals ? m_laneTotals(lane) : std::optional<std::pair<int, double>>();
        // Not waited for: it reads the lane's session before it first waits, so a screen closed
        // right after the end still completes every row.
        m_sessions->finishLaneSession(lane, totals ? totals->first : 0, totals ? totals->second : 0.0);
    }
}

void AcademyPersistenceService::dispose()
{
    if (m_disposed) {
        return;
    }
    // Set before the clean-up, so that a second call, such as the destructor's after an explicit
    // one, returns early. Waiting coroutines also test it when they resume.
    m_disposed = true;
    m_timer->stop();
    if (m_sessions) {
        // After finishPersistence has handed the lanes over, this list is empty and no lane is
        // cleared.
        for (int lane : m_registeredLanes) {
            m_sessions->clearLane(lane);
        }
    }
}

QString AcademyPersistenceService::sessionIdForLane(int lane) const
{
    return sessionIdOfLane(m_lineup.lanes, m_playerSessions, lane);
}

QCoro::Task<int> AcademyPersistenceService::clearStoredShots(QList<int> lanes)
{
    QStringList sessions;
    for (int lane : lanes) {
        const QString id = sessionIdForLane(lane);
        if (!id.isEmpty()) {
            sessions.append(id);
        }
    }
    // From here on only locals are used, so the clearing can finish even if the service goes away
    // during the wait.
    QPointer<storage::DatabaseHelper> database = m_database;
    if (sessions.isEmpty() || !database) {
        co_return 0;
    }
    try {
        storage::Database* db = co_await database->database();
        if (!database) {
            co_return 0;
        }
        const int cleared = db->transaction([&](storage::Database& tx) {
            int rows = 0;
            for (const QString& id : sessions) {
                // Shots are reached through their series, whose rows stay and only have their
                // totals set to zero below.
                tx.execute(
                    QStringLiteral(
                        "DELETE FROM shots WHERE seriesId IN (SELECT id FROM series WHERE sessionId = ?)"),
                    { Json(id) });
                tx.execute(
                    QStringLiteral(
                        "UPDATE series SET totalScore = 0, decimalTotalScore = 0.0 WHERE sessionId = ?"),
                    { Json(id) });
                // Only session rows are counted: two lanes with six series each give 2.
                rows += tx.execute(
                    QStringLiteral("UPDATE sessions SET totalScore = 0, decimalTotalScore = 0.0, "
                                   "totalDecimalScore = 0.0, updatedAt = ? WHERE id = ?"),
                    { Json(localNowText()), Json(id) });
            }
            return rows;
        });
        co_return cleared;
    } catch (const std::exception& error) {
        debugLog(kPersistenceTag,
            QStringLiteral("clearing stored shots failed: %1").arg(QString::fromUtf8(error.what())));
        co_return 0;
    }
}

QCoro::Task<bool> AcademyPersistenceService::refreshSimRow(QString sessionId, QString stateText)
{
    // The members needed are copied before the wait, as the service may be gone when the database
    // is ready.
    QPointer<storage::DatabaseHelper> database = m_database;
    const QString group = m_groupId;
    if (!database) {
        co_return false;
    }
    try {
        storage::Database* db = co_await database->database();
        if (!database) {
            co_return false;
        }
        const int changed = db->execute(QStringLiteral("UPDATE sessions SET academy_state_json = ?, "
                                                       "academy_session_group_id = ?, updatedAt = ? WHERE id = ?"),
            { Json(stateText), Json(group), Json(localNowText()),
                Json(sessionId) });
        // An id that matches no row raises no error, so the count of changed rows decides between
        // success and failure.
        co_return changed > 0;
    } catch (const std::exception& error) {
        debugLog(kPersistenceTag, QStringLiteral("snapshot failed: %1").arg(QString::fromUtf8(error.what())));
        co_return false;
    }
}

} // namespace tarvex::simulation

#include "moc_academy_persistence_service.cpp"
