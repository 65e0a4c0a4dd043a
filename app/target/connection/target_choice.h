#pragma once

#include "target/connection/display_target.h"
#include "target/discovered_device.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvex::target
{

// The lane number of a found target: the digits after "LANE" in its name,
// else the first number in its name, else read from its address; 0 when
// nothing can be read.
int parseLaneNumber(const DiscoveredDevice& device);
// "LANE 05", "LANE 12", "LANE 112".
QString laneTileTitle(const DiscoveredDevice& device);

// The lane tablet's automatic pick: with a saved target, the found target at
// its address or none; without one, the only target found, else none.
std::optional<DiscoveredDevice> pickAutoConnectTarget(
    const QList<DiscoveredDevice>& found, const std::optional<DisplayTarget>& saved);

} // namespace tarvex::target
