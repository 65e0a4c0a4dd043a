#pragma once

#include "accounts/clubs/club_enums.h"

#include <QString>

#include <QCoroTask>

namespace tarvex::shell
{
class AttemptGuard;
}

namespace tarvex::clubs
{

class ClubRepository;

// Sets and checks a club's admin PIN. Wrong tries are counted by the shared attempt guard per club,
// so closing a pad and opening another one resets nothing: the third wrong try in a row locks for
// 30 s, each further wrong one after a lock twice as long (up to 5 min); a right PIN starts again.
class ClubPinVerifier
{
public:
    static constexpr int kFreeTries = 3;

    ClubPinVerifier(ClubRepository& repository, shell::AttemptGuard& guard);

    // Throws ClubArgumentError on "pin" ("must be exactly 4 digits") and changes nothing when the
    // PIN is not four ASCII digits; otherwise stores a fresh salt and the hash.
    QCoro::Task<> setAdminPin(QString clubId, QString pin);
    // A club without a stored PIN is never confirmed. Database errors pass on and count nothing.
    QCoro::Task<PinVerifyResult> verifyClubPin(QString clubId, QString pin);
    // Milliseconds until the club's PIN is taken again; 0 when it may be typed now.
    qint64 lockRemainingMs(const QString& clubId) const;

    static QString guardKey(const QString& clubId);

private:
    ClubRepository& m_repository;
    shell::AttemptGuard& m_guard;
};

} // namespace tarvex::clubs
