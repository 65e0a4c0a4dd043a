#pragma once

#include "players/player.h"

#include <QPointer>
#include <QString>

#include <QCoroTask>

namespace tarvex::shell
{
class SystemActions;
}

// Player files in and out of the player list: one player from its card, the ticked players, the
// import from the app bar, and the share of a written file.
namespace tarvex::players
{

class PlayerManagementScreen;

// The PIN first while the rule is on; "Export Successful" with the path.
QCoro::Task<> exportOnePlayer(QPointer<PlayerManagementScreen> screen, Player player);
// The ticked players in list order; while the rule is on each one with a PIN is asked for it.
QCoro::Task<> exportSelectedPlayers(QPointer<PlayerManagementScreen> screen);
// The picked files; "Import Results" and a reload.
QCoro::Task<> runPlayerImport(QPointer<PlayerManagementScreen> screen);
// Hands an existing file to the share sheet; only logs.
void sharePlayerFile(shell::SystemActions& actions, const QString& path);

} // namespace tarvex::players
