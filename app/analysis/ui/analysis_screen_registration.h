#pragma once

namespace tarvex::shell
{
class ServiceLocator;
}

namespace tarvex::players::ui
{
struct SoloHomeScreens;
}

namespace tarvex::analysis
{

// Puts the analysis screens into the solo home's pages: the home's "Analysis" opens
// MatchAnalysisScreen, the profile's "ANALYSIS" opens PlayerAnalysisScreen.
void registerAnalysisScreens(shell::ServiceLocator& locator, players::ui::SoloHomeScreens& home);

} // namespace tarvex::analysis
