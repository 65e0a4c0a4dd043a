#pragma once

namespace tarvex::analysis
{

// Puts the analysis screens in where the shell opens them: the solo home's "Analysis" opens
// MatchAnalysisScreen.
void registerAnalysisScreens();

} // namespace tarvex::analysis
