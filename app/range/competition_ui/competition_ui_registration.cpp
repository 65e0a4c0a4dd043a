/*
 * Fills slots in two tables with lambdas that make the competition screens on demand; no screen is
 * built while registering. Each lambda that makes a screen gathers its services at that moment and
 * passes the address of screens along, so a page can open further pages through the same table.
 */
#include "range/competition_ui/competition_ui_registration.h"

#include "range/competition_ui/competition_list_screen.h"
#include "range/competition_ui/competition_screens.h"
#include "range/competition_ui/event_leaderboard_screen.h"
#include "range/competition_ui/event_registrations_screen.h"
#include "range/competition_ui/match_list_screen.h"
#include "range/competition_ui/matches_screen.h"
#include "shell/ui/role_screens.h"

namespace tarvex::range::contest
{

// The lambdas keep locator and screens by reference, so both must outlive the last call through
// either table. Slots not assigned below keep what they held.
void registerCompetitionScreens(shell::RoleScreens& roles, shell::ServiceLocator& locator, CompetitionScreens& screens)
{
    // Put in before the registry holds the competition services: each builder finds them as it builds.
    roles.competitionList = [&locator, &screens] {
        return new CompetitionListScreen(CompetitionUiServices::registered(locator, &screens));
    };
    roles.usbResumeOffer = [&locator](std::function<void(shell::Navigator&)> leave) {
        return usbResumeOfferAtStart(locator, std::move(leave));
    };
    // The table stores a lambda that refers back to the table itself. As the address is passed on
    // and not a copy, a page also sees slots that were filled after this one.
    screens.matches = [&locator, &screens](const competition::Competition& competition) -> QWidget* {
        return new MatchesScreen(CompetitionUiServices::registered(locator, &screens), competition);
    };
    screens.matchList = [&locator, &screens](const competition::Competition& competition) -> QWidget* {
        return new MatchListScreen(CompetitionUiServices::registered(locator, &screens), competition);
    };
    screens.eventLeaderboard
        = [&locator, &screens](const competition::Competition& competition, const competition::CompEvent& event) -> QWidget* {
        return new EventLeaderboardScreen(CompetitionUiServices::registered(locator, &screens), competition, event);
    };
    screens.eventRegistrations
        = [&locator, &screens](const competition::Competition& competition, const competition::CompEvent& event) -> QWidget* {
        return new EventRegistrationsScreen(CompetitionUiServices::registered(locator, &screens), competition, event);
    };
}

} // namespace tarvex::range::contest
