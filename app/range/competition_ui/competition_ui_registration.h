#pragma once

namespace tarvex::shell
{
class ServiceLocator;
struct RoleScreens;
} // namespace tarvex::shell

namespace tarvex::range::contest
{

struct CompetitionScreens;

// Puts the competitions list in as the role chooser's competitions screen and the match and event
// pages into screens, which the competition screens are handed and which outlives them.
void registerCompetitionScreens(shell::RoleScreens& roles, shell::ServiceLocator& locator, CompetitionScreens& screens);

} // namespace tarvex::range::contest
