#pragma once

namespace tarvex::players
{

// Puts the player screens in where the shell's screens open them: the solo home's "View Profile"
// opens PlayerStatsScreen.
void registerPlayerScreens();

} // namespace tarvex::players
