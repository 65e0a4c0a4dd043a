#pragma once

#include "target/discovered_device.h"

#include <QList>
#include <QSet>
#include <QString>

namespace tarvex::range
{

class LaneManager;

// The keys and hosts of the targets of lanes that lost them: the reconnect tick dials each of them,
// and a scan's probe of the same address would be a second attempt on it at once (a moved target is
// looked for at other addresses).
QSet<QString> lostLaneTargetHosts(const LaneManager& lanes);

// The station and Ethernet addresses that the targets of connected lanes reported in their ECHO
// reply: a target on both links answers on either, and a probe of the other one would open a
// second connection to a target in use. Empty addresses and "0.0.0.0" name no link.
QSet<QString> connectedLaneLinkAddresses(const LaneManager& lanes);

// The devices a scan found, less those that are a connected lane's target heard on its other link:
// that is the target in use, not another one to offer. A connected lane's target at the address the
// lane dialled stays in the list.
QList<target::DiscoveredDevice> withoutConnectedLanesOtherLinks(
    const QList<target::DiscoveredDevice>& devices, const LaneManager& lanes);

} // namespace tarvex::range
