/*
 * Keeps one reader of stored sessions per mode in a process-wide map and runs it on request.
 */
#include "modes/ui/historical/lobbies/mode_session_reopeners.h"

#include <map>

namespace tarvex::historical
{

namespace
{

std::map<training::MatchMode, ModeSessionReopener>& modeSessionReopenerSlot()
{
    static std::map<training::MatchMode, ModeSessionReopener> reopeners;
    return reopeners;
}

} // namespace

void setModeSessionReopener(training::MatchMode mode, ModeSessionReopener reopener)
{
    if (reopener) {
        modeSessionReopenerSlot()[mode] = std::move(reopener);
    } else {
        modeSessionReopenerSlot().erase(mode);
    }
}

// nullptr has several causes a caller cannot tell apart: no reader for the mode, a reader that
// returned null, or one that threw a std::exception.
QWidget* reopenModeSession(training::MatchMode mode, const Json& detail)
{
    const auto found = modeSessionReopenerSlot().find(mode);
    if (found == modeSessionReopenerSlot().end()) {
        return nullptr;
    }
    try {
        return found->second(detail);
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace tarvex::historical
