#pragma once

namespace tarvex::shell
{
class ServiceLocator;
}

namespace tarvex::range::contest
{

// Puts the relay run wizard into the shell's competition run and the competition screens' relay run
// slots, and the relay results into the range dashboard's page slot.
void registerRelayRunScreens(shell::ServiceLocator& locator);

} // namespace tarvex::range::contest
