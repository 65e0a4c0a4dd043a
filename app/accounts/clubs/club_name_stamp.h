#pragma once

#include <QString>
#include <QStringList>

#include <QCoroTask>

namespace tarvex::players
{
class PlayerRepository;
}

namespace tarvex::clubs
{

// Writes the club's name on each listed player that is on this device and does not carry it yet;
// answers how many were saved.
QCoro::Task<int> stampClubName(players::PlayerRepository& players, QString clubName, QStringList profileIds);

} // namespace tarvex::clubs
