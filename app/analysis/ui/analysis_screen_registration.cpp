/*
 * Fills two factory slots of the solo home, so that a call with a player builds a new analysis
 * screen, unfiltered by mode.
 */
#include "analysis/ui/analysis_screen_registration.h"

#include "analysis/ui/match_analysis_screen.h"
#include "analysis/ui/player_analysis_screen.h"
#include "players/ui/solo_home_screens.h"
#include "shell/service_locator.h"

namespace tarvex::analysis
{

void registerAnalysisScreens(shell::ServiceLocator& locator, players::ui::SoloHomeScreens& home)
{
    // The lambda holds the locator by reference, so the locator must outlive the home's slots.
    home.analysisDashboard = [&locator](const players::Player& player) -> QWidget* {
        return new MatchAnalysisScreen(player, AnalysisModeFilter::all, analysisScreenServices(locator));
    };
    home.playerAnalysis = [&locator](const players::Player& player) -> QWidget* {
        return new PlayerAnalysisScreen(player, AnalysisModeFilter::all, analysisScreenServices(locator));
    };
}

} // namespace tarvex::analysis
