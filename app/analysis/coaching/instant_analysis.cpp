/*
 * Runs the whole coaching analysis of one session and fills a single input record from which the
 * texts are built. buildInstantAnalysis normalises the shots, then collects group statistics,
 * direction, rhythm, findings, baseline comparisons and trends; the other functions each compute
 * one of these parts or a piece of text. The steps depend on each other: the outlier finding needs
 * the direction, the collapse finding the median interval, and the series collapse the block
 * intervals. Values that cannot be computed stay unset. The sections are built last, when the
 * record is complete.
 */
#include "analysis/coaching/instant_analysis.h"

#include "analysis/coaching/baseline_repository.h"
#include "analysis/coaching/clock_hours.h"
#include "analysis/coaching/coaching_texts.h"
#include "analysis/coaching/cross_session_trends.h"
#include "analysis/coaching/robust_stats.h"
#include "analysis/coaching/technique_findings.h"
#include "training/shot_group_stats.h"
#include "platform/decimal_text.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace tarvex::analysis
{

namespace
{

QString dec(double value, int decimals)
{
    return fixedDecimalText(value, decimals);
}

// An empty list gives 0 instead of a division by zero.
double meanOfShots(const QList<training::Shot>& shots)
{
    if (shots.isEmpty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (const training::Shot& shot : shots) {
        sum += shot.decimalScore;
    }
    return sum / static_cast<double>(shots.size());
}

// A shot that scored zero is not valid here, so misses neither lower the means nor count as
// outliers. The flyer search works on the unfiltered list instead.
bool isValidShot(const training::Shot& shot)
{
    return shot.decimalScore > 0.0 && countsForCoaching(shot);
}

QList<training::Shot> validShotsOf(const training::Series& series)
{
    QList<training::Shot> valid;
    for (const training::Shot& shot : series.shots) {
        if (isValidShot(shot)) {
            valid.append(shot);
        }
    }
    return valid;
}

// Three neighbouring hours with wrap-around: 11 gives 11, 12, 1 and 12 gives 12, 1, 2.
QList<int> zoneFrom(int start)
{
    return { start, start % 12 + 1, (start + 1) % 12 + 1 };
}

QString dashedRange(int first, int last)
{
    return QString::number(first) + QChar(0x2013) + QString::number(last);
}

} // namespace

// An explicit selection wins over the stored event. Only when both are unset does the pistol flag
// choose between the two 10 m events.
training::EventType coachingEvent(const players::Player& player)
{
    if (player.selectedEventType) {
        return *player.selectedEventType;
    }
    if (player.eventType) {
        return *player.eventType;
    }
    return player.isAirPistol ? training::EventType::airPistol10m : training::EventType::airRifle10m;
}

QString coachingEventLabel(training::EventType event)
{
    // Indexed by the numeric value of the event, so the order must match the enumerators, and a
    // new event needs its label at the same position.
    static const char* labels[] = { "10m Air Pistol", "10m Air Rifle", "25m Sports Pistol", "25m Standard Pistol",
        "25m Centre Fire Pistol", "25m Rapid Fire Pistol", "50m Rifle Prone", "50m Rifle 3P", "50m Free Pistol" };
    return QString::fromLatin1(labels[static_cast<int>(event)]);
}

// Cuts the list into blocks of ten by position, regardless of the series. The interval from one
// block to the next belongs to neither. A block without a usable interval adds nothing, so an
// index in the result need not be the block number.
QList<double> blockMeanIntervals(const QList<training::Shot>& shots)
{
    QList<double> means;
    for (qsizetype start = 0; start < shots.size(); start += 10) {
        const QList<training::Shot> block = shots.mid(start, 10);
        if (block.size() < 2) {
            continue;
        }
        QList<double> kept;
        for (qsizetype i = 1; i < block.size(); ++i) {
            const qint64 micros
                = (block[i].timestamp.toMSecsSinceEpoch() - block[i - 1].timestamp.toMSecsSinceEpoch()) * 1000;
            // Integer division drops the fraction before the limits are checked: 5.9 s becomes 5
            // and is rejected, 6.0 s is kept, and 179 is the largest value kept.
            const qint64 seconds = micros / 1000000;
            if (seconds > 5 && seconds < 180) {
                kept.append(static_cast<double>(seconds));
            }
        }
        if (!kept.isEmpty()) {
            means.append(meanOf(kept));
        }
    }
    return means;
}

// A flyer lies more than 2 points below the mean of the whole list, itself included. Below ten
// shots none are reported.
QList<Flyer> flyersOf(const QList<training::Shot>& shots)
{
    QList<Flyer> flyers;
    if (shots.size() < 10) {
        return flyers;
    }
    const double m = meanOfShots(shots);
    for (qsizetype j = 0; j < shots.size(); ++j) {
        const training::Shot& shot = shots[j];
        if (!(shot.decimalScore < m - 2.0)) {
            continue;
        }
        Flyer flyer;
        flyer.shotNumber = static_cast<int>(j + 1);
        // Series are taken as runs of ten in the list: j = 9 is shot 10, the last of series 1, and
        // j = 10 opens series 2.
        flyer.seriesNumber = static_cast<int>(j / 10 + 1);
        flyer.decimalScore = shot.decimalScore;
        flyer.lastOfSeries = j % 10 == 9;
        flyer.lastOfMatch = j == shots.size() - 1;
        // Needs three following shots, so a flyer among the last three has no recovery average.
        if (j + 3 < shots.size()) {
            flyer.recoveryAverage
                = (shots[j + 1].decimalScore + shots[j + 2].decimalScore + shots[j + 3].decimalScore) / 3.0;
        }
        // Very close to the centre the direction means little, so no clock hour is set there.
        if (std::sqrt(shot.x * shot.x + shot.y * shot.y) > 0.1) {
            flyer.clockHour = clockHourOf(shot.x, shot.y);
        }
        flyers.append(flyer);
    }
    return flyers;
}

// Compares the weakest series with the mean of the others and checks whether the pace or a falling
// run at the end goes with it. Under four series there is no result.
std::optional<SeriesCollapse> seriesCollapseOf(
    const QList<double>& scores, const std::optional<QList<double>>& blocks)
{
    if (scores.size() < 4) {
        return std::nullopt;
    }
    qsizetype worst = 0;
    qsizetype best = 0;
    // Strict comparisons, so on a tie the earliest series is named.
    for (qsizetype i = 1; i < scores.size(); ++i) {
        if (scores[i] < scores[worst]) {
            worst = i;
        }
        if (scores[i] > scores[best]) {
            best = i;
        }
    }
    SeriesCollapse c;
    c.worstSeriesNumber = static_cast<int>(worst + 1);
    c.worstScore = scores[worst];
    c.bestScore = scores[best];
    c.worstIsFinal = worst == scores.size() - 1;
    double others = 0.0;
    for (qsizetype i = 0; i < scores.size(); ++i) {
        if (i != worst) {
            others += scores[i];
        }
    }
    // The worst series is kept out of the mean it is measured against. For 95, 94, 96, 89 the
    // others average 95, the gap is 6 and the limit of 3 is passed.
    c.gap = others / static_cast<double>(scores.size() - 1) - c.worstScore;
    c.collapsed = c.gap >= 3.0;
    if (blocks && blocks->size() >= 4) {
        // The last block counts as accelerated below 80% of the mean of the earlier ones: if those
        // average 40 s, it must be under 32 s. With fewer than four blocks the value is not
        // assigned.
        c.paceAccelerated = blocks->last() < 0.8 * meanOf(blocks->mid(0, blocks->size() - 1));
    }
    int drops = 0;
    // Walks back from the last series while each is lower than the one before it. 96, 95, 94, 93
    // has three drops and counts as a decline; two drops do not.
    for (qsizetype i = scores.size() - 1; i > 0 && scores[i] < scores[i - 1]; --i) {
        ++drops;
    }
    c.progressiveDecline = drops > 2;
    return c;
}

// Compares the shots just before and just after each pause. A pause is used only if both of its
// shots are valid and in the same series, so a break between two series gives no record.
QList<BreakRecovery> breakRecoveriesOf(const QList<ShotInterval>& intervals, const QList<training::Series>& series)
{
    QList<BreakRecovery> records;
    for (const ShotInterval& interval : intervals) {
        if (!interval.pause) {
            continue;
        }
        const training::Series* holder = nullptr;
        for (const training::Series& s : series) {
            if (s.shots.contains(interval.before)) {
                holder = &s;
                break;
            }
        }
        if (!holder) {
            continue;
        }
        const QList<training::Shot> valid = validShotsOf(*holder);
        const qsizetype before = valid.indexOf(interval.before);
        const qsizetype after = valid.indexOf(interval.after);
        if (before < 0 || after < 0) {
            continue;
        }
        // Up to three valid shots ending with the one before the pause: position 5 takes 3 to 5,
        // position 1 takes 0 and 1. Position 0 leaves a single shot, which the size check below
        // rejects.
        const QList<training::Shot> beforeShots = valid.mid(std::max<qsizetype>(0, before - 2), std::min<qsizetype>(3, before + 1));
        const QList<training::Shot> afterShots = valid.mid(after, 3);
        if (beforeShots.size() < 2 || afterShots.size() < 2) {
            continue;
        }
        const double beforeMean = meanOfShots(beforeShots);
        const double afterMean = meanOfShots(afterShots);
        // Only changes of more than one point are recorded, in either direction, so a record can
        // show a gain or a loss.
        if (!(std::abs(afterMean - beforeMean) > 1.0)) {
            continue;
        }
        records.append({ holder->index + 1, interval.seconds, beforeMean, afterMean,
            static_cast<int>(beforeShots.size()), static_cast<int>(afterShots.size()) });
    }
    return records;
}

// The series must be the single lowest and also lie well under the mean. For 95, 94, 96, 95, 85
// the mean is 93 and the mad 1, so the limit is 93 - 2.22 = 90.78 and the last series passes.
bool isRobustLowSeries(const QList<double>& scores, qsizetype index)
{
    if (scores.size() < 2 || index < 0 || index >= scores.size()) {
        return false;
    }
    const double score = scores[index];
    // The count includes the series itself, so 1 means that no other is equal or lower.
    const auto atOrBelow = std::count_if(scores.begin(), scores.end(), [score](double s) { return s <= score; });
    if (atOrBelow != 1) {
        return false;
    }
    return score < meanOf(scores) - 1.5 * 1.4826 * robustStatsOf(scores).mad;
}

// Reports a small group of very low shots, where they lie and what they cost. Too few valid shots,
// fewer than three outliers, or outliers making up more than a quarter of the shots give no
// finding.
std::optional<CoachFinding> outlierShotsFinding(const QList<training::Shot>& valid, double mad,
    const std::optional<DirectionAnalysis>& direction, const QList<training::Series>& series)
{
    const qsizetype n = valid.size();
    if (n < 20) {
        return std::nullopt;
    }
    const double a = meanOfShots(valid);
    // Above a mean of 8.0 the limit is fixed at 6.0. Otherwise it is two robust deviations below
    // the mean: a mean of 7.5 with a mad of 1 gives about 4.53.
    const double t = a > 8.0 ? 6.0 : a - 2.0 * 1.4826 * mad;
    QList<qsizetype> outliers;
    double total = 0.0;
    double outlierSum = 0.0;
    for (qsizetype i = 0; i < n; ++i) {
        total += valid[i].decimalScore;
        if (valid[i].decimalScore < t) {
            outliers.append(i);
            outlierSum += valid[i].decimalScore;
        }
    }
    const qsizetype k = outliers.size();
    // With 20 shots this admits 3 to 5 outliers, with 60 shots 3 to 15. It also guarantees that
    // other shots remain for the mean below.
    if (k < 3 || static_cast<double>(k) > 0.25 * static_cast<double>(n)) {
        return std::nullopt;
    }
    // Tries all twelve zones. The count starts at -1, so the first zone is always taken and later
    // ones must hold strictly more outliers.
    int bestStart = 1;
    int bestCount = -1;
    for (int start = 1; start <= 12; ++start) {
        const QList<int> zone = zoneFrom(start);
        int count = 0;
        for (qsizetype i : outliers) {
            count += zone.contains(clockHourOf(valid[i].x, valid[i].y)) ? 1 : 0;
        }
        if (count > bestCount) {
            bestCount = count;
            bestStart = start;
        }
    }
    const QList<int> zone = zoneFrom(bestStart);
    const QString zoneText = QString::number(zone[0]) + QChar(0x2013) + QString::number(zone[2]) + QStringLiteral(" o'clock");

    OutlierFacts facts;
    facts.k = static_cast<int>(k);
    facts.n = static_cast<int>(n);
    facts.threshold = t;
    // The loss is what the outliers would have scored at the others' mean, less what they did
    // score. With 20 shots, 4 outliers summing to 20 and a mean of 9.5 elsewhere, it is 38 - 20 =
    // 18, which is also the projected 190 minus the actual 172.
    facts.otherMean = (total - outlierSum) / static_cast<double>(n - k);
    facts.pointsLost = static_cast<double>(k) * facts.otherMean - outlierSum;
    facts.projected = static_cast<double>(n) * facts.otherMean;
    facts.actual = total;
    facts.zone = zone;
    facts.zoneCount = bestCount;
    if (direction) {
        facts.dominantZone = direction->dominantZone;
        // True only when the two zones share no hour at all; one common hour makes it false.
        // Without a direction analysis it stays unset and is left out of the data.
        facts.zoneDistinct = std::none_of(zone.begin(), zone.end(),
            [&direction](int hour) { return direction->dominantZone.contains(hour); });
    }

    QStringList positions;
    for (qsizetype i : outliers) {
        // Falls back to the position among the valid shots. If a series holds the shot, its series
        // and shot numbers are used, both counted from 1, as in S2#4.
        QString position = QStringLiteral("#") + QString::number(i + 1);
        for (const training::Series& s : series) {
            if (s.shots.contains(valid[i])) {
                position = QStringLiteral("S%1#%2").arg(s.index + 1).arg(valid[i].index + 1);
                break;
            }
        }
        positions.append(position);
    }

    CoachFinding f;
    f.id = QStringLiteral("outlier_shots");
    f.title = QStringLiteral("Outlier Shot Pattern");
    // The severity uses the unrounded loss, so 14.96 is moderate although it is stored as 15.0.
    f.severity = facts.pointsLost >= 15.0 ? FindingSeverity::severe : FindingSeverity::moderate;
    f.confidence = 0.95;
    f.pointsLost = std::round(facts.pointsLost * 10.0) / 10.0;
    f.data["outlier_count"] = facts.k;
    f.data["threshold"] = dec(t, 1);
    f.data["positions"] = positions.join(QStringLiteral(", "));
    f.data["non_outlier_mean"] = dec(facts.otherMean, 2);
    f.data["points_lost"] = dec(facts.pointsLost, 1);
    f.data["projected_score"] = dec(facts.projected, 1);
    f.data["outlier_zone"] = zoneText;
    f.data["outlier_zone_count"] = facts.zoneCount;
    if (facts.zoneDistinct) {
        f.data["zone_distinct"] = *facts.zoneDistinct;
    }
    f.detail = outlierShotsDetail(facts);
    f.recommendation = outlierShotsRecommendation(facts.k, facts.pointsLost);
    return f;
}

// Looks for the best run of six shots in the session and checks whether the shots right after it
// in the same series fall clearly below the session mean.
std::optional<CoachFinding> postPeakCollapseFinding(const QList<ShotInterval>& intervals,
    const QList<training::Series>& series, double mad, std::optional<int> medianInterval)
{
    QList<training::Shot> all;
    for (const training::Series& s : series) {
        all.append(validShotsOf(s));
    }
    const double a = meanOfShots(all);
    const double sigma = 1.4826 * mad;
    // Two standard errors of a six-shot mean above the session mean. With a mean of 9.5 and a mad
    // of 0.4, sigma is 0.593 and the limit about 9.98.
    const double peakLimit = a + 2.0 * sigma / std::sqrt(6.0);

    struct Window {
        // Points into the caller's list, which outlives this local record.
        const training::Series* series = nullptr;
        QList<training::Shot> valid;
        qsizetype start = 0;
        double mean = 0.0;
    };
    std::optional<Window> kept;
    for (const training::Series& s : series) {
        const QList<training::Shot> valid = validShotsOf(s);
        if (valid.size() < 9) {
            continue;
        }
        // Each window needs at least three valid shots after it, so a series of ten valid shots
        // offers the starts 0 and 1.
        for (qsizetype start = 0; start + 6 + 3 <= valid.size(); ++start) {
            const double mean = meanOfShots(valid.mid(start, 6));
            // One window is kept for the whole session, the highest, and the earliest on a tie.
            // Only its following shots are tested; a lower peak with a deeper fall is not
            // considered.
            if (mean > peakLimit && (!kept || mean > kept->mean)) {
                kept = Window { &s, valid, start, mean };
            }
        }
    }
    if (!kept) {
        return std::nullopt;
    }
    const QList<training::Shot> window = kept->valid.mid(kept->start, 6);
    const qsizetype left = kept->valid.size() - (kept->start + 6);
    // From 3 to 5, because the loop above left at least three shots after the window.
    const qsizetype k = std::min<qsizetype>(5, left);
    const QList<training::Shot> collapse = kept->valid.mid(kept->start + 6, k);
    const double collapseMean = meanOfShots(collapse);
    // The margin narrows as more shots follow: with a sigma of 0.593 it is 0.593 for four shots
    // and about 0.53 for five.
    if (!(collapseMean < a - 2.0 * sigma / std::sqrt(static_cast<double>(k)))) {
        return std::nullopt;
    }
    QStringList intervalTexts;
    bool normal = true;
    for (const ShotInterval& interval : intervals) {
        // Chosen by the shot that ends the interval, so the step from the peak into the first shot
        // of the collapse is included.
        if (!collapse.contains(interval.after)) {
            continue;
        }
        intervalTexts.append(QString::number(interval.seconds) + QStringLiteral("s"));
        // One pause, or one interval under half or over twice the median, makes the rhythm not
        // normal. For a median of 40 s the normal range is 20 to 80 s.
        if (medianInterval
            && (interval.pause || interval.seconds < 0.5 * *medianInterval || interval.seconds > 2.0 * *medianInterval)) {
            normal = false;
        }
    }
    double windowSum = 0.0;
    for (const training::Shot& shot : window) {
        windowSum += shot.decimalScore;
    }
    double collapseSum = 0.0;
    for (const training::Shot& shot : collapse) {
        collapseSum += shot.decimalScore;
    }
    CoachFinding f;
    f.id = QStringLiteral("post_peak_collapse");
    f.title = QStringLiteral("Post-Peak Collapse");
    f.severity = FindingSeverity::severe;
    f.confidence = 1.0;
    // The drop in the mean times the number of shots: 10.2 to 8.8 over five shots is 7.0 points.
    f.pointsLost = std::round((kept->mean - collapseMean) * static_cast<double>(k) * 10.0) / 10.0;
    f.data["series"] = kept->series->index + 1;
    // Shot numbers count the valid shots of the series, from 1. A start of 1 with ten valid shots
    // gives a peak of 2 to 7 and a collapse of 8 to 10.
    f.data["peak_shots"] = dashedRange(static_cast<int>(kept->start + 1), static_cast<int>(kept->start + 6));
    f.data["peak_sum"] = dec(windowSum, 1);
    f.data["peak_avg"] = dec(kept->mean, 2);
    f.data["collapse_shots"]
        = dashedRange(static_cast<int>(kept->start + 7), static_cast<int>(kept->start + 6 + k));
    f.data["collapse_sum"] = dec(collapseSum, 1);
    f.data["collapse_avg"] = dec(collapseMean, 2);
    f.data["intervals"] = intervalTexts.join(QStringLiteral(", "));
    if (medianInterval) {
        f.data["rhythm_normal"] = normal;
    }
    // The text is made from the data, so every entry must be in place before this call.
    f.detail = postPeakCollapseDetail(f.data);
    f.recommendation = postPeakCollapseRecommendation();
    return f;
}

// Below 50 the statement is turned round: 30 reads as wider than 70%, while 80 reads as tighter
// than 80%.
QString spreadPercentileText(int percentile)
{
    return percentile < 50 ? QStringLiteral("wider than %1% of shooters").arg(100 - percentile)
                           : QStringLiteral("tighter than %1% of shooters").arg(percentile);
}

std::optional<QString> globalFatigueText(const std::optional<QMap<int, double>>& fatigue)
{
    if (!fatigue || fatigue->size() < 2) {
        return std::nullopt;
    }
    // QMap is ordered by key, so these are the values of the lowest and the highest key. A fall
    // from 9.8 to 9.5 reads as a 0.3-point drop; no change reads as a rise of 0.0.
    const double x = fatigue->first() - fatigue->last();
    return QStringLiteral("The global average across a match is a ") + dec(std::abs(x), 1) + QStringLiteral("-point ")
        + (x > 0 ? QStringLiteral("drop") : QStringLiteral("rise")) + QStringLiteral(" from first to last series.");
}

InstantAnalysis buildInstantAnalysis(const BaselineRepository& baselines, const players::Player& player,
    const QList<training::Shot>& shotList, const QList<training::Series>& seriesList,
    const std::optional<QList<TrendPoint>>& trendPoints, double bestScore, double averageScore, double decimalTotal,
    double integerTotal)
{
    // Local times cost a time-zone lookup at every comparison; the analysis compares and subtracts
    // shot times many times, so it works on the same instants in UTC.
    const auto inUtc = [](training::Shot shot) {
        shot.timestamp = shot.timestamp.toUTC();
        return shot;
    };
    QList<training::Shot> shots;
    for (const training::Shot& shot : shotList) {
        // Placeholders and shots with a non-finite position or score are left out, since they
        // would spoil the means and distances. The series copied below are converted to UTC but
        // not filtered.
        if (std::isfinite(shot.x) && std::isfinite(shot.y) && std::isfinite(shot.decimalScore) && !shot.isPlaceholder()) {
            shots.append(inUtc(shot));
        }
    }
    QList<training::Series> series = seriesList;
    for (training::Series& s : series) {
        for (training::Shot& shot : s.shots) {
            shot = inUtc(shot);
        }
    }
    // 1. Event and the score the coach goes by.
    const training::EventType event = coachingEvent(player);
    // Only the 10 m air rifle is judged by decimals; the other events use the whole-number total.
    // The single-shot checks work on decimal scores in every event.
    const bool useDecimal = event == training::EventType::airRifle10m;
    const bool male = player.isMale;
    CoachingInput v;
    v.playerName = player.name;
    v.eventLabel = coachingEventLabel(event);
    v.rightHanded = player.isRightHanded;
    v.score = useDecimal ? decimalTotal : integerTotal;
    v.decimalTotal = decimalTotal;
    v.previousBest = bestScore;
    v.averageScore = averageScore;

    // 2. Group statistics of the hits.
    const training::ShotGroupStats group(shots);
    v.groupSizeMm = group.groupSizeMm;
    v.meanRadiusMm = group.meanRadiusMm;

    // 3. The shot pattern.
    const SessionShotPattern pattern = buildShotPattern(series);
    v.medianIntervalSeconds = medianIntervalSeconds(pattern);
    v.seriesScores = seriesTotals(series, useDecimal);

    // 4. Direction.
    if (!shots.isEmpty()) {
        // Must be set before the outlier finding, which compares its zone with the dominant one.
        // With no shots it stays unset.
        v.direction = buildDirectionAnalysis(shots, player.isRightHanded);
    }
    // 5. Baselines of the event.
    const bool hasBaselines = baselines.hasEventBaselines(event, male);
    if (hasBaselines) {
        v.clockBaseline = baselines.clockPositionBaseline(event, male);
    }
    // 6. Block intervals.
    const QList<double> blocks = blockMeanIntervals(shots);
    if (!blocks.isEmpty()) {
        v.blockMeanIntervals = blocks;
    }
    // 7. Technique findings.
    const double perShot = decimalTotal / static_cast<double>(std::max<qsizetype>(shots.size(), 1));
    QList<CoachFinding> findings = buildTechniqueFindings(
        nonPauseIntervals(pattern), event, player.isRightHanded, v.seriesScores, shots, perShot);
    // 8. Robust statistics of the valid shots and the two session-level findings.
    QList<training::Shot> valid;
    for (const training::Shot& shot : shots) {
        if (isValidShot(shot)) {
            valid.append(shot);
        }
    }
    // With fewer than two valid shots neither session-level finding is tried; the technique
    // findings remain.
    if (valid.size() >= 2) {
        QList<double> decimals;
        for (const training::Shot& shot : valid) {
            decimals.append(shot.decimalScore);
        }
        const RobustStats robust = robustStatsOf(decimals);
        // 9. Findings in their order, then ranked.
        if (auto outliers = outlierShotsFinding(valid, robust.mad, v.direction, series)) {
            findings.append(*outliers);
        }
        if (auto collapse = postPeakCollapseFinding(pattern.shotIntervals(), series, robust.mad, v.medianIntervalSeconds)) {
            findings.append(*collapse);
        }
    }
    // Sorted only after both session-level findings are appended, so that they are ranked with the
    // technique findings.
    sortFindings(findings);
    v.findings = findings;
    // 10, 11. Break recoveries and trends.
    v.breakRecoveries = breakRecoveriesOf(pattern.shotIntervals(), series);
    if (trendPoints && trendPoints->size() >= 3) {
        v.trends = crossSessionTrends(*trendPoints);
    }
    // 12. Projected 60-shot score.
    const auto notUndone = std::count_if(shots.begin(), shots.end(), [](const training::Shot& s) { return !s.wasUndone; });
    std::optional<double> projected;
    if (notUndone >= 10) {
        // Scales the event's score to 60 shots: 190 after 20 shots gives 570. Undone shots do not
        // count in the divisor, and below ten shots there is no projection.
        projected = v.score / static_cast<double>(notUndone) * 60.0;
    }
    // 13. Baseline values.
    std::optional<ShotIntervalReference> intervalReference;
    if (hasBaselines) {
        // The score baselines are looked up with the projected total, so a short session is
        // compared as if it had 60 shots.
        if (projected) {
            v.scorePercentile = baselines.baselinePercentile(event, male, QStringLiteral("total_score"), *projected);
            v.tierKey = baselines.baselineTier(event, *projected).key;
            if (const auto next = baselines.nextTierGap(event, *projected)) {
                v.nextTierKey = next->key;
                // The gap is on the 60-shot total: 30 points to the next tier is 0.5 per shot.
                v.gapPerShot = next->gap / 60.0;
            }
            if (const auto band = baselines.baselineGroupSizeForScore(event, male, *projected)) {
                v.expectedGroupSizeMm = band->avgGroupSize;
            }
        }
        // Group percentiles need the same ten shots as the projection, but use the measured group
        // sizes without scaling.
        if (notUndone >= 10) {
            v.groupSizePercentile
                = baselines.baselinePercentile(event, male, QStringLiteral("group_size_mm"), group.groupSizeMm);
            v.meanRadiusPercentile = baselines.baselinePercentile(
                event, male, QStringLiteral("mean_radius_from_mpi_mm"), group.meanRadiusMm);
        }
        intervalReference = baselines.baselineShotInterval(event, male);
        if (intervalReference) {
            v.globalMedianIntervalSeconds = intervalReference->p50;
        }
        v.seriesFatigueBaseline = baselines.seriesFatigueBaseline(event, male);
    }
    // 14. Group to radius.
    if (group.meanRadiusMm > 0.0) {
        v.groupToRadiusRatio = group.groupSizeMm / group.meanRadiusMm;
    }
    // 15. Rhythm class.
    if (v.medianIntervalSeconds && intervalReference) {
        const double median = *v.medianIntervalSeconds;
        // Both limits belong to the optimal range: a median equal to p25 or p75 is neither rushing
        // nor hesitating.
        v.rhythm = median < intervalReference->p25 ? QStringLiteral("rushing")
            : median > intervalReference->p75      ? QStringLiteral("hesitating")
                                                   : QStringLiteral("optimal");
    }
    // 16. Halves.
    if (v.seriesScores.size() >= 4) {
        // The halves leave out invalid shots, so a miss does not widen the difference between
        // them.
        QList<training::Shot> patternValid;
        for (const training::Shot& shot : pattern.shots()) {
            if (isValidShot(shot)) {
                patternValid.append(shot);
            }
        }
        v.halves = halvesComparison(patternValid, useDecimal);
        if (v.halves) {
            // Positive when the second half is weaker, negative when the shooter improved.
            v.fatigueDropPerShot = v.halves->firstAverage - v.halves->secondAverage;
        }
    }
    // 17, 18. Flyers and series collapse.
    v.flyers = flyersOf(shots);
    // Reads the block intervals stored in step 6; without them only the score part of the result
    // is filled.
    v.seriesCollapse = seriesCollapseOf(v.seriesScores, v.blockMeanIntervals);

    // 19. Texts.
    InstantAnalysis result;
    result.sections = buildCoachingSections(v);
    result.headline = result.sections->headline;
    result.summary = result.sections->summary;
    result.actionItems = result.sections->actionItems;
    result.findings = v.findings;
    // The move comes last because the lines above still read the record; the findings were copied
    // out just before.
    result.input = std::move(v);
    return result;
}

} // namespace tarvex::analysis
