#pragma once

#include "solo/views/finals_phase.h"

#include <chrono>

namespace tarvex::solo
{

class HomeScreenController;

// The solo screen's view of its ISSF finals controller. The finals subsystem supplies the
// implementation through SoloModeHooks; the screen only starts, saves, restores and releases it.
class SoloFinalsController
{
public:
    virtual ~SoloFinalsController() = default;

    virtual FinalsPhase phase() const = 0;
    // Enters the phase with its stage time.
    virtual void moveToPhase(FinalsPhase phase) = 0;
    // The time of the current stage.
    virtual std::chrono::seconds phaseTime() const = 0;
    // The shooter's "Skip Phase": ends the sighting.
    virtual void skipPhaseManually() = 0;

    // Subscribes the screen to the controller's event streams and notifiers.
    virtual void attach(HomeScreenController& screen) = 0;
    // Cancels those subscriptions; safe to call more than once.
    virtual void detach() = 0;
    // Releases the controller's timers and notifiers; safe to call more than once.
    virtual void dispose() = 0;

    // The shot gates of the screen: a break runs, a LOAD is out, a clock ran out (late shots).
    virtual bool isBreak() const { return false; }
    virtual bool loadShown() const { return false; }
    // START was given for the current series or shot and no shot has followed it yet.
    virtual bool startShown() const { return false; }
    virtual bool lateFlag() const { return false; }
    // One accepted match shot outside the sighting.
    virtual void onFinalsShotCompleted() { }
    // A restored final: the saved phase, resumed where the recorded match shots say.
    virtual void resumeFromShots(FinalsPhase phase, int matchShots)
    {
        (void)matchShots;
        moveToPhase(phase);
    }
};

} // namespace tarvex::solo
