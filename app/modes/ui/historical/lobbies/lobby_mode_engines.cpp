/*
 * Keeps a process-wide set of modes, replaced whole or changed one mode at a time; putting a mode
 * in twice or taking out an absent one changes nothing.
 */
#include "modes/ui/historical/lobbies/lobby_mode_engines.h"

namespace tarvex::historical
{

namespace
{

std::set<training::MatchMode>& lobbyEngineSlot()
{
    static std::set<training::MatchMode> modes;
    return modes;
}

} // namespace

void setLobbyModeEngines(std::set<training::MatchMode> modes)
{
    lobbyEngineSlot() = std::move(modes);
}

bool lobbyModeHasEngine(training::MatchMode mode)
{
    return lobbyEngineSlot().contains(mode);
}

void setLobbyModeEngine(training::MatchMode mode, bool on)
{
    if (on) {
        lobbyEngineSlot().insert(mode);
    } else {
        lobbyEngineSlot().erase(mode);
    }
}

} // namespace tarvex::historical
