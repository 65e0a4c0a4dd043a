#pragma once

#include "modes/range_simulation/records/tx_finals_clock_view.h"
#include "modes/range_simulation/records/tx_finals_standing.h"
#include "platform/json.h"
#include "range/controller/lane_state.h"
#include "display_protocol/tv_view_data.h"

#include <QHash>

#include <functional>

namespace tarvex::simulation
{

// What the TVs are shown of a range final at one moment.
struct TxFinalsTvInput {
    TxFinalsClockView clock;
    QString commandLine;
    QList<TxFinalsStanding> standings;
    // The lane's match and sighting shots; an unknown lane has none.
    std::function<range::ShotList(int lane)> matchShotsOf;
    std::function<range::ShotList(int lane)> sightingShotsOf;
    QHash<int, Json> liveBio;
    QHash<int, Json> shotBio;
    QList<int> tieLanes;
    bool complete = false;
    bool aborted = false;
    bool rifle = false;
    QString subtitle;
    int holdSeconds = 6;
};

// "aborted", "complete", "shootOff", else by the effective window.
QString finalsStage(const TxFinalsClockView& clock, bool tiePending, bool complete, bool aborted);
// "LOAD" in the LOAD phase, else the window's label.
QString tvCountdownLabel(const TxFinalsClockView& clock);
// The lane display's label of a firing window; empty otherwise.
QString laneTimerLabel(AcademyFinalsWindow window, int shotNumber);
// The relay copy of the lane timer goes only on these seconds.
bool isLaneTimerCue(int remainingSeconds);
// {"betweenSeries", "entries"}; without standings the empty form.
Json laneStandingsPayload(const QList<TxFinalsStanding>& standings, bool betweenSeries);
Json emptyLaneStandingsPayload();
// The seats still in by rank, then the eliminated ones by final rank.
QList<TxFinalsStanding> tvRankingOrder(const QList<TxFinalsStanding>& standings);
display_protocol::TvFinalsState txFinalsTvState(const TxFinalsTvInput& input);

} // namespace tarvex::simulation
