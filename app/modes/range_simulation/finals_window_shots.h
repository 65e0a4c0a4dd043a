#pragma once

#include "modes/range_simulation/records/tx_finals_standing.h"
#include "range/controller/lane_state.h"

#include <functional>

namespace tarvex::simulation
{

// The lane's match shots by lane number; an unknown lane has none.
using LaneMatchShots = std::function<range::ShotList(int lane)>;

// Series 1: the first 5 match shots; series 2: shots 6 to 10; a single or medal window: the shot of
// that number when there is one; no shots otherwise.
QList<training::Shot> shotsOfWindow(
    AcademyFinalsWindow window, int shotNumber, const range::ShotList& matchShots);

// The seats still shooting (no final rank, or a medal decided) and what they owe in the window.
struct WindowShotCount {
    bool complete = false;
    int fired = 0;
    int expected = 0;

    bool operator==(const WindowShotCount&) const = default;
};
WindowShotCount windowShotCount(AcademyFinalsWindow window, int shotNumber,
    const QList<TxFinalsStanding>& standings, const LaneMatchShots& shotsOf);

// Whether a real seat still in holds fewer shots of a series, single or medal window than it owes.
bool realLanesOweShots(AcademyFinalsWindow window, int shotNumber, const QList<TxFinalsStanding>& standings,
    const LaneMatchShots& shotsOf);

} // namespace tarvex::simulation
