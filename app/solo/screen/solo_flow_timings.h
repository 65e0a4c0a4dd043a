#pragma once

#include <chrono>

namespace tarvex::solo
{

// The periods and delays of the shot, clock and completion flows. Tests shorten them.
struct SoloFlowTimings {
    std::chrono::milliseconds clockTick { 1000 };
    std::chrono::milliseconds rhythmTick { 1000 };
    std::chrono::milliseconds countdownTick { 1000 };
    std::chrono::milliseconds modeCompletionFallback { 500 };
    std::chrono::milliseconds autoCertificate { 15000 };
    std::chrono::milliseconds shotFlash { 300 };
    // The automatic zoom waits for the shots to settle, and changes at most once in this long.
    std::chrono::milliseconds autoZoomDelay { 200 };
    std::chrono::milliseconds autoZoomThrottle { 499 };
    std::chrono::milliseconds announcerRestore { 5000 };
    std::chrono::milliseconds virtualPlaybackDelay { 2000 };
};

} // namespace tarvex::solo
