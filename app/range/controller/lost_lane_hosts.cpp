/*
 * Derives sets of target addresses from the lanes' current state and uses one of them to filter
 * the devices of a scan. Nothing is kept between calls, so a result holds only for the lanes as
 * they were at the call.
 */
#include "range/controller/lost_lane_hosts.h"

#include "range/controller/lane_manager.h"
#include "range/controller/target_socket_io.h"

namespace tarvex::range
{

QSet<QString> lostLaneTargetHosts(const LaneManager& lanes)
{
    QSet<QString> hosts;
    for (const LaneState& lane : lanes.allLanes()) {
        if (!lane.connected && lane.targetIp && !lane.targetIp->isEmpty()) {
            hosts.insert(*lane.targetIp);
            // Both the stored address and its targetKeyHost form go in, so a lookup by either one
            // matches.
            hosts.insert(targetKeyHost(*lane.targetIp));
        }
    }
    return hosts;
}

QSet<QString> connectedLaneLinkAddresses(const LaneManager& lanes)
{
    QSet<QString> addresses;
    for (const LaneState& lane : lanes.allLanes()) {
        if (!lane.connected || !lane.deviceInfo) {
            continue;
        }
        for (const std::optional<QString>& address : { lane.deviceInfo->staIp, lane.deviceInfo->ethIp }) {
            if (address && !address->isEmpty() && *address != QLatin1String("0.0.0.0")) {
                addresses.insert(*address);
            }
        }
    }
    return addresses;
}

QList<target::DiscoveredDevice> withoutConnectedLanesOtherLinks(
    const QList<target::DiscoveredDevice>& devices, const LaneManager& lanes)
{
    QSet<QString> otherLinks = connectedLaneLinkAddresses(lanes);
    for (const LaneState& lane : lanes.allLanes()) {
        if (lane.connected && lane.targetIp && !lane.targetIp->isEmpty()) {
            // Done after every lane's addresses were collected. A lane dialled at A whose target
            // reported A and B leaves only B to be dropped.
            otherLinks.remove(targetKeyHost(*lane.targetIp));
        }
    }
    QList<target::DiscoveredDevice> kept;
    for (const target::DiscoveredDevice& device : devices) {
        if (!otherLinks.contains(device.ip)) {
            kept.append(device);
        }
    }
    return kept;
}

} // namespace tarvex::range
