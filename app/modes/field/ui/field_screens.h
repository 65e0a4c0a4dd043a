#pragma once

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::historical
{
class ModeHistoryHooks;
} // namespace tarvex::historical

namespace tarvex::field
{

// The field modes' pages into the application: the mode session history behind the lobbies' "Track
// Record" (Vidovu Rizod's included), over the locator's database when it opens, and the result pages
// a stored session reopens, into the history hooks, which stay with their owner.
void installFieldScreens(shell::ServiceLocator& locator, historical::ModeHistoryHooks& history);

} // namespace tarvex::field
