/*
 * Turns stored training sessions into the figures that the analysis views need. analyzeSession
 * condenses one session and its focus samples into a SessionAnalysis; the summary, series and
 * distribution functions then take lists of those results and do not go back to the stored
 * session. Placeholder shots are dropped in that first step, so the later counts rest on real
 * shots. Nothing is kept between calls, and where a useDecimal flag is passed it selects the
 * decimal or the plain total through two small helpers.
 */
#include "analysis/session_statistics.h"

#include "analysis/coaching/clock_hours.h"
#include "training/match_mode_titles.h"
#include "training/shot_group_stats.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvex::analysis
{

namespace
{

// Leaves recovery placeholders out, so a series with 10 entries of which 2 are placeholders counts
// as 8.
int realShotCount(const QList<training::Shot>& shots)
{
    return static_cast<int>(std::count_if(
        shots.cbegin(), shots.cend(), [](const training::Shot& shot) { return !shot.isPlaceholder(); }));
}

// Both totals come back as double, so averages and deviations run through the same arithmetic
// whichever scoring is chosen.
double sessionScore(const SessionAnalysis& analysis, bool useDecimal)
{
    return useDecimal ? analysis.totalDecimalScore : analysis.totalScore;
}

double seriesValue(const SeriesAnalysis& series, bool useDecimal)
{
    return useDecimal ? series.decimalTotal : static_cast<double>(series.total);
}

// Finds the focus sample nearest in time to a shot, at most 1500 ms before or after it, and gives
// no value when none is that close. The strict comparison keeps the earlier row on a tie: for a
// shot at 10000 ms and rows at 8400, 9000 and 11000, the first is 1600 ms away and out of the
// window, and 9000 wins over 11000 at the same 1000 ms.
std::optional<double> joinedFocus(const QList<FocusPoint>& rows, qint64 shotMs)
{
    constexpr qint64 kJoinWindowMs = 1500;
    std::optional<double> focus;
    qint64 nearest = std::numeric_limits<qint64>::max();
    for (const FocusPoint& row : rows) {
        const qint64 distance = std::llabs(row.timestampMs - shotMs);
        if (distance <= kJoinWindowMs && distance < nearest) {
            nearest = distance;
            focus = row.focus;
        }
    }
    return focus;
}

// A single NaN coordinate would turn every sum it enters into NaN, so such shots have to be kept
// out of the group figures and the plotted points.
bool isFinitePosition(const training::Shot& shot)
{
    return std::isfinite(shot.x) && std::isfinite(shot.y);
}

} // namespace

// Three series of 10 match shots with 5 sighting shots in the first give 30, or 35 when
// includedSightingTime is set.
int sessionShotCount(const training::Session& session)
{
    int count = 0;
    for (const training::Series& series : session.series) {
        count += realShotCount(series.shots);
        if (session.includedSightingTime) {
            count += realShotCount(series.sightingShots);
        }
    }
    return count;
}

int expectedShotCount(training::MatchMode mode)
{
    return training::plannedShotCount(mode);
}

// The order of the tests matters. Practice is settled first, whatever its stored status or shot
// count; a stored completion is accepted next; only then does the count decide. With 60 planned
// shots, 59 gives unfinished and 60 gives completed even if the session was never marked complete.
AnalysisSessionStatus analysisStatusOf(const training::Session& session)
{
    if (session.matchType == training::MatchMode::practice) {
        return AnalysisSessionStatus::practice;
    }
    if (session.status == training::kSessionComplete) {
        return AnalysisSessionStatus::completed;
    }
    return sessionShotCount(session) < expectedShotCount(session.matchType)
        ? AnalysisSessionStatus::unfinished
        : AnalysisSessionStatus::completed;
}

// The switch has no default, so compilers that check enum switches can warn when a new mode is
// added without a group. The return after it serves values that match no enumerator.
AnalysisModeFilter modeFilterOf(training::MatchMode mode)
{
    using training::MatchMode;
    switch (mode) {
    case MatchMode::match40:
        return AnalysisModeFilter::match40;
    case MatchMode::match60:
        return AnalysisModeFilter::match60;
    case MatchMode::finals:
        return AnalysisModeFilter::finals;
    case MatchMode::catchMe:
        return AnalysisModeFilter::catchMe;
    case MatchMode::practice:
        return AnalysisModeFilter::practice;
    case MatchMode::txAcademy:
    case MatchMode::txSpread:
    case MatchMode::shadowMatch:
    case MatchMode::championshipSim:
    case MatchMode::rankMe:
    case MatchMode::txFinalsComp:
    case MatchMode::shadowFinals:
        return AnalysisModeFilter::txAcademy;
    }
    return AnalysisModeFilter::txAcademy;
}

// One pass over the match shots fills the counts and two separate lists: times takes each shot
// with a valid timestamp, placed each one with a finite position. A shot can be in both, in one or
// in neither, so the interval figures and the group figures may rest on different shots. Group,
// interval and series figures follow from these lists and the session.
SessionAnalysis analyzeSession(const training::Session& session, const QList<FocusPoint>& focusRows)
{
    SessionAnalysis analysis;
    analysis.sessionId = session.id;
    analysis.startTime = session.startTime;
    analysis.matchType = session.matchType;
    analysis.eventType = session.eventType;
    analysis.status = analysisStatusOf(session);
    analysis.totalDecimalScore = session.totalDecimalScore;
    analysis.totalScore = session.totalScore;
    // This count can include sighting shots, whereas shotsFired below covers match shots only.
    // Rates per shot must divide by shotsFired, since innerTens is counted over the same shots.
    analysis.shotCount = sessionShotCount(session);
    analysis.expectedShots = expectedShotCount(session.matchType);

    QList<qint64> times;
    QList<training::Shot> placed;
    for (const training::Series& series : session.series) {
        for (const training::Shot& shot : series.shots) {
            if (shot.isPlaceholder()) {
                continue;
            }
            ++analysis.shotsFired;
            if (shot.isInnerTen) {
                ++analysis.innerTens;
            }
            const bool timed = shot.timestamp.isValid();
            // The time is recorded before the position test, so a shot without a position still
            // takes part in the shooting rhythm.
            if (timed) {
                times.append(shot.timestamp.toMSecsSinceEpoch());
            }
            // A shot without a readable position still counts, but has no place on the target.
            if (!isFinitePosition(shot)) {
                continue;
            }
            placed.append(shot);
            ShotPoint point;
            point.x = shot.x;
            point.y = shot.y;
            point.score = shot.score;
            point.decimalScore = shot.decimalScore;
            point.innerTen = shot.isInnerTen;
            point.clockHour = clockHourOf(shot.x, shot.y);
            // Without a valid timestamp there is no moment to join on, and focus stays unset.
            if (timed) {
                point.focus = joinedFocus(focusRows, shot.timestamp.toMSecsSinceEpoch());
            }
            analysis.shots.append(point);
        }
    }

    // The group's figures as every screen and document gives them, over the shots with a place.
    const training::ShotGroupStats group(placed);
    analysis.mpiX = group.mpiX;
    analysis.mpiY = group.mpiY;
    analysis.meanRadius = group.meanRadiusMm;
    analysis.groupSize = group.groupSizeMm;

    if (times.size() >= 2) {
        // Gaps are taken between neighbours, so the times must be in order; out of order, a
        // negative difference would be dropped by the filter below and its neighbour would be too
        // long.
        std::sort(times.begin(), times.end());
        QList<double> gaps;
        for (qsizetype i = 1; i < times.size(); ++i) {
            const double seconds = static_cast<double>(times[i] - times[i - 1]) / 1000.0;
            // Equal timestamps and breaks of five minutes or more are not shooting rhythm. Shots
            // at 0, 30, 30 and 400 seconds have gaps of 30, 0 and 370, and only the 30 is kept.
            // The times of all series share one list, so a shorter pause between two series does
            // count.
            if (seconds > 0.0 && seconds < 300.0) {
                gaps.append(seconds);
            }
        }
        if (!gaps.isEmpty()) {
            double sum = 0.0;
            for (double gap : std::as_const(gaps)) {
                sum += gap;
            }
            analysis.avgInterval = sum / static_cast<double>(gaps.size());
            double squares = 0.0;
            for (double gap : std::as_const(gaps)) {
                squares += (gap - analysis.avgInterval) * (gap - analysis.avgInterval);
            }
            // Population deviation, divided by the number of gaps and not by one less, so a single
            // gap gives 0.
            analysis.intervalStdDev = std::sqrt(squares / static_cast<double>(gaps.size()));
        }
    }

    // Each stored series gets an entry, even an empty one, so the order here matches the order in
    // the session.
    for (const training::Series& series : session.series) {
        SeriesAnalysis entry;
        entry.seriesIndex = series.index;
        entry.decimalTotal = series.decimalTotalScore;
        entry.total = series.totalScore;
        entry.shotCount = realShotCount(series.shots);
        // Set only when there are sighting shots and no match shots; a series with neither leaves
        // it false.
        entry.sightingOnly = realShotCount(series.sightingShots) > 0 && entry.shotCount == 0;
        analysis.series.append(entry);
    }
    return analysis;
}

// Session and shot counts cover the whole list, while the score figures use completed sessions
// only. Figures whose minimum is not met keep their initial values: one completed session for
// average and best, two for the deviation, three for the trend.
AnalysisSummary summarizeAnalyses(const QList<SessionAnalysis>& analyses, bool useDecimal)
{
    AnalysisSummary summary;
    summary.sessionCount = static_cast<int>(analyses.size());
    QList<const SessionAnalysis*> completed;
    int innerTens = 0;
    int fired = 0;
    for (const SessionAnalysis& analysis : analyses) {
        switch (analysis.status) {
        case AnalysisSessionStatus::completed:
            ++summary.completedCount;
            // These pointers refer to elements of the caller's list, which must not change while
            // this function runs.
            completed.append(&analysis);
            break;
        case AnalysisSessionStatus::unfinished:
            ++summary.unfinishedCount;
            break;
        case AnalysisSessionStatus::practice:
            ++summary.practiceCount;
            break;
        }
        innerTens += analysis.innerTens;
        fired += analysis.shotsFired;
        summary.totalShots += analysis.shotCount;
    }
    if (!completed.isEmpty()) {
        double sum = 0.0;
        const SessionAnalysis* best = completed.first();
        for (const SessionAnalysis* analysis : std::as_const(completed)) {
            sum += sessionScore(*analysis, useDecimal);
            // Only a strictly higher current best survives, so the later of equal scores wins.
            if (!(sessionScore(*best, useDecimal) > sessionScore(*analysis, useDecimal))) {
                best = analysis;
            }
        }
        summary.averageScore = sum / static_cast<double>(completed.size());
        summary.bestScore = sessionScore(*best, useDecimal);
        summary.bestDate = best->startTime;
    }
    if (fired >= 1) {
        summary.innerTenRate = static_cast<double>(innerTens) / fired * 100.0;
    }
    // Practice has no finish line and is left out: 3 completed, 1 unfinished and 6 practice
    // sessions give 75 percent.
    const int finishedOrNot = summary.completedCount + summary.unfinishedCount;
    if (finishedOrNot >= 1) {
        summary.completionRate = static_cast<double>(summary.completedCount) / finishedOrNot * 100.0;
    }
    if (completed.size() >= 2) {
        double squares = 0.0;
        for (const SessionAnalysis* analysis : std::as_const(completed)) {
            const double d = sessionScore(*analysis, useDecimal) - summary.averageScore;
            squares += d * d;
        }
        // Scores of 560, 570 and 580 have a mean of 570 and squared differences adding up to 200,
        // so the result is the root of 200 / 3, about 8.16.
        summary.scoreStdDev = std::sqrt(squares / static_cast<double>(completed.size()));
    }
    if (completed.size() >= 3) {
        QList<const SessionAnalysis*> newest = completed;
        // The input order is not relied on here. Sorting by start time puts the newest first, and
        // sessions with equal times keep their relative order.
        std::stable_sort(newest.begin(), newest.end(),
            [](const SessionAnalysis* a, const SessionAnalysis* b) { return a->startTime > b->startTime; });
        const qsizetype take = std::min<qsizetype>(newest.size(), 5);
        double recent = 0.0;
        for (qsizetype i = 0; i < take; ++i) {
            recent += sessionScore(*newest[i], useDecimal);
        }
        recent /= static_cast<double>(take);
        // The newest five at most are set against the average of all completed sessions, with a
        // dead band of one point each way. With an average of 570.0, a recent mean of 571.4 is
        // improving and 570.8 leaves the trend unchanged.
        if (recent > summary.averageScore + 1.0) {
            summary.trend = ScoreTrend::improving;
        } else if (recent < summary.averageScore - 1.0) {
            summary.trend = ScoreTrend::declining;
        }
    }
    return summary;
}

// Looks at sessions of every status and marks entries from practice as such. Both comparisons are
// strict, so the first of several equal series is kept, and a lone series becomes both best and
// worst. With no series that has shots, both stay unset.
SeriesExtremes findSeriesExtremes(const QList<SessionAnalysis>& analyses, bool useDecimal)
{
    SeriesExtremes extremes;
    for (const SessionAnalysis& analysis : analyses) {
        for (const SeriesAnalysis& series : analysis.series) {
            if (series.shotCount < 1 || series.sightingOnly) {
                continue;
            }
            const SeriesExtreme entry { analysis.startTime, analysis.matchType, series.seriesIndex,
                seriesValue(series, useDecimal), analysis.status == AnalysisSessionStatus::practice };
            if (!extremes.best || entry.value > extremes.best->value) {
                extremes.best = entry;
            }
            if (!extremes.worst || entry.value < extremes.worst->value) {
                extremes.worst = entry;
            }
        }
    }
    return extremes;
}

// Averages the series by their place within completed sessions, then compares the early places
// with the late ones.
SeriesPositionStats seriesPositionStats(const QList<SessionAnalysis>& analyses, bool useDecimal)
{
    QMap<int, double> sums;
    QMap<int, int> counts;
    for (const SessionAnalysis& analysis : analyses) {
        if (analysis.status != AnalysisSessionStatus::completed) {
            continue;
        }
        // The position is counted here and not taken from seriesIndex: skipping a series of
        // sighting shots does not advance it, so the first series that counts is position 0 in
        // each session.
        int position = 0;
        for (const SeriesAnalysis& series : analysis.series) {
            if (series.sightingOnly) {
                continue;
            }
            sums[position] += seriesValue(series, useDecimal);
            ++counts[position];
            ++position;
        }
    }
    SeriesPositionStats stats;
    if (sums.isEmpty()) {
        return stats;
    }
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        stats.averages.insert(it.key(), it.value() / counts.value(it.key()));
    }
    const QList<int> positions = stats.averages.keys();
    // Rounds down, so with an odd number the middle position belongs to the second half. Averages
    // of 100, 102, 101, 103 and 105 split into 101 for the first two and 103 for the last three, a
    // change of about 1.98 percent.
    const qsizetype half = positions.size() / 2;
    const auto meanOver = [&stats, &positions](qsizetype from, qsizetype to) {
        double sum = 0.0;
        for (qsizetype i = from; i < to; ++i) {
            sum += stats.averages.value(positions[i]);
        }
        return to > from ? sum / static_cast<double>(to - from) : 0.0;
    };
    // With a single position half is 0, and the lower limit of 1 makes both halves cover that
    // position, for a change of 0.
    stats.firstHalfAvg = meanOver(0, std::max<qsizetype>(half, 1));
    stats.secondHalfAvg = meanOver(half, positions.size());
    if (stats.firstHalfAvg > 0.0) {
        stats.changePercent = (stats.secondHalfAvg - stats.firstHalfAvg) / stats.firstHalfAvg * 100.0;
    }
    stats.bestPosition = positions.first();
    stats.worstPosition = positions.first();
    for (int position : positions) {
        const double value = stats.averages.value(position);
        // Equality also moves the choice, here and for the worst below, so the later of two equal
        // positions is reported.
        if (value >= stats.averages.value(stats.bestPosition)) {
            stats.bestPosition = position;
        }
        if (value <= stats.averages.value(stats.worstPosition)) {
            stats.worstPosition = position;
        }
    }
    return stats;
}

