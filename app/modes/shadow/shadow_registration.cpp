#include "modes/shadow/shadow_registration.h"

#include "modes/shadow/shadow_finals_desktop.h"
#include "modes/shadow/shadow_match_desktop.h"
#include "solo/screen/home_screen_controller.h"

namespace tarvex::shadow
{

void registerShadowFinals(DatabaseLookup database, modes::ModeTimerSource& timers)
{
    modes::ModeTimerSource* source = &timers;
    solo::setShadowFinalsStepsFactory(
        [database, source](solo::HomeScreenController& screen) -> solo::SoloShadowFinalsSteps* {
            return new ShadowFinalsDesktop(screen, *source, database ? database() : nullptr);
        });
}

void unregisterShadowFinals()
{
    solo::setShadowFinalsStepsFactory({});
}

void registerShadowMatch(DatabaseLookup database, modes::ModeTimerSource& timers)
{
    modes::ModeTimerSource* source = &timers;
    solo::setShadowMatchStepsFactory(
        [database, source](solo::HomeScreenController& screen) -> solo::SoloShadowMatchSteps* {
            return new ShadowMatchDesktop(screen, *source, database ? database() : nullptr);
        });
}

void unregisterShadowMatch()
{
    solo::setShadowMatchStepsFactory({});
}

} // namespace tarvex::shadow
