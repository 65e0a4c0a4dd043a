/*
 * Merges two sources into one list without duplicates: the targets of the controller's connected
 * lanes and the devices a network scan found. Lanes go in first, so where both know a device the
 * lane's entry and its label win. Either source may be absent; with neither the list is empty.
 */
#include "modes/range_simulation/ui/lineup_targets.h"

#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/controller/lost_lane_hosts.h"
#include "range/controller/target_links.h"
#include "range/registry/range_registry.h"
#include "target/network_scan.h"

#include <algorithm>

namespace tarvex::simulation
{

QList<target::DiscoveredDevice> availableLineupTargets(const target::NetworkScan* scan)
{
    QList<target::DiscoveredDevice> targets;
    QStringList keys;
    QList<target::DiscoveredDevice> found = scan ? scan->devices() : QList<target::DiscoveredDevice>();
    if (std::shared_ptr<range::ControllerService> controller = range::runningControllerService()) {
        // A lane's target on two links answers the scan on the other one too: it is listed once, as
        // the lane's target.
        found = range::withoutConnectedLanesOtherLinks(found, controller->lanes());
        for (const range::LaneState& lane : controller->lanes().getConnectedLanes()) {
            // Without an address there is no device to build, so such a lane is left out.
            if (!lane.targetIp || lane.targetIp->isEmpty()) {
                continue;
            }
            target::DiscoveredDevice device;
            device.ip = *lane.targetIp;
            device.port = static_cast<int>(lane.targetPort);
            device.name = controller->targetLabel(static_cast<int>(lane.lane));
            keys.append(device.key());
            targets.append(device);
        }
    }
    for (const target::DiscoveredDevice& device : std::as_const(found)) {
        if (!keys.contains(device.key())) {
            keys.append(device.key());
            targets.append(device);
        }
    }
    // The sort is stable, so targets with the same lane number keep the order they were added in:
    // the lane's entry before the scan's.
    std::stable_sort(targets.begin(), targets.end(), [](const auto& a, const auto& b) {
        return range::TargetLinks::parseLaneNumber(a) < range::TargetLinks::parseLaneNumber(b);
    });
    return targets;
}

} // namespace tarvex::simulation
