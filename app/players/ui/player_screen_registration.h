#pragma once

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::players
{

struct PlayerPages;

// Puts the player screens into the pages the shell's screens open them from: the solo home's "View
// Profile" opens PlayerStatsScreen, over the same pages.
void registerPlayerScreens(shell::ServiceLocator& locator, PlayerPages& pages);

} // namespace tarvex::players
