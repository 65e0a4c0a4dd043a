#pragma once

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::field
{

// The field modes' pages into the application: the mode session history behind the lobbies' "Track
// Record" (Vidovu Rizod's included), over the locator's database when it opens, and the result pages
// a stored session reopens.
void installFieldScreens(shell::ServiceLocator& locator);
void uninstallFieldScreens();

} // namespace tarvex::field
