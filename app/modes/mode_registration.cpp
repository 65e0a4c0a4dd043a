#include "modes/mode_registration.h"

#include "lane_display/lane_solo_session.h"
#include "modes/solo_finals_mode.h"
#include "modes/solo_finals_screen_controller.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/solo_mode_engines.h"

namespace tarvex::modes
{

void registerSoloModes(ModeTimerSource& timers)
{
    ModeTimerSource* source = &timers;
    lane_display::setSoloFinalsModeFactory([source] { return std::make_unique<SoloFinalsMode>(*source); });
    solo::SoloModeEngines engines;
    engines.createFinalsController
        = [source](solo::HomeScreenController& screen) -> std::unique_ptr<solo::SoloFinalsController> {
        return std::make_unique<SoloFinalsScreenController>(screen.announcer(), *source);
    };
    solo::setSoloModeEngines(std::move(engines));
}

void unregisterSoloModes()
{
    lane_display::setSoloFinalsModeFactory({});
    solo::setSoloModeEngines({});
}

} // namespace tarvex::modes
