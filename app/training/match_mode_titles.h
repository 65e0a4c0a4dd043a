#pragma once

#include "training/match_mode.h"

#include <QString>

namespace tarvex::training
{

// The one table of mode titles ("60 Shot Match", "Zive Da", ...) and the shots a
// session of the mode plans for; every screen that names a mode reads it here.
QString matchModeTitle(MatchMode mode);
// 999 for practice, which has no fixed number of shots.
int plannedShotCount(MatchMode mode);

} // namespace tarvex::training
