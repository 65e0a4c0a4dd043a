#include "solo/screen/solo_mode_hooks.h"

#include "solo/screen/home_screen_controller.h"
#include "solo/screen/solo_mode_engines.h"

namespace tarvex::solo
{

namespace
{

SoloModeEngines& registeredSoloModeEngines()
{
    static SoloModeEngines engines;
    return engines;
}

} // namespace

void setSoloModeEngines(SoloModeEngines engines)
{
    registeredSoloModeEngines() = std::move(engines);
}

const SoloModeEngines& soloModeEngines()
{
    return registeredSoloModeEngines();
}

std::unique_ptr<SoloFinalsController> SoloModeHooks::createFinalsController(HomeScreenController& screen)
{
    const SoloModeEngines& engines = soloModeEngines();
    return engines.createFinalsController ? engines.createFinalsController(screen) : nullptr;
}

std::unique_ptr<SoloRifle3PController> SoloModeHooks::createRifle3PController(
    HomeScreenController& screen, int shotsPerPosition)
{
    const SoloModeEngines& engines = soloModeEngines();
    return engines.createRifle3PController ? engines.createRifle3PController(screen, shotsPerPosition)
                                           : nullptr;
}

std::unique_ptr<SoloRifle3PFinalsController> SoloModeHooks::createRifle3PFinalsController(
    HomeScreenController& screen)
{
    const SoloModeEngines& engines = soloModeEngines();
    return engines.createRifle3PFinalsController ? engines.createRifle3PFinalsController(screen) : nullptr;
}

bool SoloModeHooks::finalsBreakActive(HomeScreenController& screen) const
{
    const SoloFinalsController* finals = screen.finalsController();
    return finals != nullptr && finals->isBreak();
}

bool SoloModeHooks::finalsLoadActive(HomeScreenController& screen) const
{
    const SoloFinalsController* finals = screen.finalsController();
    return finals != nullptr && finals->loadShown();
}

bool SoloModeHooks::finalsTimeUp(HomeScreenController& screen) const
{
    const SoloFinalsController* finals = screen.finalsController();
    return finals != nullptr && finals->lateFlag();
}

void SoloModeHooks::completeSeriesOnShot(HomeScreenController& screen)
{
    if (SoloFinalsController* finals = screen.finalsController()) {
        finals->onFinalsShotCompleted();
    }
}

} // namespace tarvex::solo
