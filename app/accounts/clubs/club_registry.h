#pragma once

namespace tarvex::shell
{
class ServiceLocator;
}

namespace tarvex::clubs
{

// The club services of this device, right after the player repository and the account link
// service: the repository first, then the services that use it.
void registerClubServices(shell::ServiceLocator& locator);

} // namespace tarvex::clubs
