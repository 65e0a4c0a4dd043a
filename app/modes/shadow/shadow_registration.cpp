#include "modes/shadow/shadow_registration.h"

#include "modes/shadow/shadow_finals_desktop.h"
#include "modes/shadow/shadow_match_desktop.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/solo_mode_engines.h"

namespace tarvex::shadow
{

void registerShadowFinals(
    solo::SoloModeEngines& engines, DatabaseLookup database, modes::ModeTimerSource& timers)
{
    modes::ModeTimerSource* source = &timers;
    engines.createShadowFinalsSteps
        = [database, source](solo::HomeScreenController& screen) -> solo::SoloShadowFinalsSteps* {
        return new ShadowFinalsDesktop(screen, *source, database ? database() : nullptr);
    };
}

void registerShadowMatch(
    solo::SoloModeEngines& engines, DatabaseLookup database, modes::ModeTimerSource& timers)
{
    modes::ModeTimerSource* source = &timers;
    engines.createShadowMatchSteps
        = [database, source](solo::HomeScreenController& screen) -> solo::SoloShadowMatchSteps* {
        return new ShadowMatchDesktop(screen, *source, database ? database() : nullptr);
    };
}

} // namespace tarvex::shadow
