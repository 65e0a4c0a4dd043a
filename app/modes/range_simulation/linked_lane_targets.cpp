/*
 * Turns the controller's current links into a fresh map from lane number to device record. The
 * link table supplies the target keys and lanes, each key is split into address and port, and the
 * controller supplies the name for the lane.
 */
#include "modes/range_simulation/linked_lane_targets.h"

#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/controller/target_links.h"

#include <QDateTime>

namespace tarvex::simulation
{

QMap<int, target::DiscoveredDevice> linkedLaneTargets(range::ControllerService& controller)
{
    QMap<int, target::DiscoveredDevice> linked;
    const range::TargetLinks& links = controller.links();
    for (const QString& key : links.targetKeys()) {
        const std::optional<int> lane = links.laneForIp(key);
        if (!lane) {
            continue;
        }
        // The key is hostPortLabel of the target's address and port: the port is written only when
        // it is not the protocol's.
        target::DiscoveredDevice device;
        device.ip = key;
        const qsizetype colon = key.lastIndexOf(QLatin1Char(':'));
        bool numeric = false;
        const int port = colon > 0 ? key.mid(colon + 1).toInt(&numeric) : 0;
        // With "host:8080" the address becomes "host" and the port 8080. With "host:abc" or
        // "host:70000" the whole key stays the address and the port keeps the record's own
        // default.
        if (numeric && port > 0 && port <= 65535) {
            device.ip = key.left(colon);
            device.port = port;
        }
        device.name = controller.targetLabel(*lane);
        device.lastSeen = QDateTime::currentDateTimeUtc();
        // Inserting replaces an earlier entry, so if two keys share a lane the later key wins.
        linked.insert(*lane, device);
    }
    return linked;
}

} // namespace tarvex::simulation
