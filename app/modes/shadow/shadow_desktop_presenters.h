#pragma once

#include "modes/shadow/shadow_finals_desktop.h"
#include "modes/shadow/shadow_match_desktop.h"

namespace tarvex::shadow
{

// What the two desktop races show and play. The application owns one: the shadow screens fill it
// when they are installed, and each race the solo screen starts takes what it holds then.
struct ShadowDesktopPresenters {
    ShadowMatchDesktopPresenter match;
    ShadowFinalsDesktopPresenter finals;
};

} // namespace tarvex::shadow
