#pragma once

namespace tarvex::shell
{
class ServiceLocator;
struct ProcessHooks;
} // namespace tarvex::shell

namespace tarvex::analysis
{

// Registers the coaching services after the shell's (they need the database and the players) and
// puts the post-session update of the performance records into the hooks. The update reaches into
// the registry, so the hooks must not outlive it.
void registerAnalysisServices(shell::ServiceLocator& locator, shell::ProcessHooks& hooks);

} // namespace tarvex::analysis
