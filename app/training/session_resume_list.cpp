/*
 * Reads the stored sessions of one player and mode for the resume list, and falls back to orphan
 * recovery when the scan comes back empty. The reader is watched through a QPointer that is tested
 * after each co_await, so a reader destroyed meanwhile ends the run early with the result as it
 * stands. A std::exception becomes the result's error text instead of leaving the coroutine.
 */
#include "training/session_resume_list.h"

#include "platform/app_logger.h"
#include "platform/error_text.h"
#include "storage/database_helper.h"
#include "training/session_reader.h"
#include "training/session_store.h"

#include <QPointer>

#include <algorithm>

namespace tarvex::training
{

MatchMode matchModeOfStoredText(const QString& storedMatchType)
{
    return tryFromStoredName<MatchMode>(storedMatchType).value_or(MatchMode::practice);
}

QCoro::Task<ResumeListResult> loadSessionsForResume(SessionReader& reader, QString playerId, MatchMode mode)
{
    QPointer<SessionReader> self(&reader);
    ResumeListResult result;
    const QString matchType = toStoredName(mode);
    try {
        AppLogger::logSessionData(QString(), QStringLiteral("Loading all sessions for resume"),
            Json { { "playerId", playerId }, { "matchType", matchType } });
        result.sessions = co_await reader.scanSessionsForRecovery(playerId, mode);
        if (!self) {
            co_return result;
        }
        AppLogger::logSessionData(QString(),
            QStringLiteral("Loaded %1 sessions for resume").arg(result.sessions.size()),
            Json { { "count", result.sessions.size() }, { "matchType", matchType } });
        if (result.sessions.isEmpty()) {
            AppLogger::logSessionData(
                QString(), QStringLiteral("No sessions found for resume, triggering recovery"));
            const QList<Json> repaired = co_await reader.store().helper().recoverOrphanSessions();
            if (!self) {
                co_return result;
            }
            QList<Session> relevant;
            for (const Json& row : repaired) {
                // A missing or non-text field reads as an empty string here, where a direct get
                // would throw and end the whole recovery.
                const QString rowPlayer
                    = row.value("playerId", Json()).is_string() ? row["playerId"].get<QString>() : QString();
                const QString rowMode = row.value("matchType", Json()).is_string()
                    ? row["matchType"].get<QString>()
                    : QString();
                if (rowPlayer != playerId || matchModeOfStoredText(rowMode) != mode) {
                    continue;
                }
                const QString id = row.value("id", Json()).is_string() ? row["id"].get<QString>() : QString();
                std::optional<Session> session = co_await reader.getSessionById(id);
                // The sessions found so far sit in relevant until the loop ends, so leaving here
                // returns an empty list.
                if (!self) {
                    co_return result;
                }
                // A repaired row whose id yields no session is left out without an error.
                if (session) {
                    relevant.append(*session);
                }
            }
            result.sessions = relevant;
            AppLogger::logSessionData(
                QString(), QStringLiteral("Recovery found %1 relevant sessions").arg(relevant.size()));
        }
        // The stable sort keeps sessions with equal start times in the order in which they were
        // read.
        std::stable_sort(result.sessions.begin(), result.sessions.end(),
            [](const Session& a, const Session& b) { return a.startTime > b.startTime; });
    } catch (const std::exception& e) {
        result.error = errorText(e);
    }
    co_return result;
}

} // namespace tarvex::training
