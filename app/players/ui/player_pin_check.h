#pragma once

#include "players/player.h"

#include <QPointer>

#include <QCoroTask>

namespace tarvex::players
{

class PlayerManagementScreen;

// Asks for the player's PIN and compares it with the stored one. False when cancelled, empty,
// wrong, timed out or failed, each with its log line and, where the user must know, its bar.
// Never raises.
QCoro::Task<bool> checkPlayerPin(QPointer<PlayerManagementScreen> screen, Player player);

} // namespace tarvex::players
