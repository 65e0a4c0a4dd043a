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

namespace tarvex::solo
{

struct SoloModeEngines;

// Builds the solo shooting screen with the registry's services and the modes' engines: its
// controller (owned by the screen) started, and the screen over it.
QWidget* buildSoloScreen(const training::SessionTimingPreset& preset,
    const std::optional<training::Session>& resume, const SoloModeEngines& engines);

// Puts buildSoloScreen into the routes as the shell's solo screen builder, over the given engines,
// which must outlive it, and the resume hooks over the locator's session store.
void registerSoloScreen(shell::ServiceLocator& locator, const SoloModeEngines& engines, shell::ShellRoutes& routes);

} // namespace tarvex::solo
