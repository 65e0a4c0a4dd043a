#pragma once

#include "shell/controller_session.h"
#include "shell/ui/role_screens.h"
#include "shell/ui/solo_screen_route.h"

namespace tarvex::shell
{

// Where the shell's screens lead that modules above the shell build: filled by whoever composes
// the application before the first screen opens, and read through the navigator that carries
// it. An empty entry opens a page saying the part is not available (or, for the teardown, leaves
// nothing to tear down). Whoever owns it must outlive every navigator that carries it.
struct ShellRoutes {
    SoloScreenFactory soloScreen;
    SoloResumeHooks soloResume;
    ControllerTeardown controllerTeardown;
    RoleScreens roles;
};

} // namespace tarvex::shell
