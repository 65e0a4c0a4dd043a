#pragma once

#include "training/session.h"
#include "training/session_timing_preset.h"

#include <QWidget>

#include <optional>

namespace tarvex::shell
{
class ServiceLocator;
}

namespace tarvex::solo
{

// Builds the solo shooting screen with the registry's services: its controller
// (owned by the screen) started, and the screen over it.
QWidget* buildSoloScreen(
    const training::SessionTimingPreset& preset, const std::optional<training::Session>& resume);

// Puts buildSoloScreen in as the shell's solo screen builder.
void registerSoloScreen(shell::ServiceLocator& locator);

} // namespace tarvex::solo
