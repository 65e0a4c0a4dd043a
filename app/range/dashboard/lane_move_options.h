#pragma once

#include <QList>
#include <QString>

namespace tarvex::range
{

class LaneManager;

enum class LaneMoveStatus { current, offline, free, inUse };

struct LaneMoveOption {
    int lane = 0;
    LaneMoveStatus status = LaneMoveStatus::offline;
    bool selectable() const { return status == LaneMoveStatus::free || status == LaneMoveStatus::inUse; }
};

// Every lane of the registry in ascending order (the tablet's current lane added
// when missing), each with its status; the current lane is never selectable.
QList<LaneMoveOption> laneMoveOptions(int currentLane, const LaneManager& lanes);
// "Lane 04"
QString laneMoveTileLabel(int lane);
// "Reassign Lane05 from Lane 05 → Lane 07?"
QString reassignQuestion(const QString& tabletName, int fromLane, int toLane);
// "Lane05 will be disconnected. It will auto-reconnect unless the operator removes it from the network."
QString kickQuestion(const QString& tabletName);

} // namespace tarvex::range
