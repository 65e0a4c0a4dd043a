#pragma once

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::historical
{

// Makes the built-in historical packs readable, registers the two data instances for the run in the
// locator, and has the lane display's Academy screen start the lane instance's load when it opens.
// Runs after the Academy's screens are registered.
void registerHistoricalScreens(shell::ServiceLocator& locator);

} // namespace tarvex::historical
