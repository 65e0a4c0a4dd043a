#pragma once

#include "analysis/session_analysis.h"
#include "training/event_type.h"
#include "training/match_mode.h"
#include "training/session_enums.h"

#include <QString>

namespace tarvex::analysis
{

// "60 Shot Match", "Practice", ...: the names the analysis lists and the Match Report give a mode.
QString sessionModeLabel(training::MatchMode mode);
// Whether the Match Analysis screen shows one decimal under the mode filter: never for the 50 m free
// pistol, only under Finals for the 10 m air pistol and the 50 m rifle three positions.
bool matchAnalysisUsesDecimal(training::EventType event, AnalysisModeFilter filter);
// The same rule for one opened session, by its own mode.
bool sessionUsesDecimal(training::EventType event, training::MatchMode mode);
// "All", "M40", ... and "Last 7d", ...: the chip labels.
QString modeFilterLabel(AnalysisModeFilter filter);
QString periodLabel(AnalysisPeriod period);

} // namespace tarvex::analysis
