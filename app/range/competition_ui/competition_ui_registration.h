#pragma once

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::range::contest
{

// Puts the competitions list in as the role chooser's competitions screen.
void registerCompetitionScreens(shell::ServiceLocator& locator);

} // namespace tarvex::range::contest
