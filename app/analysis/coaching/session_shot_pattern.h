#pragma once

#include "training/series.h"
#include "training/shot.h"

#include <QList>

#include <optional>

namespace tarvex::analysis
{

// Two neighbouring shots of one series and the whole seconds between them.
struct ShotInterval {
    training::Shot before {};
    training::Shot after {};
    int seconds = 0;
    bool pause = false;
};

// One session as the coach reads it: the series that hold a shot and their shots that count (not
// undone, not a recovery placeholder, with finite position and score), and the shot intervals with
// their pauses, built on first use and then kept.
class SessionShotPattern
{
public:
    explicit SessionShotPattern(const QList<training::Series>& series);

    const QList<training::Series>& series() const { return m_series; }
    const QList<training::Shot>& shots() const { return m_shots; }
    const QList<ShotInterval>& shotIntervals() const;

private:
    QList<training::Series> m_series;
    QList<training::Shot> m_shots;
    mutable std::optional<QList<ShotInterval>> m_intervals;
};

// A shot the coach computes with.
bool countsForCoaching(const training::Shot& shot);

SessionShotPattern buildShotPattern(const QList<training::Series>& series);
QList<ShotInterval> nonPauseIntervals(const SessionShotPattern& pattern);
// The median of the intervals that are not pauses, rounded; none without one.
std::optional<int> medianIntervalSeconds(const SessionShotPattern& pattern);
// One total per series of the pattern: decimal or integer scores of its counted shots.
QList<double> seriesTotals(const QList<training::Series>& series, bool useDecimal);

// Score bands of a shot.
bool isLowShot(const training::Shot& shot);
bool isNine(const training::Shot& shot);
bool isTenOrMore(const training::Shot& shot);

} // namespace tarvex::analysis
