/*
 * Fills two entries of the role table with factories that build a screen when they are called, so
 * no service is looked up at registration. The set-up factory hands its screen a controller that
 * may be null. The home factory activates the controller, selects the given range on it if it is
 * registered, and returns the use chooser.
 */
#include "range/lanes/ui/range_lane_screen_registration.h"

#include "platform/debug_log.h"
#include "range/controller/controller_service.h"
#include "range/lanes/ui/range_type_screen.h"
#include "shell/application_services.h"
#include "shell/process_hooks.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "shell/ui/range_use_chooser.h"
#include "shell/ui/role_screens.h"

namespace tarvex::range
{

namespace
{

std::shared_ptr<ControllerService> registeredController(shell::ServiceLocator& locator)
{
    // A std::exception from the lookup becomes a null controller, which RangeTypeScreen accepts.
    try {
        return shell::registeredOrNull<ControllerService>(locator);
    } catch (const std::exception& e) {
        // Without the controller the choice is still saved; its targets are admitted once it runs.
        debugLog("RangeTypeScreen",
            QStringLiteral("Controller service unavailable: ") + QString::fromUtf8(e.what()));
    }
    return nullptr;
}

} // namespace

void registerRangeLaneScreens(shell::RoleScreens& roles, shell::ServiceLocator& locator)
{
    // Both factories keep a reference to the locator, so it must outlive the table.
    roles.controllerSetup = [&locator] {
        return new RangeTypeScreen(
            registeredController(locator), shell::applicationSettingsRepository(locator));
    };
    roles.controllerHome = [&locator](shell::RangeType range) -> QWidget* {
        shell::activateController(shell::lookupIfRegistered<shell::ProcessHooks>(locator).get());
        if (const std::shared_ptr<ControllerService> controller
            = shell::registeredOrNull<ControllerService>(locator)) {
            controller->selectRange(range);
        }
        return new shell::RangeUseChooser;
    };
}

} // namespace tarvex::range
