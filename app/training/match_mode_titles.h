#pragma once

#include "training/match_mode.h"

#include <QString>

namespace tarvex::training
{

// The one table of mode titles and spoken short names ("60 Shot Match", "Zive Da", ...) and the shots a
// session of the mode plans for; every screen that names a mode reads it here.
QString matchModeTitle(MatchMode mode);
// The same title where a mode is named on a certificate, a lane configuration or a target.
inline QString matchModeLongLabel(MatchMode mode)
{
    return matchModeTitle(mode);
}
// The short name a welcome speaks ("Match 60", "Zirav Ov"), on the lane and on the desktop alike.
QString matchModeShortLabel(MatchMode mode);
// 999 for practice, which has no fixed number of shots.
int plannedShotCount(MatchMode mode);

} // namespace tarvex::training
