#pragma once

#include "target/discovered_device.h"

#include <QList>

namespace tarvex::target
{
class NetworkScan;
}

namespace tarvex::simulation
{

// The targets a lineup can seat: the controller's connected targets, then the scan's others, by the
// lane number their names carry.
QList<target::DiscoveredDevice> availableLineupTargets(const target::NetworkScan* scan);

} // namespace tarvex::simulation
