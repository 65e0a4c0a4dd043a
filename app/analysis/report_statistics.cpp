/*
 * Reduces sessions and series to the figures that the match report and the cross-session trends
 * show. A stored session is worked out shot by shot from its match shots, while an analysed
 * session already carries its totals and is only copied across. Lists of analyses are filtered,
 * sorted and cut before conversion, so the points come out in time order. The functions share no
 * state and depend only on their arguments.
 */
#include "analysis/report_statistics.h"

#include "analysis/coaching/clock_hours.h"
#include "training/shot_group_stats.h"

#include <algorithm>
#include <cmath>

namespace tarvex::analysis
{

namespace
{

// Both limits are inclusive; a gap outside them is dropped from the mean, not clamped.
constexpr double kShortestInterval = 3.0;
constexpr double kLongestInterval = 120.0;

int reportPageCapOf(training::MatchMode mode, int halfSeries)
{
    using training::MatchMode;
    // The first two modes hand back halfSeries itself, so their series pages grow with the session
    // instead of stopping at a fixed number.
    switch (mode) {
    case MatchMode::practice:
    case MatchMode::txAcademy:
        return halfSeries;
    case MatchMode::match40:
        return 2;
    case MatchMode::finals:
    case MatchMode::txFinalsComp:
    case MatchMode::shadowFinals:
        return 5;
    case MatchMode::match60:
    case MatchMode::catchMe:
    case MatchMode::txSpread:
    case MatchMode::shadowMatch:
    case MatchMode::championshipSim:
    case MatchMode::rankMe:
        return 3;
    }
    return 3;
}

double reportFiniteOrZero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

} // namespace

ReportShotCounts countReportShots(const QList<training::Series>& series)
{
    ReportShotCounts counts;
    for (const training::Series& one : series) {
        for (const training::Shot& shot : one.shots) {
            if (shot.type != training::ShotType::match) {
                continue;
            }
            // The map inserts a zero for a score seen for the first time, so a score nobody shot
            // has no key.
            ++counts.scoreCounts[shot.score];
            if (shot.isInnerTen) {
                ++counts.innerTens;
            }
            // A position that is not a number points in no direction.
            if (std::isfinite(shot.x) && std::isfinite(shot.y)) {
                ++counts.clockCounts[clockHourOf(shot.x, shot.y)];
            }
        }
    }
    return counts;
}

int reportPageCount(training::MatchMode matchType, int seriesCount)
{
    // Rounds up so that an odd last series still gets a page: 5 series give (5 + 1) / 2 = 3. A
    // negative count is taken as 0.
    const int halfSeries = (std::max(seriesCount, 0) + 1) / 2;
    const int cap = reportPageCapOf(matchType, halfSeries);
    // A match60 of 4 series needs 2 pages, below its cap of 3, and ends at 2 + 3 = 5; with 10
    // series the cap holds it at 3 + 3 = 6.
    const int seriesPages = halfSeries < cap ? std::max(halfSeries, 1) : cap;
    return seriesPages + 3;
}

TrendPoint trendPointFromSession(const training::Session& session)
{
    TrendPoint point;
    point.score = reportFiniteOrZero(session.totalDecimalScore);
    QList<training::Shot> shots;
    for (const training::Series& series : session.series) {
        qsizetype matchShots = 0;
        for (const training::Shot& shot : series.shots) {
            if (shot.type == training::ShotType::match) {
                shots.append(shot);
                ++matchShots;
            }
        }
        // A series without match shots adds no score, so a sighting series does not show up as a
        // low one.
        if (matchShots > 0) {
            point.seriesScores.append(reportFiniteOrZero(series.decimalTotalScore));
        }
    }
    if (shots.isEmpty()) {
        return point;
    }
    // A stored position that is not a number has no place in the group; its time still counts.
    QList<training::Shot> placed;
    for (const training::Shot& shot : shots) {
        if (std::isfinite(shot.x) && std::isfinite(shot.y)) {
            placed.append(shot);
        }
    }
    // The group's figures as every screen and document gives them: the hits' mean point, their
    // mean distance from it and the smallest circle around them.
    const training::ShotGroupStats group(placed);
    point.mpiX = group.mpiX;
    point.mpiY = group.mpiY;
    point.meanRadiusMm = group.meanRadiusMm;
    point.groupSizeMm = group.groupSizeMm;

    if (shots.size() >= 2) {
        QList<qint64> times;
        for (const training::Shot& shot : shots) {
            times.append(shot.timestamp.toMSecsSinceEpoch());
        }
        // Sorting makes every difference a gap between neighbours in time, whatever the stored
        // order. Times of 0, 20, 22 and 200 seconds give gaps of 20, 2 and 178; only the first is
        // kept and the mean is 20. When none is kept, the interval stays unset here.
        std::sort(times.begin(), times.end());
        double sum = 0.0;
        int kept = 0;
        for (qsizetype i = 1; i < times.size(); ++i) {
            const double seconds = static_cast<double>(times[i] - times[i - 1]) / 1000.0;
            if (seconds >= kShortestInterval && seconds <= kLongestInterval) {
                sum += seconds;
                ++kept;
            }
        }
        if (kept > 0) {
            point.meanIntervalSec = sum / kept;
        }
    }
    return point;
}

TrendPoint trendPointFromAnalysis(const SessionAnalysis& analysis)
{
    TrendPoint point;
    point.score = analysis.totalDecimalScore;
    point.groupSizeMm = analysis.groupSize;
    point.mpiX = analysis.mpiX;
    point.mpiY = analysis.mpiY;
    point.meanRadiusMm = analysis.meanRadius;
    if (analysis.avgInterval > 0.0) {
        point.meanIntervalSec = analysis.avgInterval;
    }
    for (const SeriesAnalysis& series : analysis.series) {
        if (!series.sightingOnly) {
            point.seriesScores.append(series.decimalTotal);
        }
    }
    return point;
}

QList<TrendPoint> trendPointsFromAnalyses(QList<SessionAnalysis> analyses)
{
    analyses.removeIf([](const SessionAnalysis& a) { return a.shotCount < kMinTrendAnalysisShots; });
    std::stable_sort(analyses.begin(), analyses.end(),
        [](const SessionAnalysis& a, const SessionAnalysis& b) { return a.startTime < b.startTime; });
    // The cut relies on the ascending sort above: of 14 analyses, mid(4) keeps the 10 latest.
    if (analyses.size() > kTrendPointLimit) {
        analyses = analyses.mid(analyses.size() - kTrendPointLimit);
    }
    QList<TrendPoint> points;
    for (const SessionAnalysis& analysis : analyses) {
        points.append(trendPointFromAnalysis(analysis));
    }
    return points;
}

} // namespace tarvex::analysis
