/*
 * Decides whether a typed player PIN confirms a profile, with the shared guard keeping the count
 * of wrong tries.
 */
#include "accounts/clubs/player_pin_check.h"

#include "players/player_pin.h"
#include "shell/attempt_guard.h"

namespace tarvex::clubs
{

PlayerPinCheck::PlayerPinCheck(shell::AttemptGuard& guard)
    : m_guard(guard)
{
}

QString PlayerPinCheck::guardKey(const QString& profileId)
{
    // The prefix keeps these counts apart from other entries of the same guard.
    return QStringLiteral("playerPin:") + profileId;
}

PinVerifyResult PlayerPinCheck::check(const QString& profileId, const QString& storedPin, const QString& typed)
{
    const QString key = guardKey(profileId);
    // Asked before the PIN is compared, so a right PIN is refused during a wait and the try is not
    // recorded.
    if (m_guard.remainingWaitMs(key) > 0) {
        return PinVerifyResult::lockedOut;
    }
    if (players::playerHasPin(storedPin) && players::playerPinMatches(storedPin, typed)) {
        m_guard.recordSuccess(key);
        return PinVerifyResult::ok;
    }
    m_guard.recordFailure(key, kFreeTries);
    // The wait is read again because the failure just recorded may have started it.
    return m_guard.remainingWaitMs(key) > 0 ? PinVerifyResult::lockedOut : PinVerifyResult::wrong;
}

qint64 PlayerPinCheck::lockRemainingMs(const QString& profileId) const
{
    return m_guard.remainingWaitMs(guardKey(profileId));
}

} // namespace tarvex::clubs
