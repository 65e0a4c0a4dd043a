/*
 * Reads the flag before setting it, so a repeated activation does not run the hook again; the hook
 * already finds the role active.
 */
#include "shell/process_hooks.h"

#include "shell/process_state.h"

namespace tarvex::shell
{

void activateController(const ProcessHooks* hooks)
{
    const bool starting = !controllerActive();
    setControllerActive(true);
    if (starting && hooks != nullptr && hooks->onControllerActivated) {
        hooks->onControllerActivated();
    }
}

} // namespace tarvex::shell
