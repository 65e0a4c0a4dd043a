#pragma once

namespace tarvex::shell
{
class ServiceLocator;
struct RoleScreens;
}

namespace tarvex::range
{
struct CompetitionDashboardPages;
} // namespace tarvex::range

namespace tarvex::range::contest
{

struct CompetitionScreens;

// Puts the relay run wizard into the shell's competition run and the competition screens' relay run
// slots, and the relay results into the range dashboard's page slot; the wizard and the results
// open the pages of screens, which outlives them.
void registerRelayRunScreens(shell::RoleScreens& roles, shell::ServiceLocator& locator, CompetitionScreens& screens,
    range::CompetitionDashboardPages& pages);

} // namespace tarvex::range::contest
