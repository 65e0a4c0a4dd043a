/*
 * Puts the stored shots of a resumed run back on its real lanes. For a seat with a shooter it
 * looks up the player's session id in the resume context, reads that session from the repository
 * and hands its shots to the lane manager. A seat without an id or a readable session is logged
 * and passed over.
 */
#include "modes/range_simulation/academy_resume_loader.h"

#include "platform/debug_log.h"
#include "range/controller/lane_manager.h"
#include "training/session_repository.h"

namespace tarvex::simulation
{

namespace
{

constexpr const char* kResumeTag = "AcademyResumeLoader";

} // namespace

AcademyResumeLoader::AcademyResumeLoader(SimulationLineup lineup, SimResumeContext resume,
    range::LaneManager& lanes, training::SessionRepository& sessions)
    : m_lineup(std::move(lineup))
    , m_resume(std::move(resume))
    , m_lanes(&lanes)
    , m_sessions(&sessions)
{
}

QCoro::Task<int> AcademyResumeLoader::hydrateLanes()
{
    if (m_resume.playerSessions.isEmpty()) {
        debugLog(kResumeTag, QStringLiteral("resume context has no player sessions; nothing to hydrate"));
        co_return 0;
    }
    // Copies: the loader may be gone when a read returns.
    const SimulationLineup lineup = m_lineup;
    const SimResumeContext resume = m_resume;
    QPointer<range::LaneManager> lanes = m_lanes;
    QPointer<training::SessionRepository> sessions = m_sessions;
    int seats = 0;
    int restored = 0;
    for (const RealLaneAssignment& assignment : lineup.lanes) {
        if (!assignment.player) {
            continue;
        }
        ++seats;
        QString sessionId;
        // The whole list is walked, so if a player is listed twice the later entry wins.
        for (const auto& [player, session] : resume.playerSessions) {
            if (player == assignment.player->id) {
                sessionId = session;
            }
        }
        if (sessionId.isEmpty()) {
            debugLog(kResumeTag,
                QStringLiteral("no sessionId for player %1; skipping lane %2")
                    .arg(assignment.player->id)
                    .arg(assignment.lane));
            continue;
        }
        // Checked again for each seat, since the repository may go away during a read; lanes
        // restored so far still count.
        if (!sessions) {
            co_return restored;
        }
        const std::optional<training::Session> session = co_await sessions->getSession(sessionId);
        if (!lanes) {
            co_return restored;
        }
        if (!session) {
            debugLog(kResumeTag,
                QStringLiteral("could not recover session %1; skipping lane %2")
                    .arg(sessionId)
                    .arg(assignment.lane));
            continue;
        }
        QList<training::Shot> match;
        QList<training::Shot> sighting;
        // Series boundaries are dropped: two series of 10 match shots reach the lane as one list
        // of 20, in series order.
        for (const training::Series& series : session->series) {
            match.append(series.shots);
            sighting.append(series.sightingShots);
        }
        lanes->restoreLaneState(assignment.lane, match, sighting);
        // A session without shots counts too. With four seated shooters, one lacking a session id,
        // the log reads 3/4 and the result is 3.
        ++restored;
    }
    debugLog(kResumeTag, QStringLiteral("Hydrated %1/%2 lanes").arg(restored).arg(seats));
    co_return restored;
}

} // namespace tarvex::simulation
