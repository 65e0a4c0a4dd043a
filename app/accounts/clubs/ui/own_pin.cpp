#include "accounts/clubs/ui/own_pin.h"

#include "accounts/clubs/player_pin_check.h"
#include "accounts/clubs/ui/pin_pad_dialog.h"
#include "players/player_pin.h"
#include "shell/attempt_guard.h"

namespace tarvex::clubs
{

QCoro::Task<bool> showOwnPinPad(QWidget* context, QString profileId, QString storedPin, QString title)
{
    PinPadVerify verify = [profileId, storedPin](QString typed) -> QCoro::Task<PinVerifyResult> {
        co_return PlayerPinCheck(shell::attemptGuard()).check(profileId, storedPin, typed);
    };
    PinPadLockRemaining remaining = [profileId] { return PlayerPinCheck(shell::attemptGuard()).lockRemainingMs(profileId); };
    co_return co_await showPinPad(context, std::move(verify), std::move(title), std::move(remaining));
}

QCoro::Task<bool> confirmWithOwnPin(QWidget* context, QString profileId, QString storedPin)
{
    if (!players::playerHasPin(storedPin)) {
        co_return true;
    }
    co_return co_await showOwnPinPad(context, std::move(profileId), std::move(storedPin), QStringLiteral("Confirm with YOUR pin"));
}

} // namespace tarvex::clubs
