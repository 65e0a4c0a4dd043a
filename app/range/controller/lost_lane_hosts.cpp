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
            hosts.insert(targetKeyHost(*lane.targetIp));
        }
    }
    return hosts;
}

} // namespace tarvex::range
