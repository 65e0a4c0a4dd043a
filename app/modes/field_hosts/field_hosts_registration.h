#pragma once

#include "modes/mode_timers.h"

namespace tarvex::field
{

// Puts the desktop field modes into the solo shooting screen and lets the TX Finals, Zive Da and
// Championship Sim lobbies start them.
// The lane final of TX Finals runs on the given clock.
void installFieldModeHosts(modes::ModeTimerSource& timers = modes::loopTimerSource());
void uninstallFieldModeHosts();

} // namespace tarvex::field
