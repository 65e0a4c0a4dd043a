/*
 * Counts frame requests so that framesWanted() is called only for the first acquire and the last
 * release.
 */
#include "shell/ui/frame_ticker.h"

namespace tarvex::shell
{

void FrameTicker::acquireFrames()
{
    if (m_requests++ == 0) {
        framesWanted(true);
    }
}

void FrameTicker::releaseFrames()
{
    if (m_requests == 0) {
        return;
    }
    if (--m_requests == 0) {
        framesWanted(false);
    }
}

} // namespace tarvex::shell

#include "moc_frame_ticker.cpp"
