#pragma once

#include "players/player.h"

#include <QPointer>

#include <QCoroTask>

// The player list's actions on one player: store a new one, open one for editing, delete one.
// Each stops quietly when the screen is gone after a wait.
namespace tarvex::players
{

class PlayerManagementScreen;

// Checks and stores the draft of the add-player dialog; closes the dialog on success.
QCoro::Task<> saveNewPlayer(QPointer<PlayerManagementScreen> screen);
// The PIN always (within the flow limit), then the player's profile page.
QCoro::Task<> editPlayerProfile(QPointer<PlayerManagementScreen> screen, Player player);
// The PIN always (no outer limit), the confirmation, then the player and everything of it.
QCoro::Task<> deletePlayerFlow(QPointer<PlayerManagementScreen> screen, Player player);

} // namespace tarvex::players
