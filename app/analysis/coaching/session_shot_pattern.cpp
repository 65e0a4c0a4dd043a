/*
 * Turns raw series into the shots, intervals and totals that coaching computes with. One filter
 * decides which shots count, and it is applied again wherever a series is read, because the stored
 * series keep their uncounted shots. Intervals are built and marked for pauses on first request,
 * and the helpers for typical pace work on those that are not pauses.
 */
#include "analysis/coaching/session_shot_pattern.h"

#include "analysis/coaching/robust_stats.h"

#include <cmath>

namespace tarvex::analysis
{

namespace
{

QList<training::Shot> countedShotsOf(const training::Series& series)
{
    QList<training::Shot> shots;
    for (const training::Shot& shot : series.shots) {
        if (countsForCoaching(shot)) {
            shots.append(shot);
        }
    }
    return shots;
}

} // namespace

// The finite checks matter because a single NaN would spread through sums and means and upset
// sorting.
bool countsForCoaching(const training::Shot& shot)
{
    return !shot.wasUndone && !shot.isPlaceholder() && std::isfinite(shot.x) && std::isfinite(shot.y)
        && std::isfinite(shot.decimalScore);
}

SessionShotPattern::SessionShotPattern(const QList<training::Series>& series)
{
    for (const training::Series& s : series) {
        if (s.shots.isEmpty()) {
            continue;
        }
        m_series.append(s);
        m_shots.append(countedShotsOf(s));
    }
}

const QList<ShotInterval>& SessionShotPattern::shotIntervals() const
{
    if (m_intervals) {
        return *m_intervals;
    }
    QList<ShotInterval> intervals;
    for (const training::Series& series : m_series) {
        const QList<training::Shot> shots = countedShotsOf(series);
        for (qsizetype i = 1; i < shots.size(); ++i) {
            // Filtering came first, so an interval spans any uncounted shot between its two ends.
            // No interval crosses from one series to the next.
            const qint64 ms = shots[i].timestamp.toMSecsSinceEpoch() - shots[i - 1].timestamp.toMSecsSinceEpoch();
            intervals.append({ shots[i - 1], shots[i], static_cast<int>(ms / 1000), false });
        }
    }
    // Pauses need a second pass, as each long interval is compared with up to two neighbours on
    // both sides, which may belong to another series. With neighbours of 30, 35, 40 and 45 s the
    // median is 37.5, so 200 s is a pause (above 187.5) and 180 s is not.
    for (qsizetype i = 0; i < intervals.size(); ++i) {
        if (intervals[i].seconds <= 120) {
            continue;
        }
        QList<double> neighbours;
        for (qsizetype j : { i - 2, i - 1, i + 1, i + 2 }) {
            if (j >= 0 && j < intervals.size()) {
                neighbours.append(intervals[j].seconds);
            }
        }
        intervals[i].pause = neighbours.isEmpty() || intervals[i].seconds > 5.0 * medianOf(neighbours);
    }
    m_intervals = std::move(intervals);
    return *m_intervals;
}

SessionShotPattern buildShotPattern(const QList<training::Series>& series)
{
    return SessionShotPattern(series);
}

QList<ShotInterval> nonPauseIntervals(const SessionShotPattern& pattern)
{
    QList<ShotInterval> kept;
    for (const ShotInterval& interval : pattern.shotIntervals()) {
        if (!interval.pause) {
            kept.append(interval);
        }
    }
    return kept;
}

std::optional<int> medianIntervalSeconds(const SessionShotPattern& pattern)
{
    QList<double> seconds;
    for (const ShotInterval& interval : nonPauseIntervals(pattern)) {
        seconds.append(interval.seconds);
    }
    if (seconds.isEmpty()) {
        return std::nullopt;
    }
    // A median of 37.5 becomes 38, as halves round away from zero.
    return static_cast<int>(std::round(medianOf(seconds)));
}

QList<double> seriesTotals(const QList<training::Series>& series, bool useDecimal)
{
    QList<double> totals;
    const SessionShotPattern pattern = buildShotPattern(series);
    // Series without shots are dropped here, so an index into the totals can differ from one into
    // the input. A series whose shots all fail the filter stays, with a total of 0.
    for (const training::Series& s : pattern.series()) {
        double total = 0.0;
        for (const training::Shot& shot : countedShotsOf(s)) {
            total += useDecimal ? shot.decimalScore : shot.score;
        }
        totals.append(total);
    }
    return totals;
}

// A score of 0 falls in none of the three bands.
bool isLowShot(const training::Shot& shot)
{
    return shot.score >= 1 && shot.score <= 8;
}

bool isNine(const training::Shot& shot)
{
    return shot.score == 9;
}

bool isTenOrMore(const training::Shot& shot)
{
    return shot.score > 9;
}

} // namespace tarvex::analysis
