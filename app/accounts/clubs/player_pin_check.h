#pragma once

#include "accounts/clubs/club_enums.h"

#include <QString>

namespace tarvex::shell
{
class AttemptGuard;
}

namespace tarvex::clubs
{

// A player's own PIN typed on a club pad. Wrong tries are counted per profile by the shared attempt
// guard, so closing a pad and opening another resets nothing: the third wrong try in a row and every
// try during the wait that follows are locked out; a right PIN starts the count again. A player
// without a PIN is never confirmed here.
class PlayerPinCheck
{
public:
    static constexpr int kFreeTries = 3;

    explicit PlayerPinCheck(shell::AttemptGuard& guard);

    PinVerifyResult check(const QString& profileId, const QString& storedPin, const QString& typed);
    qint64 lockRemainingMs(const QString& profileId) const;

    static QString guardKey(const QString& profileId);

private:
    shell::AttemptGuard& m_guard;
};

} // namespace tarvex::clubs
