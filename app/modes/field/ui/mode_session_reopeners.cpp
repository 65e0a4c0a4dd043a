/*
 * Holds one reopener per match mode in a process-wide map: registration fills or clears a mode's
 * entry, and a lookup runs the entry to turn stored details into a result page.
 */
#include "modes/field/ui/mode_session_reopeners.h"

#include <map>

namespace tarvex::field
{

namespace
{

std::map<training::MatchMode, ModeSessionReopener>& reopenerSlot()
{
    // Built on first use, so registration works during static initialisation too.
    static std::map<training::MatchMode, ModeSessionReopener> reopeners;
    return reopeners;
}

} // namespace

void setModeSessionReopener(training::MatchMode mode, ModeSessionReopener reopener)
{
    // An empty function clears the mode, so the map never holds one that would throw when called.
    if (reopener) {
        reopenerSlot()[mode] = std::move(reopener);
    } else {
        reopenerSlot().erase(mode);
    }
}

QWidget* reopenModeSession(training::MatchMode mode, const Json& detail)
{
    const auto found = reopenerSlot().find(mode);
    if (found == reopenerSlot().end()) {
        return nullptr;
    }
    // A reader that throws a std::exception gives null, the same answer as a mode without a
    // reopener.
    try {
        return found->second(detail);
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace tarvex::field
