#pragma once

#include "players/add_player_save.h"

namespace tarvex::clubs
{

class ClubRepository;

// The add-player form's view of the device's clubs, oldest first.
class ClubPlayerSource : public players::PlayerClubSource
{
public:
    explicit ClubPlayerSource(ClubRepository& repository);

    QCoro::Task<QList<players::PlayerClub>> clubsByCreation() override;

private:
    ClubRepository& m_repository;
};

} // namespace tarvex::clubs
