#pragma once

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::players
{

// Puts the player screens in where the shell's screens open them: the solo home's "View Profile"
// opens PlayerStatsScreen.
void registerPlayerScreens(shell::ServiceLocator& locator);

} // namespace tarvex::players
