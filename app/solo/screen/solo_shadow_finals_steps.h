#pragma once

#include "solo/screen/solo_shadow_race_steps.h"
#include "training/shot.h"

#include <functional>

namespace tarvex::solo
{

class HomeScreenController;

// One screen's Rizuro Vorize race, supplied by the modes through `SoloModeEngines` and owned by the
// screen's controller: its start, every match shot, the end of the race and its timers.
class SoloShadowFinalsSteps : public SoloShadowRaceSteps
{
public:
    using SoloShadowRaceSteps::SoloShadowRaceSteps;

    virtual void init() = 0;
    virtual void onShot(const training::Shot& shot) = 0;
    virtual void complete() = 0;
    virtual void cancelTimers() = 0;
};

using ShadowFinalsStepsFactory = std::function<SoloShadowFinalsSteps*(HomeScreenController&)>;

} // namespace tarvex::solo
