#pragma once

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::analysis
{

// Registers the coaching services after the shell's (they need the database and the players) and
// installs the post-session update of the performance records in the shell's process slot.
void registerAnalysisServices(shell::ServiceLocator& locator);

} // namespace tarvex::analysis
