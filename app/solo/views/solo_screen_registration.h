#pragma once

#include "training/session.h"
#include "training/session_timing_preset.h"

#include <QWidget>

#include <optional>

namespace tarvex::shell
{
class ServiceLocator;
struct ShellRoutes;
}

namespace tarvex::players
{
struct PlayerPages;
}

namespace tarvex::solo
{

struct SoloModeEngines;

// Builds the solo shooting screen with the locator's services and the modes' engines: its
// controller (owned by the screen) started, and the screen over it. The match selection it returns
// to opens the player pages handed in (none: the not-available pages).
QWidget* buildSoloScreen(shell::ServiceLocator& locator, const training::SessionTimingPreset& preset,
    const std::optional<training::Session>& resume, const SoloModeEngines& engines,
    const players::PlayerPages* pages = nullptr);

// Puts buildSoloScreen into the routes as the shell's solo screen builder, over the given engines
// and player pages, which must outlive it, and the resume hooks over the locator's session store.
void registerSoloScreen(shell::ServiceLocator& locator, const SoloModeEngines& engines,
    const players::PlayerPages& pages, shell::ShellRoutes& routes);

} // namespace tarvex::solo
