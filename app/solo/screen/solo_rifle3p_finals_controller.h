#pragma once

#include "training/discipline_enums.h"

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
    virtual training::Finals3PPhase phase() const = 0;
    // The step inside the kneeling and prone block.
    virtual training::KPBlockPosition step() const = 0;
    // Only in the prone sighting step: the step becomes the prone match and the listeners are
    // told; in any other step nothing happens.
    virtual void startProneMatch() = 0;
    // Ends the kneeling sighting.
    virtual void skipKneelingSighting() = 0;
    // Skips the sighting of the position the shooter just changed to.
    virtual void skipRifle3PPosition() = 0;
    // Safe to call more than once.
    virtual void dispose() = 0;

    // The shot gates of the screen: a break runs, a LOAD is out, a clock ran out (late shots), and
    // the sighting windows (the kneeling sighting, the prone and standing sightings of the block).
    virtual bool isBreak() const { return false; }
    virtual bool loadShown() const { return false; }
    virtual bool stopped() const { return false; }
    virtual bool inSightingStage() const { return false; }
    // One accepted match shot outside the sighting windows.
    virtual void onFinals3PShot() { }
    // The end-sighting action (remote switch, "go for record") inside the block's sightings.
    virtual void skipKpSighting() { }
    // A restored final, rebuilt from its recorded match shots.
    virtual void resumeFromShots(int matchShots) { (void)matchShots; }
};

} // namespace tarvex::solo
