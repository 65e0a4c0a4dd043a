/*
 * Starts a completion hook and lets it run on its own, with failures caught in two places: before
 * a task exists and while it runs.
 */
#include "training/session_completed_hook.h"

#include "platform/debug_log.h"

namespace tarvex::training
{

namespace
{

// Task and prefix are taken by value so that the coroutine holds them after the caller has
// returned.
QCoro::Task<> awaitLogged(QCoro::Task<> task, QString failurePrefix)
{
    try {
        co_await std::move(task);
    } catch (const std::exception& e) {
        debugPrint(failurePrefix + QString::fromUtf8(e.what()));
    } catch (...) {
        debugPrint(failurePrefix + QStringLiteral("unknown error"));
    }
}

} // namespace

void startSessionCompletedHook(const SessionCompletedHookSource& source, const QString& sessionId,
    const QString& playerId, const QString& failurePrefix)
{
    try {
        // Both an empty source and an empty hook lead to the quiet return below.
        const SessionCompletedHook hook = source ? source() : SessionCompletedHook {};
        if (!hook) {
            return;
        }
        // The task runs on by itself once its handle is dropped.
        awaitLogged(hook(sessionId, playerId), failurePrefix);
    } catch (const std::exception& e) {
        debugPrint(failurePrefix + QString::fromUtf8(e.what()));
    }
}

} // namespace tarvex::training