// All twelve hours are entered at zero first, so a reader of the map finds hours without shots as
// well.
ClockDistribution clockDistribution(const QList<SessionAnalysis>& analyses)
{
    ClockDistribution distribution;
    for (int hour = 1; hour <= 12; ++hour) {
        distribution.counts.insert(hour, 0);
    }
    for (const SessionAnalysis& analysis : analyses) {
        for (const ShotPoint& point : analysis.shots) {
            // Shots scoring 0 are left out of both the hour counts and the total, so shares worked
            // out from the total add up to 100 percent.
            if (point.score > 0) {
                ++distribution.counts[point.clockHour];
                ++distribution.total;
            }
        }
    }
    return distribution;
}

// Unlike the clock figures, this includes shots scoring 0. Only shots with a finite position are
// in the lists it reads, so the total can be lower than the number fired.
RingDistribution ringDistribution(const QList<SessionAnalysis>& analyses)
{
    RingDistribution distribution;
    for (int score = 0; score <= 10; ++score) {
        distribution.counts.insert(score, 0);
    }
    for (const SessionAnalysis& analysis : analyses) {
        for (const ShotPoint& point : analysis.shots) {
            ++distribution.counts[point.score];
            ++distribution.total;
            if (point.innerTen) {
                ++distribution.innerTens;
            }
        }
    }
    return distribution;
}

