#pragma once

#include "training/match_mode.h"
#include "training/series.h"
#include "training/shot.h"

#include <QList>
#include <QString>

namespace tarvex::training
{

// One series' share of a session's shots: indexes start (inclusive) to end (exclusive).
struct SeriesWindow {
    int start = 0;
    int end = 0;

    int size() const { return end - start; }
    bool operator==(const SeriesWindow& other) const = default;
};

// Consecutive windows over total shots: seriesSize shots each, the last one cut at the total; in
// the finals modes 5 for the first two windows and 2 for every later one. seriesSize must be at
// least 1.
QList<SeriesWindow> seriesWindows(int total, int seriesSize, MatchMode mode);

// The series' sighting shots followed by its match shots.
QList<Shot> allShotsOfSeries(const Series& series);

// The series of a finished lane session: a sighting series first (index 0) holding all sighting
// shots when there are any, then one series per window of the match shots, indexed on from there.
// Shots are renumbered by their position in their series; each series gets a new random id and the
// totals of its match shots.
QList<Series> buildSavedSeries(const QString& sessionId, const QList<Shot>& matchShots,
    const QList<Shot>& sightingShots, int shotsPerSeries, MatchMode mode);

} // namespace tarvex::training
