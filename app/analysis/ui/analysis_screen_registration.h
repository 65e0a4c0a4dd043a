#pragma once

namespace tarvex::shell
{
class ServiceLocator;
}

namespace tarvex::analysis
{

// Puts the analysis screens in where the shell opens them: the solo home's "Analysis" opens
// MatchAnalysisScreen, the profile's "ANALYSIS" opens PlayerAnalysisScreen.
void registerAnalysisScreens(shell::ServiceLocator& locator);

} // namespace tarvex::analysis
