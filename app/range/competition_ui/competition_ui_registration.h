#pragma once

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::competition
{

// Puts the competitions list in as the role chooser's competitions screen.
void registerCompetitionScreens(shell::ServiceLocator& locator);

} // namespace tarvex::competition
