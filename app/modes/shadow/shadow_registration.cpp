/*
 * Installs the factories that build the two desktop races when the solo screen asks for one. The
 * database is looked up at that moment, and is null if no lookup was given.
 */
#include "modes/shadow/shadow_registration.h"

#include "modes/shadow/shadow_desktop_presenters.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/solo_mode_engines.h"

namespace tarvex::shadow
{

void registerShadowFinals(solo::SoloModeEngines& engines, DatabaseLookup database,
    const ShadowDesktopPresenters& presenters, modes::ModeTimerSource& timers)
{
    // The factory keeps pointers to the timer source and the presenters, so both must outlive it.
    modes::ModeTimerSource* source = &timers;
    engines.createShadowFinalsSteps
        = [database, source, held = &presenters](
              solo::HomeScreenController& screen) -> solo::SoloShadowFinalsSteps* {
        return new ShadowFinalsDesktop(screen, *source, database ? database() : nullptr, held->finals);
    };
}

void registerShadowMatch(solo::SoloModeEngines& engines, DatabaseLookup database,
    const ShadowDesktopPresenters& presenters, modes::ModeTimerSource& timers)
{
    modes::ModeTimerSource* source = &timers;
    engines.createShadowMatchSteps = [database, source, held = &presenters](
                                         solo::HomeScreenController& screen) -> solo::SoloShadowMatchSteps* {
        // The presenter is copied from its owner at this point, so a change made after
        // registration reaches the next race.
        return new ShadowMatchDesktop(screen, *source, database ? database() : nullptr, held->match);
    };
}

} // namespace tarvex::shadow
