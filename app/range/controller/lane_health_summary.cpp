/*
 * Builds per-lane link summaries from a ConnectionHealth object, for a single lane or for the
 * lanes that have a disconnect count or a down-since entry. The list version gathers lane numbers
 * first and then reuses the single-lane function, where a missing count or downtime reads as zero.
 */
#include "range/controller/lane_health_summary.h"

#include "target/connection_health.h"

#include <QSet>

#include <algorithm>

namespace tarvex::range
{

LaneHealthSummary laneHealthSummary(const target::ConnectionHealth& health, int lane)
{
    LaneHealthSummary summary;
    summary.lane = lane;
    summary.disconnects = health.disconnectCount().value(lane, 0);
    summary.totalDowntime = health.totalDowntime().value(lane, std::chrono::milliseconds(0));
    summary.currentlyDown = health.downSince().contains(lane);
    return summary;
}

QList<LaneHealthSummary> laneHealthSummaries(const target::ConnectionHealth& health)
{
    // A lane can appear in both maps, so a set keeps it from being listed twice.
    QSet<int> lanes;
    const auto counts = health.disconnectCount();
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        lanes.insert(it.key());
    }
    const auto down = health.downSince();
    for (auto it = down.constBegin(); it != down.constEnd(); ++it) {
        lanes.insert(it.key());
    }
    QList<LaneHealthSummary> summaries;
    for (int lane : std::as_const(lanes)) {
        summaries.append(laneHealthSummary(health, lane));
    }
    // QSet iteration order is unspecified, so ties need the lane number to give a repeatable list:
    // lanes 4 and 2 with 3 disconnects each come out as 2, 4.
    std::stable_sort(
        summaries.begin(), summaries.end(), [](const LaneHealthSummary& a, const LaneHealthSummary& b) {
            return a.disconnects != b.disconnects ? a.disconnects > b.disconnects : a.lane < b.lane;
        });
    return summaries;
}

int disconnectEventCount(const target::ConnectionHealth& health)
{
    int count = 0;
    for (const target::ConnectionEvent& event : health.events()) {
        count += event.eventType == target::ConnectionEventType::disconnected ? 1 : 0;
    }
    return count;
}

} // namespace tarvex::range
