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

void registerCompetitionScreens(shell::ServiceLocator& locator)
{
    // Put in before the registry holds the competition services: each builder finds them as it builds.
    shell::roleScreens().competitionList
        = [&locator] { return new CompetitionListScreen(CompetitionUiServices::registered(locator)); };
    shell::roleScreens().usbResumeOffer = [&locator](std::function<void(shell::Navigator&)> leave) {
        return usbResumeOfferAtStart(locator, std::move(leave));
    };
    CompetitionScreens& screens = competitionScreens();
    screens.matches = [&locator](const competition::Competition& competition) -> QWidget* {
        return new MatchesScreen(CompetitionUiServices::registered(locator), competition);
    };
    screens.matchList = [&locator](const competition::Competition& competition) -> QWidget* {
        return new MatchListScreen(CompetitionUiServices::registered(locator), competition);
    };
    screens.eventLeaderboard
        = [&locator](const competition::Competition& competition, const competition::CompEvent& event) -> QWidget* {
        return new EventLeaderboardScreen(CompetitionUiServices::registered(locator), competition, event);
    };
    screens.eventRegistrations
        = [&locator](const competition::Competition& competition, const competition::CompEvent& event) -> QWidget* {
        return new EventRegistrationsScreen(CompetitionUiServices::registered(locator), competition, event);
    };
}

} // namespace tarvex::range::contest
