#include "modes/mode_registration.h"

#include "lane_display/lane_solo_session.h"
#include "modes/solo_finals_mode.h"

namespace tarvex::modes
{

void registerSoloModes()
{
    lane_display::setSoloFinalsModeFactory([] { return std::make_unique<SoloFinalsMode>(); });
}

} // namespace tarvex::modes
