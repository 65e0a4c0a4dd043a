/*
 * Keeps one process-wide card builder, which stays empty until it is assigned.
 */
#include "players/ui/athlete_club_card_slot.h"

namespace tarvex::players
{

AthleteClubCardBuilder& athleteClubCardBuilder()
{
    static AthleteClubCardBuilder builder;
    return builder;
}

} // namespace tarvex::players