QMap<QString, double> practiceVsCompetition(const QList<SessionAnalysis>& analyses)
{
    struct Group {
        int sessions = 0;
        double radius = 0.0;
        double interval = 0.0;
        double decimal = 0.0;
        int fired = 0;
    };
    Group practice;
    Group competition;
    for (const SessionAnalysis& analysis : analyses) {
        // Everything that is not practice lands in the competition group, unfinished sessions
        // included.
        Group& group = analysis.status == AnalysisSessionStatus::practice ? practice : competition;
        ++group.sessions;
        group.radius += analysis.meanRadius;
        group.interval += analysis.avgInterval;
        group.decimal += analysis.totalDecimalScore;
        group.fired += analysis.shotsFired;
    }
    // Radius and interval are averaged per session without weights: means of 5 mm over 10 shots
    // and 3 mm over 60 shots give 4 mm.
    const auto mean = [](double sum, int count) { return count > 0 ? sum / count : 0.0; };
    // Here each shot weighs the same: 105.0 from 10 shots and 300.0 from 30 give 405.0 / 40 =
    // 10.125, not the 10.25 that averaging the two sessions would give.
    const auto perShot
        = [](const Group& group) { return group.fired >= 1 ? group.decimal / group.fired : 0.0; };
    return {
        { QStringLiteral("practiceAvgRadius"), mean(practice.radius, practice.sessions) },
        { QStringLiteral("competitionAvgRadius"), mean(competition.radius, competition.sessions) },
        { QStringLiteral("practiceAvgInterval"), mean(practice.interval, practice.sessions) },
        { QStringLiteral("competitionAvgInterval"), mean(competition.interval, competition.sessions) },
        { QStringLiteral("practiceAvgPerShot"), perShot(practice) },
        { QStringLiteral("competitionAvgPerShot"), perShot(competition) },
    };
}

} // namespace tarvex::analysis
