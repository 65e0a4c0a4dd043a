/*
 * Works out which match shots belong to a window and whether the seats have fired what they owe.
 * shotsOfWindow() cuts the window's part out of a lane's shot list, and both counting functions
 * build on it together with expectedShotsOf(). A lane's shots are placed by their position in the
 * list alone.
 */
#include "modes/range_simulation/finals_window_shots.h"

#include "modes/range_simulation/finals_clock_schedule.h"

#include <algorithm>

namespace tarvex::simulation
{

QList<training::Shot> shotsOfWindow(
    AcademyFinalsWindow window, int shotNumber, const range::ShotList& matchShots)
{
    // A half-open range of zero-based indexes: shot 11 becomes 10 to 11.
    std::size_t from = 0;
    std::size_t to = 0;
    switch (window) {
    case AcademyFinalsWindow::series1:
        to = 5;
        break;
    case AcademyFinalsWindow::series2:
        from = 5;
        to = 10;
        break;
    case AcademyFinalsWindow::single:
    case AcademyFinalsWindow::medal:
        if (shotNumber < 1) {
            return {};
        }
        from = static_cast<std::size_t>(shotNumber - 1);
        to = from + 1;
        break;
    default:
        return {};
    }
    QList<training::Shot> shots;
    // Stops at the shots that exist: a lane with 7 shots yields 2 for series 2.
    for (std::size_t i = from; i < std::min(to, matchShots.size()); ++i) {
        shots.append(matchShots.at(i));
    }
    return shots;
}

WindowShotCount windowShotCount(AcademyFinalsWindow window, int shotNumber,
    const QList<TxFinalsStanding>& standings, const LaneMatchShots& shotsOf)
{
    const int owed = expectedShotsOf(window);
    WindowShotCount count;
    // With no seats left to count, the result stays complete at 0 of 0.
    count.complete = true;
    for (const TxFinalsStanding& standing : standings) {
        if (standing.eliminated) {
            continue;
        }
        const int fired = static_cast<int>(
            shotsOfWindow(window, shotNumber, shotsOf ? shotsOf(standing.seat.lane) : range::ShotList())
                .size());
        count.fired += fired;
        count.expected += owed;
        // Judged seat by seat, so one lane's shots cannot cover for another's.
        count.complete = count.complete && fired >= owed;
    }
    return count;
}

bool realLanesOweShots(AcademyFinalsWindow window, int shotNumber, const QList<TxFinalsStanding>& standings,
    const LaneMatchShots& shotsOf)
{
    const int owed = expectedShotsOf(window);
    if (owed == 0) {
        return false;
    }
    return std::any_of(standings.begin(), standings.end(), [&](const TxFinalsStanding& standing) {
        // Ghosts never hold the window.
        return standing.seat.isReal() && !standing.finalRank
            && shotsOfWindow(window, shotNumber, shotsOf ? shotsOf(standing.seat.lane) : range::ShotList())
                   .size()
            < owed;
    });
}

} // namespace tarvex::simulation
