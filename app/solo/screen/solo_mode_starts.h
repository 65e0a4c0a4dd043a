#pragma once

#include "solo/screen/home_screen_state.h"
#include "training/match_mode.h"

namespace tarvex::solo
{

class HomeScreenController;
class SoloModeHooks;

// The start of a challenge or historical mode: its flag in the screen state, the line it logs and
// the hook that starts it.
struct SoloModeStart {
    training::MatchMode mode;
    bool HomeScreenState::*flag;
    const char* text;
    void (SoloModeHooks::*start)(HomeScreenController&);
};

// The start of the mode, or null for the modes without one (practice, matches, finals).
const SoloModeStart* soloModeStartFor(training::MatchMode mode);

} // namespace tarvex::solo
