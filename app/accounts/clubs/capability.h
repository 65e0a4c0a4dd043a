#pragma once

#include "accounts/clubs/acting_context.h"

#include <QList>

namespace tarvex::clubs
{

// What a user may do in an acting context.
enum class Capability {
    shoot,
    directConnectTarget,
    viewOwnHistory,
    joinSoloMatch,
    reviewAthletes,
    addCoachNotes,
    manageClub,
    configureHardware,
    billing,
    deleteAthlete,
    enterClubTeamMatch,
};

QList<Capability> capabilitiesFor(const ActingContext& context);

} // namespace tarvex::clubs
