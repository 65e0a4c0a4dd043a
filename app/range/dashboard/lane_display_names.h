#pragma once

#include "range/display_link/lane_display_client.h"

#include <QColor>
#include <QString>

#include <vector>

namespace tarvex::range
{

class LaneDisplayRegistry;

// "Lane05", then "Lane05a" … "Lane05z" and "Lane05+27" for the later tablets of one
// lane by connection time. Worked out at every use: a letter moves up when an
// earlier tablet of the lane leaves.
QString laneDisplayName(const LaneDisplayRegistry& registry, const LaneDisplayClient& client);
// "Lane05" for lane 5, "Lane123" for lane 123.
QString laneDisplayBaseName(int lane);

// The panel's order: by lane, then by connection time.
std::vector<LaneDisplayClientPtr> sortedLaneDisplays(const LaneDisplayRegistry& registry);

// How recently a tablet was heard from: "Synced" up to 4 s, else "12s ago";
// green up to 10 s, amber up to 30 s, red beyond.
struct LaneDisplayFreshness {
    QString text;
    QColor colour;
};
LaneDisplayFreshness laneDisplayFreshness(qint64 ageSeconds);
// Whole seconds between two epoch-millisecond times, truncated, never negative.
qint64 wholeSecondsBetween(qint64 fromMs, qint64 toMs);

// The distinct lanes of the registry's tablets, in the order they first appear.
QList<int> laneDisplayLanes(const LaneDisplayRegistry& registry);

} // namespace tarvex::range
