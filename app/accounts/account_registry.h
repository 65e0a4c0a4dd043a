#pragma once

namespace tarvex::shell
{
class ServiceLocator;
}

namespace tarvex::accounts
{

// The account services in the registry: the link service always; the sign-in service, the cloud
// stores, the sync and its coordinator only when the cloud backend started and names every account
// peer. Fills the shell's account sync slots (session completion, start-up) when they exist.
void registerAccountServices(shell::ServiceLocator& locator);

} // namespace tarvex::accounts
