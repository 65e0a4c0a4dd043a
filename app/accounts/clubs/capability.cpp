/*
 * Builds the list of capabilities by adding to a base set that every context has, so a role can
 * widen it and none takes anything away.
 */
#include "accounts/clubs/capability.h"

namespace tarvex::clubs
{

QList<Capability> capabilitiesFor(const ActingContext& context)
{
    QList<Capability> capabilities { Capability::shoot, Capability::directConnectTarget,
        Capability::viewOwnHistory, Capability::joinSoloMatch };
    if (context.individual) {
        return capabilities;
    }
    // The owner counts as a coach too: an owner alone gets all eleven capabilities, a coach alone
    // six.
    const bool owner = context.roles.contains(MembershipRole::owner);
    if (owner || context.roles.contains(MembershipRole::coach)) {
        capabilities << Capability::reviewAthletes << Capability::addCoachNotes;
    }
    if (owner) {
        capabilities << Capability::manageClub << Capability::configureHardware << Capability::billing
                     << Capability::deleteAthlete << Capability::enterClubTeamMatch;
    }
    return capabilities;
}

} // namespace tarvex::clubs
