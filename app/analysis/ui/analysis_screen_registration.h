#pragma once

namespace tarvex::analysis
{

// Puts the analysis screens in where the shell opens them: the solo home's "Analysis" opens
// MatchAnalysisScreen, the profile's "ANALYSIS" opens PlayerAnalysisScreen.
void registerAnalysisScreens();

} // namespace tarvex::analysis
