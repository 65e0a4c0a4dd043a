/*
 * Finds the session a player could resume, and closes one that the player leaves behind.
 */
#include "solo/views/solo_resume_lookup.h"

#include "platform/app_logger.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "training/session_repository.h"
#include "training/session_store.h"

namespace tarvex::solo
{

QCoro::Task<std::optional<training::Session>> latestInProgressSession(
    training::SessionRepository& sessions, QString playerId, training::MatchMode mode)
{
    // Kept in a named variable because latest points into this list.
    const QList<training::Session> all = co_await sessions.getSessionsForPlayer(playerId);
    const training::Session* latest = nullptr;
    for (const training::Session& session : all) {
        if (session.status != training::kSessionInProgress || session.matchType != mode) {
            continue;
        }
        // The strict comparison keeps the first of two sessions with the same time.
        if (latest == nullptr || session.lastUpdated > latest->lastUpdated) {
            latest = &session;
        }
    }
    if (latest == nullptr) {
        co_return std::nullopt;
    }
    // The list only serves to pick the id; the session itself is loaded anew and may be none.
    co_return co_await sessions.getSession(latest->id);
}

QCoro::Task<> abandonSession(training::SessionStore& store, training::Session session)
{
    int shots = 0;
    // Sighting shots count too: a session with five of them and no match shot is completed, not
    // deleted.
    for (const training::Series& series : session.series) {
        shots += static_cast<int>(series.shots.size() + series.sightingShots.size());
    }
    // A failed delete or save is logged and goes no further, so the caller can carry on with the
    // new session.
    try {
        if (shots == 0) {
            co_await store.deleteSession(session.id);
            debugLog("SoloResume", QStringLiteral("abandoned empty session ") + session.id);
            co_return;
        }
        debugLog("SoloResume",
            QStringLiteral("abandon with %1 shots — completing %2 rather than losing them").arg(shots).arg(session.id));
        session.status = training::kSessionComplete;
        session.lastUpdated = QDateTime::currentDateTime();
        co_await store.saveSessionCritical(session);
    } catch (const std::exception& e) {
        AppLogger::log(QStringLiteral("Could not close the unfinished session %1: %2").arg(session.id, errorText(e)),
            QStringLiteral("SoloResume"), LogLevel::error);
    }
}

} // namespace tarvex::solo
