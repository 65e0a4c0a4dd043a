#pragma once

#include "target/discovered_device.h"

#include <QMap>

namespace tarvex::range
{
class ControllerService;
}

namespace tarvex::simulation
{

// The targets the controller holds a link to now, by the lane number each link is on: a resumed run
// seats its shooters on them rather than on placeholders.
QMap<int, target::DiscoveredDevice> linkedLaneTargets(range::ControllerService& controller);

} // namespace tarvex::simulation
