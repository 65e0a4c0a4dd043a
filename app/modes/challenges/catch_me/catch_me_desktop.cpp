#include "modes/challenges/catch_me/catch_me_desktop.h"

#include "modes/challenges/catch_me/catch_me_service.h"
#include "shell/service_locator.h"
#include "storage/database_helper.h"

namespace tarvex::modes
{

namespace
{

CatchMeScreenPresenter& catchMeScreenPresenter()
{
    static CatchMeScreenPresenter held;
    return held;
}

} // namespace

void registerCatchMeServices(shell::ServiceLocator& locator)
{
    locator.registerLazySingleton<CatchMeService>([&locator] {
        return std::make_shared<CatchMeService>(
            *locator.lookup<storage::DatabaseHelper>(), CatchMeServiceKind::desktop);
    });
}

void setCatchMeScreenPresenter(CatchMeScreenPresenter presenter)
{
    catchMeScreenPresenter() = std::move(presenter);
}

solo::SoloCatchMeSteps* createCatchMeScreenFlow(
    solo::HomeScreenController& screen, CatchMeService* service, ModeTimerSource& timers)
{
    if (service == nullptr) {
        return nullptr;
    }
    return new CatchMeScreenFlow(screen, *service, timers, catchMeScreenPresenter());
}

void resetDesktopCatchMe()
{
    catchMeScreenPresenter() = {};
}

} // namespace tarvex::modes
