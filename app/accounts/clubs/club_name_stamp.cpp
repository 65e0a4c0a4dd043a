/*
 * Loads, renames and saves the listed players one after another, so an error partway leaves the
 * earlier ones stamped.
 */
#include "accounts/clubs/club_name_stamp.h"

#include "players/player_repository.h"

namespace tarvex::clubs
{

QCoro::Task<int> stampClubName(players::PlayerRepository& players, QString clubName, QStringList profileIds)
{
    int stamped = 0;
    for (const QString& id : profileIds) {
        std::optional<players::Player> player = co_await players.getPlayerWithEvents(id);
        if (!player || player->club == clubName) {
            continue;
        }
        player->club = clubName;
        // A save that answers false is left out of the count without an error.
        if (co_await players.updatePlayer(*player)) {
            ++stamped;
        }
    }
    co_return stamped;
}

} // namespace tarvex::clubs
