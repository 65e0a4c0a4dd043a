#pragma once

#include "accounts/clubs/club_clock.h"
#include "accounts/clubs/membership.h"
#include "accounts/clubs/profile_claim.h"

#include <QString>

#include <QCoroTask>

namespace tarvex::players
{
class PlayerRepository;
}

namespace tarvex::clubs
{

class ClubRepository;

struct ManagedProfile {
    ProfileClaim claim;
    Membership membership;
    QString profileId;
};

// Profiles a club makes for athletes without an account of their own; each has an open claim.
class ManagedProfileService
{
public:
    ManagedProfileService(ClubRepository& repository, players::PlayerRepository& players, ClubClock clock = {});

    // The new player gets a random four-digit PIN from the system's secure source, stored salted
    // and never shown.
    QCoro::Task<ManagedProfile> createManagedProfile(QString clubId, QString name);

private:
    ClubRepository& m_repository;
    players::PlayerRepository& m_players;
    ClubClock m_clock;
};

} // namespace tarvex::clubs
