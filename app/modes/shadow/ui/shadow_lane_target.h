#pragma once

#include "lane_display/display_state.h"
#include "modes/mode_timers.h"
#include "training/shot.h"

#include <QList>

namespace tarvex::lane_display
{
class LaneModeViews;
} // namespace tarvex::lane_display

namespace tarvex::shadow
{

// The finals stage the lane's current series number falls in: 0 up to series 1, 1 for series 2,
// one stage per two series from series 3, the gold stage 8 above series 16.
int shadowFinalsStageOfSeries(int seriesNumber);

// The medalist's shots the lane's target shows: none while sighting shots are shown, the revealed
// shots of the current stage during the race, every revealed shot once the session is over.
QList<training::Shot> shadowFinalsOpponentShots(
    const lane_display::DisplayState& state, const QList<QList<training::Shot>>& opponentStageShots);

// The athlete's shots the lane's target shows in Vidovu Rizod: none while sighting shots are shown,
// otherwise the revealed shots of the series the lane shows.
QList<training::Shot> shadowMatchOpponentShots(
    const lane_display::DisplayState& state, const QList<QList<training::Shot>>& opponentSeriesShots);

// Puts the shadow target view in the lane's target panel while a Rizuro Vorize race runs.
void installShadowLaneTargetView(lane_display::LaneModeViews& views, modes::ModeTimerSource& timers);
// The same while a Vidovu Rizod race runs.
void installShadowMatchLaneTargetView(lane_display::LaneModeViews& views, modes::ModeTimerSource& timers);

} // namespace tarvex::shadow
