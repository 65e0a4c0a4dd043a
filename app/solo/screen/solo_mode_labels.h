#pragma once

#include "training/match_mode.h"

#include <QString>

namespace tarvex::solo
{

// "Practice", "60 Shot Match", "Zirav Ov If You Can", ...
QString modeLabel(training::MatchMode mode);
// The label without " Mode" and " Match" ("60 Shot"); "TX Academy" for the Academy.
QString modeTileLabel(training::MatchMode mode);

} // namespace tarvex::solo
