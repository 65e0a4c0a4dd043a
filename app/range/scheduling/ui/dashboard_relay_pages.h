#pragma once

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::range::contest
{

// Puts the next-relay view and the shooter picker into the competition dashboard's page slots.
void registerDashboardRelayPages(shell::ServiceLocator& locator);

} // namespace tarvex::range::contest
