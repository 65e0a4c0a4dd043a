#include "range/lanes/ui/range_lane_screen_registration.h"

#include "range/controller/controller_service.h"
#include "range/lanes/ui/range_type_screen.h"
#include "shell/process_state.h"
#include "shell/service_locator.h"
#include "shell/ui/range_use_chooser.h"
#include "shell/ui/role_screens.h"

namespace tarvex::range
{

void registerRangeLaneScreens()
{
    shell::roleScreens().controllerSetup = [] { return new RangeTypeScreen; };
    shell::roleScreens().controllerHome = [](shell::RangeType range) -> QWidget* {
        shell::setControllerActive(true);
        shell::ServiceLocator& locator = shell::ServiceLocator::instance();
        if (locator.isRegistered<ControllerService>()) {
            locator.lookup<ControllerService>()->selectRange(range);
        }
        return new shell::RangeUseChooser;
    };
}

} // namespace tarvex::range
