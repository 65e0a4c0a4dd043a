#pragma once

#include "biometrics/ui/analysis/velorin_analysis_route.h"

namespace tarvex::composition
{

// What other modules bring to the analysis screens: the report module's session PDF behind the
// Velorin Analysis' share button. Filled while the screens are registered and read when an analysis
// opens, so whoever owns it must outlive every such screen.
struct AnalysisRegisters {
    biometrics::VelorinAnalysisExtras velorin;
};

} // namespace tarvex::composition
