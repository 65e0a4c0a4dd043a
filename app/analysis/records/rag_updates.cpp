/*
 * Turns a finished session into a summary and folds summaries into a player's record for one match
 * mode. applySessionToRag is the main path: it appends to the bounded recent list, recomputes the
 * statistics from that list, then moves on the lifetime totals, the score target and the
 * milestones. That order matters, because the target reads the new statistics and lifetime best,
 * and the hit streak reads the target's newest check. fillShotLevelFields instead completes a
 * session that was already counted, so it leaves the running totals alone. Apart from putRag, the
 * record functions work on copies and leave their input unchanged.
 */
#include "analysis/records/rag_updates.h"

#include "analysis/coaching/robust_stats.h"
#include "training/shot_group_stats.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvex::analysis
{

namespace
{

// The records use the sample deviation (n - 1).
double ragSampleDeviation(const QList<double>& values)
{
    // One value has no sample deviation, and n - 1 would divide by zero.
    if (values.size() < 2) {
        return 0.0;
    }
    const double mean = meanOf(values);
    double squares = 0.0;
    for (double v : values) {
        squares += (v - mean) * (v - mean);
    }
    return std::sqrt(squares / static_cast<double>(values.size() - 1));
}

// Least-squares slope against positions centred on the middle of the list.
double ragSlope(const QList<double>& values)
{
    const qsizetype n = values.size();
    if (n < 2) {
        return 0.0;
    }
    const double mean = meanOf(values);
    // Centred positions sum to zero, which keeps the formula short. Scores 560, 562, 564 give
    // positions -1, 0, 1, top 4 and bottom 2, so the slope is 2 points per session.
    const double middle = static_cast<double>(n - 1) / 2.0;
    double top = 0.0;
    double bottom = 0.0;
    for (qsizetype i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) - middle;
        top += (values[i] - mean) * t;
        bottom += t * t;
    }
    return bottom == 0.0 ? 0.0 : top / bottom;
}

// Reads a rising list as improvement, so it suits scores and inner-ten rates; group sizes get
// their own reversed test in universalStatsOf. The slope must pass 0.3 per session, and exactly
// 0.3 is still stable.
PerformanceTrend ragTrend(const QList<double>& values)
{
    if (values.size() < 2) {
        return PerformanceTrend::stable;
    }
    const double slope = ragSlope(values);
    if (slope > 0.3) {
        return PerformanceTrend::improving;
    }
    if (slope < -0.3) {
        return PerformanceTrend::declining;
    }
    return PerformanceTrend::stable;
}

// Halves go away from zero: 570.5 becomes 571 and -2.5 becomes -3. Targets, hits and gaps all use
// this rounding, so they agree with one another.
int roundHalfAway(double value)
{
    return static_cast<int>(std::round(value));
}

// The first ten characters are yyyy-MM-dd, which gives the local calendar day, not the UTC one.
QString ragLocalDate(const QDateTime& time)
{
    return ragLocalIso(time).left(10);
}

// Rolls the totals forward from the previous record alone, so sessions that have dropped out of
// the recent list still count.
LifetimeStats nextLifetime(const LifetimeStats& previous, const RagSessionSummary& summary)
{
    const int n = previous.totalSessions;
    const double s = summary.totalScore;
    LifetimeStats next = previous;
    next.totalSessions = n + 1;
    next.totalShots = previous.totalShots + summary.totalShots;
    next.firstSessionDate = previous.firstSessionDate ? previous.firstSessionDate : summary.date;
    // A running mean needs no stored scores: 560 over 4 sessions and a new 570 give (2240 + 570) /
    // 5 = 562. With n = 0 it is simply the new score.
    next.scoreAllTimeAvg = (previous.scoreAllTimeAvg * n + s) / (n + 1);
    next.scoreAllTimeBest = s > previous.scoreAllTimeBest ? s : previous.scoreAllTimeBest;
    // A stored 0.0 means that there is no worst score yet, so the next session's score replaces it
    // whatever its size.
    next.scoreAllTimeWorst
        = previous.scoreAllTimeWorst == 0.0 || s < previous.scoreAllTimeWorst ? s : previous.scoreAllTimeWorst;
    // A rate needs a span of time, so the first session leaves it as it was. Cutting to ten
    // characters accepts a plain date as well as a full timestamp.
    if (previous.firstSessionDate && n >= 1) {
        const QDate first = QDate::fromString(previous.firstSessionDate->left(10), Qt::ISODate);
        const QDate current = QDate::fromString(summary.date.left(10), Qt::ISODate);
        if (first.isValid() && current.isValid()) {
            // With 61 days between the dates this is about 2 months; an average of 565 against a
            // previous worst of 550 then gives about 7.5 points per month. A session on the first
            // day gives 0 months and keeps the old rate.
            const double months = static_cast<double>(first.daysTo(current)) / 30.44;
            if (months > 0.0) {
                // Built as the records have always built it: against the previous worst score.
                next.improvementRatePerMonth = (next.scoreAllTimeAvg - previous.scoreAllTimeWorst) / months;
            }
        }
    }
    return next;
}

// Books how the session did against its expected score, then sets the goal for the next one. The
// lifetime and universal statistics passed in must already include this session.
ExpectedTarget nextTarget(const ExpectedTarget& previous, const LifetimeStats& lifetime,
    const RagSessionSummary& summary, const UniversalStats& universal, const QDateTime& now)
{
    ExpectedTarget next = previous;
    const int actual = roundHalfAway(summary.totalScore);
    // The expectation kept with the session wins; otherwise it is judged by the goal that stood
    // before it.
    const int expected = summary.expectedWas.value_or(previous.nextScore);
    // Reaching the goal exactly is a hit. With 570 expected and 566 shot the entry is a miss with
    // a gap of -4.
    next.history.append(
        TargetCheck { expected, actual, actual < expected ? QStringLiteral("miss") : QStringLiteral("hit"),
            actual - expected });
    while (next.history.size() > kRecentLimit) {
        next.history.removeFirst();
    }
    int decided = 0;
    int hits = 0;
    QList<double> gaps;
    for (const TargetCheck& check : next.history) {
        // An undecided check has no outcome yet, so it counts neither in the hit rate nor in the
        // average gap.
        if (check.result == QLatin1String("pending")) {
            continue;
        }
        ++decided;
        if (check.result == QLatin1String("hit")) {
            ++hits;
        }
        if (check.gap) {
            gaps.append(*check.gap);
        }
    }
    next.hitRate = decided == 0 ? 0.0 : static_cast<double>(hits) / decided;
    next.avgGap = meanOf(gaps);

    const int avg = roundHalfAway(universal.score.average);
    const int best = roundHalfAway(lifetime.scoreAllTimeBest);
    // An improving player is asked for twice the slope, held between 1 and 5: a slope of 0.8 gives
    // 1.6, rounded to 2, and a slope of 4 gives 5. A stable or declining one is asked for 1 point
    // more.
    const int step = universal.score.trend == PerformanceTrend::improving
        ? roundHalfAway(std::clamp(2.0 * universal.score.trendSlope, 1.0, 5.0))
        : 1;
    // The goal is capped at 2 points above the lifetime best. With an average of 568, a step of 5
    // and a best of 570 it is 572, not 573.
    next.nextScore = std::min(std::max(avg + step, avg - 5), best + 2);
    // Five sessions with a hit rate under 0.6 still give medium, as do three or four sessions at
    // any hit rate.
    if (universal.sessionCount >= 5 && next.hitRate >= 0.6) {
        next.confidence = QStringLiteral("high");
    } else if (universal.sessionCount < 3) {
        next.confidence = QStringLiteral("low");
    } else {
        next.confidence = QStringLiteral("medium");
    }
    next.basis = QStringLiteral("trend");
    next.setAfterSession = summary.sessionId;
    next.setAt = ragLocalIso(now);
    return next;
}

// Updates the personal bests and the hit streak. When the target has a history, its last entry
// must be this session's check; an empty history leaves the current streak as it was.
RagMilestones nextMilestones(
    const RagMilestones& previous, const RagSessionSummary& summary, const ExpectedTarget& target)
{
    RagMilestones next = previous;
    // The pointer leads into next.personalBests and goes stale once replaceType changes that list,
    // so its value is read before the replacement.
    const auto firstOfType = [&next](const QString& type) -> const PersonalBest* {
        for (const PersonalBest& best : next.personalBests) {
            if (best.type == type) {
                return &best;
            }
        }
        return nullptr;
    };
    const auto replaceType = [&next](const QString& type, double value, const RagSessionSummary& s) {
        // Removing the type first keeps one entry per type; the new best moves to the end of the
        // list.
        next.personalBests.removeIf([&type](const PersonalBest& best) { return best.type == type; });
        next.personalBests.append(PersonalBest { type, value, s.date, s.sessionId });
    };
    const QString scoreType = QStringLiteral("score");
    const PersonalBest* scoreBest = firstOfType(scoreType);
    // An equal score leaves the best with the earlier session. Without an entry the score must be
    // above 0, and fillShotLevelFields counts on that when it passes 0.0.
    if (summary.totalScore > (scoreBest ? scoreBest->value : 0.0)) {
        replaceType(scoreType, summary.totalScore, summary);
    }
    if (summary.groupSizeMm) {
        const QString groupType = QStringLiteral("groupSizeMm");
        const PersonalBest* groupBest = firstOfType(groupType);
        // Smaller is better here, and infinity lets the first measured group win.
        if (*summary.groupSizeMm < (groupBest ? groupBest->value : std::numeric_limits<double>::infinity())) {
            replaceType(groupType, *summary.groupSizeMm, summary);
        }
    }
    if (!target.history.isEmpty()) {
        // After three hits in a row a miss sets the current streak to 0, while the best streak
        // stays at 3.
        next.currentTargetHitStreak
            = target.history.last().result == QLatin1String("hit") ? previous.currentTargetHitStreak + 1 : 0;
    }
    next.bestTargetHitStreak = std::max(previous.bestTargetHitStreak, next.currentTargetHitStreak);
    return next;
}

// Both limits are strict, so a mean of exactly -1.0 or 1.0 still reads as centered.
QString tendency(double mean, const char* below, const char* above)
{
    if (mean < -1.0) {
        return QString::fromLatin1(below);
    }
    if (mean > 1.0) {
        return QString::fromLatin1(above);
    }
    return QStringLiteral("centered");
}

} // namespace

