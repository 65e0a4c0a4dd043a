/*
 * Lists the lanes a tablet can be moved to and words the questions for moving or disconnecting it.
 * The list reflects the lane registry at the moment of the call, and the lane texts share one
 * two-digit format.
 */
#include "range/dashboard/lane_move_options.h"

#include "range/controller/lane_manager.h"

#include <algorithm>

namespace tarvex::range
{

namespace
{

// Pads to at least two digits: 4 gives "04", 12 gives "12", and 100 stays "100".
QString twoDigitLane(int lane)
{
    return QStringLiteral("%1").arg(lane, 2, 10, QLatin1Char('0'));
}

} // namespace

QList<LaneMoveOption> laneMoveOptions(int currentLane, const LaneManager& lanes)
{
    QList<int> numbers = lanes.laneNumbers();
    // With registry lanes 3 and 1 and current lane 7, the sorted result is 1, 3, 7.
    if (!numbers.contains(currentLane)) {
        numbers.append(currentLane);
    }
    std::sort(numbers.begin(), numbers.end());
    QList<LaneMoveOption> options;
    for (int lane : std::as_const(numbers)) {
        LaneMoveOption option { lane, LaneMoveStatus::offline };
        const LaneState* state = lanes.lanePointer(lane);
        // Tested first, so the current lane keeps this status even when it is disconnected, in
        // session or missing from the registry.
        if (lane == currentLane) {
            option.status = LaneMoveStatus::current;
        } else if (state == nullptr || !state->connected) {
            option.status = LaneMoveStatus::offline;
        } else {
            option.status = state->isSessionActive ? LaneMoveStatus::inUse : LaneMoveStatus::free;
        }
        options.append(option);
    }
    return options;
}

QString laneMoveTileLabel(int lane)
{
    return QStringLiteral("Lane ") + twoDigitLane(lane);
}

QString reassignQuestion(const QString& tabletName, int fromLane, int toLane)
{
    return QStringLiteral("Reassign ") + tabletName + QStringLiteral(" from Lane ") + twoDigitLane(fromLane)
        + QStringLiteral(" → Lane ") + twoDigitLane(toLane) + u'?';
}

QString kickQuestion(const QString& tabletName)
{
    return tabletName
        + QStringLiteral(
            " will be disconnected. It will auto-reconnect unless the operator removes it from the network.");
}

} // namespace tarvex::range
