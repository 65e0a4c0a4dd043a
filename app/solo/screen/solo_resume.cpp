/*
 * Finds the session a player can resume and closes one that is given up. The lookup picks the
 * newest matching session from a list and then reads it again by id. Giving up deletes a session
 * without shots and completes one that has some, so shots already fired are kept.
 */
#include "solo/screen/solo_resume.h"

#include "platform/app_logger.h"
#include "platform/error_text.h"
#include "training/session_reader.h"
#include "training/session_shot_counts.h"
#include "training/session_store.h"

#include <exception>

namespace tarvex::solo
{

namespace
{

const QString kSoloResumeTag = QStringLiteral("SoloResume");

} // namespace

SoloResume::SoloResume(training::SessionStore& store)
    : m_store(store)
{
}

QCoro::Task<std::optional<training::Session>> SoloResume::latestInProgressSession(
    QString playerId, training::MatchMode mode)
{
    try {
        training::SessionReader reader(m_store);
        const QList<training::Session> sessions = co_await reader.getSessionsByMatchType(playerId, mode);
        // Points into the list, which therefore has to stay alive and unchanged until the id has
        // been used.
        const training::Session* latest = nullptr;
        for (const training::Session& session : sessions) {
            if (session.status != training::kSessionInProgress || session.matchType != mode) {
                continue;
            }
            // With sessions updated at 10:00 and 10:05 the second wins; on equal times the earlier
            // one in the list stays.
            if (!latest || session.lastUpdated > latest->lastUpdated) {
                latest = &session;
            }
        }
        if (!latest) {
            co_return std::nullopt;
        }
        // The list leaves sighting shots out; the restore needs the session whole.
        co_return co_await reader.getSessionById(latest->id);
    } catch (const std::exception& e) {
        // A failed lookup is logged and then looks to the caller like no session to resume.
        AppLogger::log(QStringLiteral("Error looking up a session to resume: ") + errorText(e),
            kSoloResumeTag, LogLevel::error);
    }
    co_return std::nullopt;
}

// An unknown id is ignored. Exceptions from the store are not caught here and reach the caller.
QCoro::Task<> SoloResume::abandonSession(QString sessionId)
{
    training::SessionReader reader(m_store);
    std::optional<training::Session> session = co_await reader.getSessionById(sessionId);
    if (!session) {
        co_return;
    }
    const int count = training::storedShotCount(*session);
    if (count == 0) {
        co_await m_store.deleteSession(sessionId);
        AppLogger::log(QStringLiteral("abandoned empty session ") + sessionId, kSoloResumeTag);
        co_return;
    }
    AppLogger::log(QStringLiteral("abandon with %1 shots — completing ").arg(count) + sessionId
            + QStringLiteral(" rather than losing them"),
        kSoloResumeTag);
    session->status = QString(training::kSessionComplete);
    session->currentPhase = training::MatchPhase::complete;
    session->lastUpdated = QDateTime::currentDateTime();
    // The recompute gets only the player id, so the completed session has to be stored first to
    // count.
    co_await m_store.saveSessionCritical(*session);
    co_await m_store.recomputePlayerBestAndAverage(session->playerId);
}

} // namespace tarvex::solo
