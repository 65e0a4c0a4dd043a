#pragma once

#include "players/player.h"
#include "range/controller/controller_enums.h"
#include "training/event_type.h"
#include "training/session_enums.h"

#include <QList>
#include <QMetaType>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <functional>

namespace tarvex::range
{

class ControllerService;
class LaneManager;

// One shooter, event and session type for every quick-start lane.
struct QuickStartChoice {
    players::Player player;
    training::EventType event = training::EventType::airPistol10m;
    SessionType sessionType = SessionType::unlimited;
};

// How the choice reaches the lanes: each lane is assigned in turn, then all are started together.
struct QuickStartLaneSteps {
    std::function<void(int lane, const QuickStartChoice& choice)> assign;
    // True when the lane's target acknowledged.
    std::function<QCoro::Task<bool>(int lane, training::MatchPhase phase)> start;
};

// Connected lanes with a target address, in the registry's order; only the selected ones when
// lanes are selected.
QList<int> quickStartLanes(const LaneManager& lanes, const QSet<int>& selected = {});
// Unlimited goes straight to the match; the counted types begin with sighting.
training::MatchPhase quickStartPhase(SessionType type);
// "Started <n> lanes: <short code> / <session label>".
QString quickStartNotice(int laneCount, const QuickStartChoice& choice);

// The controller's road: the lane gets the shooter, event and session type (ISSF rules, decimal scoring
// where the event allows it, as outside a competition) and its session configuration is sent; the
// start waits for the lane display's acknowledgement and starts the lane either way. The dashboard
// may put its own start (with the lane's training record) in place of start.
QuickStartLaneSteps controllerQuickStartSteps(ControllerService& controller);

// Assigns the choice to every lane in order, then starts them all at once and waits for every start.
// Returns the number of lanes started.
QCoro::Task<int> startLanesFromQuickStartAll(
    QList<int> lanes, QuickStartChoice choice, QuickStartLaneSteps steps);

} // namespace tarvex::range

Q_DECLARE_METATYPE(tarvex::range::QuickStartChoice)
