/*
 * Asks the choice for a local profile, then a database player; what remains is the guest.
 */
#include "players/athlete_choice.h"

#include "players/built_in_players.h"

namespace tarvex::players
{

QString AthleteChoice::id() const
{
    if (const TabletPlayer* profile = localProfile()) {
        return profile->id;
    }
    if (const Player* chosen = databasePlayer()) {
        return chosen->id;
    }
    return QString(kGuestPlayerId);
}

} // namespace tarvex::players
