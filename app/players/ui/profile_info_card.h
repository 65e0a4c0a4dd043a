#pragma once

#include "players/player.h"
#include "players/ui/profile_services.h"

#include <QCoroTask>
#include <QWidget>

namespace tarvex::players
{

// "Personal Info": date of birth, age, gender, hand, contact, club and location of the player, and
// "Edit Profile Info", whose dialog stores the changed fields and hands back the stored player.
class ProfileInfoCard : public QWidget
{
    Q_OBJECT

public:
    ProfileInfoCard(const Player& player, ProfileServices services, QWidget* parent = nullptr);

    // The value shown beside a label ("Mobile", "Location", ...).
    QString valueOf(const QString& label) const;

    QCoro::Task<> editProfileInfo();

Q_SIGNALS:
    void playerSaved(players::Player player);

private:
    Player m_player;
    ProfileServices m_services;
};

} // namespace tarvex::players
