#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace tarvex::range
{

class LaneManager;

// The sheet that moves a lane display: every lane as a tile with its state
// (free, in use, offline, current), five to a row. Completes with the chosen
// lane, or none when cancelled or dismissed; never the tablet's own lane.
QCoro::Task<std::optional<int>> showMoveLaneDisplaySheet(
    QWidget* context, int currentLane, QString tabletLabel, const LaneManager& lanes);

} // namespace tarvex::range
