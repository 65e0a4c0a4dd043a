/*
 * Stores a club's admin PIN and checks entries against it, with failed tries counted per club by
 * the attempt guard. verifyClubPin asks the guard first, then compares, then reports the outcome
 * back to the guard; a correct entry can also replace an ageing hash.
 */
#include "accounts/clubs/club_pin_verifier.h"

#include "accounts/clubs/club_argument_error.h"
#include "accounts/clubs/club_pin.h"
#include "accounts/clubs/club_repository.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "shell/attempt_guard.h"

namespace tarvex::clubs
{

ClubPinVerifier::ClubPinVerifier(ClubRepository& repository, shell::AttemptGuard& guard)
    : m_repository(repository)
    , m_guard(guard)
{
}

// setAdminPin does not use this key, so setting a new PIN leaves a running wait in place.
QString ClubPinVerifier::guardKey(const QString& clubId)
{
    return QStringLiteral("clubAdminPin:") + clubId;
}

QCoro::Task<> ClubPinVerifier::setAdminPin(QString clubId, QString pin)
{
    if (!isValidClubPin(pin)) {
        throw ClubArgumentError(QStringLiteral("pin"), QStringLiteral("must be exactly 4 digits"));
    }
    const QString salt = newPinSalt();
    co_await m_repository.storeAdminPin(clubId, hashPin(pin, salt), salt);
}

QCoro::Task<PinVerifyResult> ClubPinVerifier::verifyClubPin(QString clubId, QString pin)
{
    const QString key = guardKey(clubId);
    // Comes before the stored PIN is read: during a wait even the right PIN is answered with
    // lockedOut, and the entry is not recorded as another failure.
    if (m_guard.remainingWaitMs(key) > 0) {
        co_return PinVerifyResult::lockedOut;
    }
    const auto stored = co_await m_repository.adminPinOf(clubId);
    // The pair holds the hash first and the salt second. A club with no stored PIN falls through,
    // so the entry counts as a failure and answers wrong.
    if (stored && pinMatches(pin, stored->second, stored->first)) {
        m_guard.recordSuccess(key);
        if (pinHashNeedsRenewal(stored->first)) {
            try {
                // The digest depends on the salt, so both are replaced in one call.
                const QString salt = newPinSalt();
                co_await m_repository.storeAdminPin(clubId, hashPin(pin, salt), salt);
            } catch (const std::exception& e) {
                // The entry stands; the row is renewed at the next one.
                debugLog("ClubPin", QStringLiteral("Could not renew the admin PIN hash: ") + errorText(e));
            }
        }
        co_return PinVerifyResult::ok;
    }
    m_guard.recordFailure(key, kFreeTries);
    co_return PinVerifyResult::wrong;
}

qint64 ClubPinVerifier::lockRemainingMs(const QString& clubId) const
{
    return m_guard.remainingWaitMs(guardKey(clubId));
}

} // namespace tarvex::clubs
