#pragma once

#include "accounts/clubs/club_clock.h"

#include <QString>

#include <QCoroTask>

namespace tarvex::clubs
{

class ClubRepository;

// The profile's active memberships of the club become left and its active club grants to the club
// revoked, both at the clock's now; coach links are not touched.
QCoro::Task<> leaveMembershipsAndGrants(ClubRepository& repository, const ClubClock& clock, QString clubId,
    QString profileId);

} // namespace tarvex::clubs
