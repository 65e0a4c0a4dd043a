#include "channel/host_interface.h"
#include "composition/composition_root.h"
#include "shell/service_locator.h"

extern "C" __attribute__((visibility("default"))) int tarvex_app_start(
    const tarvex::channel::HostInterface* host)
{
    if (host == nullptr || host->contentArea == nullptr || host->messenger == nullptr) {
        return 1;
    }
    // The process's one root, on the process's one registry: it lives as long as the process.
    static tarvex::composition::CompositionRoot root(tarvex::shell::ServiceLocator::instance());
    root.start(*host);
    return 0;
}
