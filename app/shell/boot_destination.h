#pragma once

#include "shell/app_mode.h"

#include <QString>

namespace tarvex::shell
{

// The first screen of a start, chosen from the stored role.
enum class BootDestination { controllerHome, laneDisplay, tvDisplay, trainingDoor };

BootDestination destinationFor(AppMode mode);
// "BootDestination.laneDisplay"
QString toText(BootDestination destination);

} // namespace tarvex::shell
