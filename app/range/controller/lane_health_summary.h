#pragma once

#include <QList>

#include <chrono>

namespace tarvex::target
{
class ConnectionHealth;
} // namespace tarvex::target

namespace tarvex::range
{

// One lane's link record for the dashboard's connection log.
struct LaneHealthSummary {
    int lane = 0;
    int disconnects = 0;
    std::chrono::milliseconds totalDowntime { 0 };
    bool currentlyDown = false;
};

LaneHealthSummary laneHealthSummary(const target::ConnectionHealth& health, int lane);
// Every lane with a disconnection or a down-since time, most disconnects first.
QList<LaneHealthSummary> laneHealthSummaries(const target::ConnectionHealth& health);
// Recorded events of the disconnected type.
int disconnectEventCount(const target::ConnectionHealth& health);

} // namespace tarvex::range
