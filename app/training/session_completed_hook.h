#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>

namespace tarvex::training
{

// Runs the coaching update after a completed session; an empty function means there is none. The
// shell's process-wide slot has this type.
using SessionCompletedHook
    = std::function<QCoro::Task<void>(const QString& sessionId, const QString& playerId)>;
// Reads the hook slot at the moment of use, so a hook installed later is still found.
using SessionCompletedHookSource = std::function<SessionCompletedHook()>;

// Asks account sync to push a completed session, without waiting; empty while account sync is not
// registered.
using AccountSyncRequest = std::function<void(const QString& sessionId, const QString& playerId)>;

// Starts the hook (when there is one) without waiting for it. A failure, early or late, is printed
// as failurePrefix followed by the error and goes no further.
void startSessionCompletedHook(const SessionCompletedHookSource& source, const QString& sessionId,
    const QString& playerId, const QString& failurePrefix);

} // namespace tarvex::training
