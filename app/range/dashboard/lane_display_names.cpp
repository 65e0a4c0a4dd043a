/*
 * Derives names, order and freshness for the lane display tablets from what the registry holds at
 * the moment of the call. A name depends on the tablet's rank by connection time among those of
 * its lane, and sortedLaneDisplays uses the same time within a lane, so list and letters agree.
 * The registry's list may contain null entries, which every loop here skips.
 */
#include "range/dashboard/lane_display_names.h"

#include "range/display_link/lane_display_registry.h"

#include <algorithm>

namespace tarvex::range
{

QString laneDisplayBaseName(int lane)
{
    return QStringLiteral("Lane") + QStringLiteral("%1").arg(lane, 2, 10, QLatin1Char('0'));
}

QString laneDisplayName(const LaneDisplayRegistry& registry, const LaneDisplayClient& client)
{
    const QString base = laneDisplayBaseName(client.lane);
    std::vector<LaneDisplayClientPtr> siblings;
    for (const LaneDisplayClientPtr& other : registry.clients()) {
        if (other && other->lane == client.lane) {
            siblings.push_back(other);
        }
    }
    if (siblings.size() < 2) {
        return base;
    }
    // Tablets with equal connection times keep the registry's order, so the sort itself never
    // swaps their names.
    std::stable_sort(
        siblings.begin(), siblings.end(), [](const LaneDisplayClientPtr& a, const LaneDisplayClientPtr& b) {
            return a->connectedAtMs < b->connectedAtMs;
        });
    // The match is by object address, not by content: the client passed in must be the very object
    // the registry holds. A copy is not found and gets the plain lane name.
    const auto at = std::find_if(siblings.begin(), siblings.end(),
        [&client](const LaneDisplayClientPtr& other) { return other.get() == &client; });
    const auto position = at == siblings.end() ? 0 : static_cast<int>(at - siblings.begin());
    if (position == 0) {
        return base;
    }
    // Rank 1 gives "a" and rank 26 gives "z"; from 27 on the rank itself is written, because the
    // letters have run out.
    if (position <= 26) {
        return base + QChar(u'a' + position - 1);
    }
    return base + u'+' + QString::number(position);
}

std::vector<LaneDisplayClientPtr> sortedLaneDisplays(const LaneDisplayRegistry& registry)
{
    std::vector<LaneDisplayClientPtr> sorted;
    for (const LaneDisplayClientPtr& client : registry.clients()) {
        if (client) {
            sorted.push_back(client);
        }
    }
    std::stable_sort(
        sorted.begin(), sorted.end(), [](const LaneDisplayClientPtr& a, const LaneDisplayClientPtr& b) {
            return a->lane != b->lane ? a->lane < b->lane : a->connectedAtMs < b->connectedAtMs;
        });
    return sorted;
}

LaneDisplayFreshness laneDisplayFreshness(qint64 ageSeconds)
{
    LaneDisplayFreshness freshness;
    // Text and colour have separate bounds, so an age of 7 seconds reads "7s ago" but is still
    // green.
    freshness.text = ageSeconds <= 4 ? QStringLiteral("Synced") : QStringLiteral("%1s ago").arg(ageSeconds);
    if (ageSeconds <= 10) {
        freshness.colour = QColor(0x3F, 0xB9, 0x50);
    } else if (ageSeconds <= 30) {
        freshness.colour = QColor(0xD2, 0x99, 0x22);
    } else {
        freshness.colour = QColor(0xF8, 0x51, 0x49);
    }
    return freshness;
}

qint64 wholeSecondsBetween(qint64 fromMs, qint64 toMs)
{
    // If the clock was set back between the two times, the result is 0 rather than a negative age.
    // A gap of 1,999 ms counts as 1 second.
    return std::max<qint64>(0, (toMs - fromMs) / 1000);
}

QList<int> laneDisplayLanes(const LaneDisplayRegistry& registry)
{
    QList<int> lanes;
    for (const LaneDisplayClientPtr& client : registry.clients()) {
        if (client && !lanes.contains(client->lane)) {
            lanes.append(client->lane);
        }
    }
    return lanes;
}

} // namespace tarvex::range
