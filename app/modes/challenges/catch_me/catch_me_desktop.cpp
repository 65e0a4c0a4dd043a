/*
 * Connects Zirav Ov to the desktop: a factory for the service and one for the screen flow.
 */
#include "modes/challenges/catch_me/catch_me_desktop.h"

#include "modes/challenges/catch_me/catch_me_service.h"
#include "shell/service_locator.h"
#include "storage/database_helper.h"

namespace tarvex::modes
{

void registerCatchMeServices(shell::ServiceLocator& locator)
{
    // The factory holds the locator by reference and dereferences the database helper, so both
    // must exist when it runs.
    locator.registerLazySingleton<CatchMeService>([&locator] {
        return std::make_shared<CatchMeService>(
            *locator.lookup<storage::DatabaseHelper>(), CatchMeServiceKind::desktop);
    });
}

solo::SoloCatchMeSteps* createCatchMeScreenFlow(solo::HomeScreenController& screen, CatchMeService* service,
    ModeTimerSource& timers, const CatchMeScreenPresenter& presenter)
{
    if (service == nullptr) {
        return nullptr;
    }
    // No parent is set here, so the caller takes charge of the new flow.
    return new CatchMeScreenFlow(screen, *service, timers, presenter);
}

} // namespace tarvex::modes
