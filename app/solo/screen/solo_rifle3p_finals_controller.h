#pragma once

#include <chrono>

namespace tarvex::solo
{

// The solo screen's view of the 50 m three-positions finals controller; the mode framework
// supplies it through SoloModeHooks.
class SoloRifle3PFinalsController
{
public:
    virtual ~SoloRifle3PFinalsController() = default;

    // The time of the current phase.
    virtual std::chrono::seconds phaseTime() const = 0;
    // Safe to call more than once.
    virtual void dispose() = 0;
};

} // namespace tarvex::solo
