#include "range/competition_ui/competition_ui_registration.h"

#include "range/competition_ui/competition_list_screen.h"
#include "range/competition_ui/competition_screens.h"
#include "range/competition_ui/event_leaderboard_screen.h"
#include "range/competition_ui/event_registrations_screen.h"
#include "range/competition_ui/match_list_screen.h"
#include "range/competition_ui/matches_screen.h"
#include "shell/ui/role_screens.h"

namespace tarvex::competition
{

void registerCompetitionScreens()
{
    shell::roleScreens().competitionList
        = [] { return new CompetitionListScreen(CompetitionUiServices::registered()); };
    shell::roleScreens().usbResumeOffer = [] { return usbResumeOfferAtStart(); };
    CompetitionScreens& screens = competitionScreens();
    screens.matches = [](const Competition& competition) -> QWidget* {
        return new MatchesScreen(CompetitionUiServices::registered(), competition);
    };
    screens.matchList = [](const Competition& competition) -> QWidget* {
        return new MatchListScreen(CompetitionUiServices::registered(), competition);
    };
    screens.eventLeaderboard = [](const Competition& competition, const CompEvent& event) -> QWidget* {
        return new EventLeaderboardScreen(CompetitionUiServices::registered(), competition, event);
    };
    screens.eventRegistrations = [](const Competition& competition, const CompEvent& event) -> QWidget* {
        return new EventRegistrationsScreen(CompetitionUiServices::registered(), competition, event);
    };
}

} // namespace tarvex::competition
