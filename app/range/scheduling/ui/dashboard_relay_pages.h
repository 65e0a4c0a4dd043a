#pragma once

namespace tarvex::shell
{
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::range
{
struct CompetitionDashboardPages;
} // namespace tarvex::range

namespace tarvex::range::contest
{

// Puts the next-relay view and the shooter picker into the competition dashboard's pages.
void registerDashboardRelayPages(shell::ServiceLocator& locator, range::CompetitionDashboardPages& pages);

} // namespace tarvex::range::contest
