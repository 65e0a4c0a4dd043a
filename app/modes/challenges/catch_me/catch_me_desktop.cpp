#include "modes/challenges/catch_me/catch_me_desktop.h"

#include "modes/challenges/catch_me/catch_me_service.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "storage/database_helper.h"

#include <memory>

namespace tarvex::modes
{

namespace
{

struct DesktopCatchMe {
    std::shared_ptr<storage::DatabaseHelper> database;
    std::unique_ptr<CatchMeService> service;
    CatchMeScreenPresenter presenter;
};

DesktopCatchMe& desktopCatchMe()
{
    static DesktopCatchMe held;
    return held;
}

} // namespace

CatchMeService* desktopCatchMeService()
{
    DesktopCatchMe& held = desktopCatchMe();
    std::shared_ptr<storage::DatabaseHelper> database
        = shell::lookupIfRegistered<storage::DatabaseHelper>(shell::ServiceLocator::instance());
    if (database != held.database) {
        // A new database (a test's fresh home) gets its own service; the old one goes with its rows.
        held.service.reset();
        held.database = database;
        if (database) {
            held.service = std::make_unique<CatchMeService>(*database, CatchMeServiceKind::desktop);
        }
    }
    return held.service.get();
}

void setCatchMeScreenPresenter(CatchMeScreenPresenter presenter)
{
    desktopCatchMe().presenter = std::move(presenter);
}

solo::SoloCatchMeSteps* createCatchMeScreenFlow(solo::HomeScreenController& screen, ModeTimerSource& timers)
{
    CatchMeService* service = desktopCatchMeService();
    if (service == nullptr) {
        return nullptr;
    }
    return new CatchMeScreenFlow(screen, *service, timers, desktopCatchMe().presenter);
}

void resetDesktopCatchMe()
{
    DesktopCatchMe& held = desktopCatchMe();
    held.service.reset();
    held.database.reset();
    held.presenter = {};
}

} // namespace tarvex::modes
