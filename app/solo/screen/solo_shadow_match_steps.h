#pragma once

#include "solo/screen/solo_shadow_race_steps.h"
#include "training/shot.h"

#include <functional>

namespace tarvex::solo
{

class HomeScreenController;

// One screen's Vidovu Rizod, supplied by the modes through `SoloModeEngines` and owned by the
// screen's controller: its start, the start of match time, every match shot, the end and its timers.
class SoloShadowMatchSteps : public SoloShadowRaceSteps
{
public:
    using SoloShadowRaceSteps::SoloShadowRaceSteps;

    virtual void init() = 0;
    virtual void onFiringStart() = 0;
    virtual void onShot(const training::Shot& shot) = 0;
    virtual void complete() = 0;
    virtual void cancelTimers() = 0;
};

using ShadowMatchStepsFactory = std::function<SoloShadowMatchSteps*(HomeScreenController&)>;

} // namespace tarvex::solo
