#pragma once

#include "range/controller/lane_state.h"

#include <optional>
#include <vector>

namespace tarvex::range
{

// Match shots that fill the series at seriesIndex: finals 5, 5, then 2; else
// 5 for the 25 m events and 10 for the others.
int laneSeriesSize(
    std::optional<training::EventType> event, std::optional<SessionType> sessionType, qint64 seriesIndex);

// Adds a copy of the shot (its index the list's length, distance, angle and
// flags cleared) to the series, unless the same time and position is there.
void addShotToSeries(training::Series& series, const training::Shot& shot, bool isSighting = false);

// The series of a match-shot list: runs of their size, then an empty series
// when the last one is full; one empty series for no shots.
SeriesList rebuildSeries(const std::vector<training::Shot>& matchShots,
    std::optional<training::EventType> event, std::optional<SessionType> sessionType);

// count empty series numbered 0 upwards.
SeriesList emptySeries(int count);

} // namespace tarvex::range
