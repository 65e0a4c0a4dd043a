/*
 * Turns the stored clubs into the id, owner uid and name triples that the add-player form needs,
 * in the order the repository query returned them.
 */
#include "accounts/clubs/club_player_source.h"

#include "accounts/clubs/club_repository.h"

namespace tarvex::clubs
{

ClubPlayerSource::ClubPlayerSource(ClubRepository& repository)
    : m_repository(repository)
{
}

QCoro::Task<QList<players::PlayerClub>> ClubPlayerSource::clubsByCreation()
{
    QList<players::PlayerClub> clubs;
    for (const Club& club : co_await m_repository.clubsByCreation()) {
        clubs.append(players::PlayerClub { club.id, club.ownerUid, club.name });
    }
    co_return clubs;
}

} // namespace tarvex::clubs
