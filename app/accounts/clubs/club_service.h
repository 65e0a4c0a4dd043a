#pragma once

#include "accounts/clubs/acting_context.h"
#include "accounts/clubs/club.h"
#include "accounts/clubs/club_clock.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace tarvex::players
{
class PlayerRepository;
}

namespace tarvex::clubs
{

class ClubRepository;

// A club's life on this device: creation with its owner membership, renaming, the name stamp on
// the members, leaving, and the contexts a user can act in.
class ClubService
{
public:
    ClubService(ClubRepository& repository, players::PlayerRepository& players, ClubClock clock = {});

    QCoro::Task<Club> createClub(QString name, QString ownerProfileId, QString ownerUid);
    QCoro::Task<> saveClub(Club club);
    QCoro::Task<Club> renameClub(QString actorUid, Club club, QString newName);
    QCoro::Task<int> restampClubName(Club club);
    QCoro::Task<> leaveClub(QString clubId, QString profileId);
    // Personal first, then owned clubs in the repository's order, then clubs reached only through
    // the profile's active memberships.
    QCoro::Task<QList<ActingContext>> actingContextsFor(std::optional<QString> profileId, QString uid);

private:
    ClubRepository& m_repository;
    players::PlayerRepository& m_players;
    ClubClock m_clock;
};

} // namespace tarvex::clubs
