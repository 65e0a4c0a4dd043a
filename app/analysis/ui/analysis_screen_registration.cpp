#include "analysis/ui/analysis_screen_registration.h"

#include "analysis/ui/match_analysis_screen.h"
#include "analysis/ui/player_analysis_screen.h"
#include "players/ui/solo_home_screens.h"

namespace tarvex::analysis
{

void registerAnalysisScreens()
{
    shell::soloHomeScreens().analysisDashboard = [](const players::Player& player) -> QWidget* {
        return new MatchAnalysisScreen(player, AnalysisModeFilter::all);
    };
    shell::soloHomeScreens().playerAnalysis = [](const players::Player& player) -> QWidget* {
        return new PlayerAnalysisScreen(player, AnalysisModeFilter::all);
    };
}

} // namespace tarvex::analysis
