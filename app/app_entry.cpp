#include "channel/host_interface.h"
#include "composition/composition_root.h"
#include "shell/service_locator.h"

extern "C" __attribute__((visibility("default"))) int tarvex_app_start(
    const tarvex::channel::HostInterface* host)
{
    if (host == nullptr || host->contentArea == nullptr || host->messenger == nullptr) {
        return 1;
    }
    // The process's one registry and its root, owned here and handed on: they live as long as the
    // process, the root ending before the registry it fills.
    static tarvex::shell::ServiceLocator registry;
    static tarvex::composition::CompositionRoot root(registry);
    root.start(*host);
    return 0;
}
