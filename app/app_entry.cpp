#include "app_main.h"
#include "app_screens.h"
#include "channel/host_interface.h"
#include "shell/service_locator.h"

extern "C" __attribute__((visibility("default"))) int tarvex_app_start(
    const tarvex::channel::HostInterface* host)
{
    if (host == nullptr || host->contentArea == nullptr || host->messenger == nullptr) {
        return 1;
    }
    // The one place the screens' registrations take the process's registry from.
    tarvex::shell::ServiceLocator& locator = tarvex::shell::ServiceLocator::instance();
    tarvex::registerApplicationScreens(locator);
    tarvex::startApplication(*host);
    return 0;
}
