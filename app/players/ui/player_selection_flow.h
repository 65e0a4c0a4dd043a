#pragma once

#include "players/player.h"

#include <QPointer>

#include <QCoroTask>

namespace tarvex::players
{

class PlayerManagementScreen;

// A card tap outside selection mode: the PIN where the rule asks for it, the last activity, the
// missing essentials, the profile completion of an older profile and the event; then the solo
// trainer home for the player takes the place of the list.
QCoro::Task<> selectPlayerForTraining(QPointer<PlayerManagementScreen> screen, Player player);

} // namespace tarvex::players
