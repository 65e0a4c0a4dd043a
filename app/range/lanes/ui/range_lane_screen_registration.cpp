#include "range/lanes/ui/range_lane_screen_registration.h"

#include "range/lanes/ui/range_type_screen.h"
#include "shell/ui/role_screens.h"

namespace tarvex::range
{

void registerRangeLaneScreens()
{
    shell::roleScreens().controllerSetup = [] { return new RangeTypeScreen; };
}

} // namespace tarvex::range
