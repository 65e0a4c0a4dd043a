#pragma once

#include "training/match_mode.h"

#include <set>

namespace tarvex::historical
{

// The modes whose race runs on the solo shooting screen; each mode's engine puts its mode in when it
// is built. A lobby's start of any other mode opens "<title> is not available yet." instead of a
// shooting screen that would run the shots with no race and no result.
void setLobbyModeEngines(std::set<training::MatchMode> modes);
bool lobbyModeHasEngine(training::MatchMode mode);
// Puts one mode in or takes it out, leaving the others.
void setLobbyModeEngine(training::MatchMode mode, bool on);

} // namespace tarvex::historical