// The pointer leads into the given list and holds only until that list changes. Null means that
// the mode has no record, which callers must check.
const PlayerPerformanceRag* findRag(const RagRecordList& records, const QString& mode)
{
    for (const auto& [name, record] : records) {
        if (name == mode) {
            return &record;
        }
    }
    return nullptr;
}

// An existing mode is replaced in its place, which keeps the insertion order; a new mode goes to
// the end.
void putRag(RagRecordList& records, const QString& mode, PlayerPerformanceRag record)
{
    for (auto& entry : records) {
        if (entry.first == mode) {
            entry.second = std::move(record);
            return;
        }
    }
    records.append({ mode, std::move(record) });
}

// Converting first matters: the text carries no zone, so a UTC time written as it stands would be
// read as local.
QString ragLocalIso(const QDateTime& time)
{
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

PlayerPerformanceRag emptyRag(
    const QString& playerId, const QString& eventType, const QString& matchMode, const QDateTime& now)
{
    PlayerPerformanceRag record;
    record.playerId = playerId;
    record.eventType = eventType;
    record.matchMode = matchMode;
    record.updatedAt = ragLocalIso(now);
    return record;
}

// The shot list feeds the group size, mean point, interval and flyers. Scores and counts come
// straight from the arguments and are not checked against the shots.
RagSessionSummary buildRagSessionSummary(int innerTens, const QList<training::Shot>& shotList,
    const QList<double>& seriesScores, const QString& sessionId, int totalShots, double decimalScore,
    double durationMin, double totalScore, std::optional<int> expectedWas, const QDateTime& now)
{
    QList<training::Shot> shots;
    for (const training::Shot& shot : shotList) {
        if (!shot.isPlaceholder()) {
            shots.append(shot);
        }
    }
    RagSessionSummary summary;
    // Below two shots these fields stay null, not 0, so universalStatsOf can leave the session out
    // of their averages.
    if (shots.size() >= 2) {
        summary.groupSizeMm = groupSizeMm(shots);
        const QPointF mpi = meanPointOfImpact(shots);
        summary.mpiX = mpi.x();
        summary.mpiY = mpi.y();

        QList<double> seconds;
        for (const training::Shot& shot : shots) {
            seconds.append(static_cast<double>(shot.timestamp.toMSecsSinceEpoch()) / 1000.0);
        }
        // Gaps are taken between neighbours in time, so an unsorted list would give negative or
        // overlong ones.
        std::sort(seconds.begin(), seconds.end());
        QList<double> kept;
        for (qsizetype i = 1; i < seconds.size(); ++i) {
            const double gap = seconds[i] - seconds[i - 1];
            // Gaps under 3 or over 120 seconds are left out of the rhythm. Shots at 0, 2, 30 and
            // 200 seconds give gaps of 2, 28 and 170, and the 28 alone is kept.
            if (gap >= 3.0 && gap <= 120.0) {
                kept.append(gap);
            }
        }
        if (!kept.isEmpty()) {
            summary.avgIntervalSec = meanOf(kept);
        }
    }
    if (shots.size() >= 3) {
        QList<double> scores;
        for (const training::Shot& shot : shots) {
            scores.append(shot.decimalScore);
        }
        // A flyer lies more than two deviations below the session's own mean. Nine shots of 10.0
        // and one of 8.0 give a mean of 9.8, a deviation of about 0.63 and a limit near 8.5, so
        // the 8.0 counts.
        const double limit = meanOf(scores) - 2.0 * ragSampleDeviation(scores);
        summary.flyerCount = static_cast<int>(
            std::count_if(scores.begin(), scores.end(), [limit](double score) { return score < limit; }));
    }
    // Rounded as in nextTarget, so 569.5 meets a goal of 570 in both places. Without an
    // expectation this is false.
    summary.metExpectedTarget = expectedWas && roundHalfAway(totalScore) >= *expectedWas;
    summary.expectedWas = expectedWas;
    // The day comes from now, not from the shots, so a summary of an older session needs that
    // session's time passed in.
    summary.date = ragLocalDate(now);
    summary.sessionId = sessionId;
    summary.totalScore = totalScore;
    summary.decimalScore = decimalScore;
    summary.innerTens = innerTens;
    summary.totalShots = totalShots;
    summary.seriesScores = seriesScores;
    summary.durationMin = durationMin;
    return summary;
}

// Each figure gets its own list, which sessions lacking it do not enter; a missing value therefore
// does not pull an average towards zero. The order of the sessions matters, as the slopes and the
// last session date rely on it.
UniversalStats universalStatsOf(const QList<RagSessionSummary>& recent)
{
    UniversalStats u;
    // The early return also protects the last() and the dereferenced extremes of the scores below,
    // which need at least one session.
    if (recent.isEmpty()) {
        return u;
    }
    u.sessionCount = static_cast<int>(recent.size());
    QList<double> scores;
    QList<double> groups;
    QList<double> offsets;
    QList<double> xs;
    QList<double> ys;
    QList<double> tenRates;
    QList<double> intervals;
    int innerTens = 0;
    int flyers = 0;
    qsizetype seriesCount = 0;
    for (const RagSessionSummary& s : recent) {
        u.totalShots += s.totalShots;
        innerTens += s.innerTens;
        flyers += s.flyerCount;
        scores.append(s.totalScore);
        if (s.groupSizeMm) {
            groups.append(*s.groupSizeMm);
        }
        if (s.mpiX && s.mpiY) {
            // The distance is taken before averaging: sessions at x = 3 and x = -3 with y = 0
            // average 3 mm off centre, although their horizontal tendency is centered.
            offsets.append(std::sqrt(*s.mpiX * *s.mpiX + *s.mpiY * *s.mpiY));
        }
        if (s.mpiX) {
            xs.append(*s.mpiX);
        }
        if (s.mpiY) {
            ys.append(*s.mpiY);
        }
        if (s.totalShots > 0) {
            tenRates.append(static_cast<double>(s.innerTens) / s.totalShots * 100.0);
        }
        if (s.avgIntervalSec) {
            intervals.append(*s.avgIntervalSec);
        }
        seriesCount = std::max(seriesCount, s.seriesScores.size());
    }
    u.lastSessionDate = recent.last().date;
    u.score.average = meanOf(scores);
    u.score.best = *std::max_element(scores.begin(), scores.end());
    u.score.worst = *std::min_element(scores.begin(), scores.end());
    u.score.stdDev = ragSampleDeviation(scores);
    u.score.trendSlope = ragSlope(scores);
    u.score.trend = ragTrend(scores);

    u.groupSizeAvgMm = meanOf(groups);
    u.groupSizeBestMm = groups.isEmpty() ? 0.0 : *std::min_element(groups.begin(), groups.end());
    if (groups.size() >= 2) {
        // A shrinking group is the better one.
        const double slope = ragSlope(groups);
        u.groupSizeTrend = slope < -0.3 ? PerformanceTrend::improving
            : slope > 0.3               ? PerformanceTrend::declining
                                        : PerformanceTrend::stable;
    }
    u.mpiAvgOffsetMm = meanOf(offsets);
    u.mpiTendencyX = tendency(meanOf(xs), "left", "right");
    // A positive y lies below the centre.
    u.mpiTendencyY = tendency(meanOf(ys), "high", "low");
    // Pooled over all shots, so longer sessions weigh more: 30 of 60 and 10 of 40 give 40 %, while
    // the mean of the two rates would be 37.5 %.
    u.innerTenRatePct = u.totalShots > 0 ? static_cast<double>(innerTens) / u.totalShots * 100.0 : 0.0;
    u.innerTenTrend = ragTrend(tenRates);
    u.rhythmAvgSec = meanOf(intervals);
    u.rhythmStdDevSec = ragSampleDeviation(intervals);

    // Averages the k-th series over the sessions that got that far: 95, 93 and 97, 91, 90 give 96,
    // 92, 90. The longest session sets the count, so kth has at least one value.
    for (qsizetype k = 0; k < seriesCount; ++k) {
        QList<double> kth;
        for (const RagSessionSummary& s : recent) {
            if (k < s.seriesScores.size()) {
                kth.append(s.seriesScores[k]);
            }
        }
        u.fatigueSeriesAvgs.append(meanOf(kth));
    }
    if (!u.fatigueSeriesAvgs.isEmpty()) {
        const auto lowest = std::min_element(u.fatigueSeriesAvgs.begin(), u.fatigueSeriesAvgs.end());
        const auto highest = std::max_element(u.fatigueSeriesAvgs.begin(), u.fatigueSeriesAvgs.end());
        // The index starts at 0, and the earliest of equal lows is taken. For 96, 92, 90 it is 2
        // and the drop is 6; the drop ignores whether the high came before the low.
        u.fatigueWorstSeriesIndex = static_cast<int>(lowest - u.fatigueSeriesAvgs.begin());
        u.fatigueDropMagnitude = *highest - *lowest;
    }
    u.consistencySeriesStdDev = ragSampleDeviation(u.fatigueSeriesAvgs);
    u.flyerRatePct = u.totalShots > 0 ? static_cast<double>(flyers) / u.totalShots * 100.0 : 0.0;
    return u;
}

// The session id is not compared with earlier ones, so each session must be passed once. For one
// already counted, use fillShotLevelFields.
PlayerPerformanceRag applySessionToRag(
    const PlayerPerformanceRag& record, const RagSessionSummary& summary, const QDateTime& now)
{
    PlayerPerformanceRag next = record;
    next.recentSessions.append(summary);
    // Trimming comes before the statistics, so they cover the newest kRecentLimit sessions.
    while (next.recentSessions.size() > kRecentLimit) {
        next.recentSessions.removeFirst();
    }
    next.universalStats = universalStatsOf(next.recentSessions);
    next.lifetimeStats = nextLifetime(record.lifetimeStats, summary);
    // Takes the old target, whose nextScore may be the expectation for this session, together with
    // the new statistics.
    next.expectedTarget
        = nextTarget(record.expectedTarget, next.lifetimeStats, summary, next.universalStats, now);
    next.milestones = nextMilestones(record.milestones, summary, next.expectedTarget);
    next.updatedAt = ragLocalIso(now);
    return next;
}

// The entry is found by session id and values it already has are kept. A session no longer in the
// recent list adds nothing.
PlayerPerformanceRag fillShotLevelFields(
    const PlayerPerformanceRag& record, const RagSessionSummary& summary, const QDateTime& now)
{
    PlayerPerformanceRag next = record;
    for (RagSessionSummary& entry : next.recentSessions) {
        if (entry.sessionId != summary.sessionId) {
            continue;
        }
        if (!entry.groupSizeMm && summary.groupSizeMm) {
            entry.groupSizeMm = summary.groupSizeMm;
        }
        // Both coordinates are filled together, so a point is not mixed from two sources.
        if (!entry.mpiX && !entry.mpiY && summary.mpiX && summary.mpiY) {
            entry.mpiX = summary.mpiX;
            entry.mpiY = summary.mpiY;
        }
        if (!entry.avgIntervalSec && summary.avgIntervalSec) {
            entry.avgIntervalSec = summary.avgIntervalSec;
        }
        // The count has no null state, so 0 is treated as not filled in; replacing it with another
        // 0 does no harm.
        if (entry.flyerCount == 0) {
            entry.flyerCount = summary.flyerCount;
        }
        if (!entry.expectedWas && summary.expectedWas) {
            entry.expectedWas = summary.expectedWas;
            // The verdict goes along with the expectation it was judged by.
            entry.metExpectedTarget = summary.metExpectedTarget;
        }
        if (entry.groupSizeMm) {
            RagSessionSummary groupOnly = entry;
            // A score of 0 cannot beat a stored best, so this pass can change the group size best
            // alone.
            groupOnly.totalScore = 0.0;
            RagMilestones milestones = nextMilestones(next.milestones, groupOnly, ExpectedTarget {});
            milestones.currentTargetHitStreak = next.milestones.currentTargetHitStreak;
            milestones.bestTargetHitStreak = next.milestones.bestTargetHitStreak;
            next.milestones = milestones;
        }
    }
    next.universalStats = universalStatsOf(next.recentSessions);
    next.updatedAt = ragLocalIso(now);
    return next;
}

Json computeRagInsights(const RagRecordList& recordsByMode)
{
    // The order is fixed, since the results are read by index below: 0 practice, 1 structured, 2
    // competition.
    const QList<QStringList> groups {
        { QStringLiteral("practice"), QStringLiteral("freeTraining") },
        { QStringLiteral("match60"), QStringLiteral("match40"), QStringLiteral("finals") },
        { QStringLiteral("shadowMatch"), QStringLiteral("championshipSim"), QStringLiteral("rankMe"),
            QStringLiteral("txFinalsComp") },
    };
    QList<double> averages;
    QList<int> counts;
    Json balance = Json::object();
    for (const QStringList& group : groups) {
        QList<double> groupAverages;
        int count = 0;
        for (const QString& mode : group) {
            const PlayerPerformanceRag* record = findRag(recordsByMode, mode);
            if (!record) {
                continue;
            }
            count += record->universalStats.sessionCount;
            // Modes without sessions stay out of the average and the balance. Each other mode
            // weighs the same: 560 over 10 sessions and 570 over 2 average 565.
            if (record->universalStats.sessionCount > 0) {
                groupAverages.append(record->universalStats.score.average);
                balance[mode.toStdString()] = record->universalStats.sessionCount;
            }
        }
        averages.append(meanOf(groupAverages));
        counts.append(count);
    }
    const double pressureGap = averages[0] - averages[2];
    Json insights = Json::object();
    insights["pressureSensitivity"] = Json { { "practiceAvg", averages[0] }, { "structuredAvg", averages[1] },
        { "competitionAvg", averages[2] }, { "pressureGap", pressureGap } };
    insights["practiceSessionCount"] = counts[0];
    insights["structuredSessionCount"] = counts[1];
    insights["competitionSessionCount"] = counts[2];
    insights["trainingBalance"] = std::move(balance);
    // The gap must be above 10: 575 in practice against 564 in competition gives 11 and a
    // prescription, while exactly 10 gives none.
    if (pressureGap > 10.0) {
        insights["modePrescription"]
            = Json { { "weakestArea", "pressure_handling" }, { "recommendedMode", "shadowMatch" } };
    }
    return insights;
}

} // namespace tarvex::analysis
