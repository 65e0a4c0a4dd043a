#pragma once

namespace tarvex::biometrics
{

// The analysis PDF's focus page gets its focus-versus-score chart from the headband's painter.
void provideFocusScoreReportChart();

} // namespace tarvex::biometrics
