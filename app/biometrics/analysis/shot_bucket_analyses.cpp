/*
 * Relates measures taken around a shot, such as blinks, heartbeats, rest and focus, to the score
 * of that shot. The analyses sort the sensor rows by time, cut out a window for a shot with binary
 * searches and leave the shot out of the measure when the window is too thin. Four of them then
 * sort the measured shots into fixed bins and average the scores there, while the heartbeat
 * analysis splits into two groups. Their per-shot maps, keyed by shot number, are finally joined
 * into one table row per shot.
 */
#include "biometrics/analysis/shot_bucket_analyses.h"

#include "biometrics/analysis/heart_series.h"
#include "platform/decimal_text.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvex::biometrics
{

namespace
{

// A half-open range: from belongs to the bin and below to the next one, so a value on an edge
// lands in one bin only.
struct Bin {
    double from;
    double below;
    const char* label;
};

// As an upper bound it admits any finite value, which leaves the last bin open.
constexpr double kEndless = std::numeric_limits<double>::infinity();

// Bounds are in milliseconds although the labels speak of seconds. Bins must follow on without
// holes, as a value between two bins would be dropped from the buckets.
const Bin kBlinkBins[] = { { 0, 500, "< 0.5 s" }, { 500, 1000, "0.5 - 1 s" }, { 1000, 1500, "1 - 1.5 s" },
    { 1500, 2000, "1.5 - 2 s" }, { 2000, 3000, "2 - 3 s" }, { 3000, 5000, "3 - 5 s" }, { 5000, 10000, "5 - 10 s" },
    { 10000, 1099511627776.0, "10 s +" } };
const Bin kElevationBins[] = { { 0, 3, "< 3 bpm" }, { 3, 6, "3 - 6" }, { 6, 10, "6 - 10" }, { 10, 15, "10 - 15" },
    { 15, 25, "15 - 25" }, { 25, kEndless, "25 +" } };
const Bin kRestBins[] = { { 0, 40, "< 40 s" }, { 40, 50, "40 - 50 s" }, { 50, 70, "50 - 70 s" },
    { 70, 100, "70 - 100 s" }, { 100, 180, "100 - 180 s" }, { 180, kEndless, "180 s +" } };
// Bounds apply to the size of the deviation, so 4 above and 4 below the median share a bin.
const Bin kDeviationBins[] = { { 0, 1, "< 1" }, { 1, 2, "1 - 2" }, { 2, 3, "2 - 3" }, { 3, 5, "3 - 5" },
    { 5, 10, "5 - 10" }, { 10, 25, "10 - 25" }, { 25, 50, "25 - 50" }, { 50, kEndless, "50 +" } };

struct TimedValue {
    qint64 timeMs;
    double value;
};

// A row whose timestamp is missing or not a number gives no time; a fractional timestamp loses its
// fraction.
std::optional<qint64> bucketRowTime(const Json& row)
{
    const Json* time = jsonMember(row, "timestamp");
    if (!time || !time->is_number()) {
        return std::nullopt;
    }
    return time->is_number_integer() ? time->get<qint64>() : static_cast<qint64>(time->get<double>());
}

// Rows with both a time and the value, sorted by time.
QList<TimedValue> timedValues(const QList<Json>& rows, const char* key)
{
    QList<TimedValue> values;
    for (const Json& row : rows) {
        const Json* value = jsonMember(row, key);
        const std::optional<qint64> time = bucketRowTime(row);
        // A row lacking the value is left out and not read as 0, so it also does not count towards
        // the minimum row numbers the analyses ask for.
        if (time && value && value->is_number()) {
            values.append({ *time, value->get<double>() });
        }
    }
    // The binary searches below are valid only on this order.
    std::stable_sort(values.begin(), values.end(), [](const TimedValue& a, const TimedValue& b) { return a.timeMs < b.timeMs; });
    return values;
}

// The first index with a time at or after the given one.
qsizetype firstAtOrAfter(const QList<TimedValue>& values, qint64 timeMs)
{
    return std::lower_bound(values.cbegin(), values.cend(), timeMs,
               [](const TimedValue& v, qint64 t) { return v.timeMs < t; })
        - values.cbegin();
}

// One past the last index with a time at or before the given one.
qsizetype pastAtOrBefore(const QList<TimedValue>& values, qint64 timeMs)
{
    return std::upper_bound(values.cbegin(), values.cend(), timeMs,
               [](qint64 t, const TimedValue& v) { return t < v.timeMs; })
        - values.cbegin();
}

// Checks the half-open index range from..to. Fewer than two rows have no gap and pass, so callers
// test the row count as well.
bool gapsWithin(const QList<TimedValue>& values, qsizetype from, qsizetype to, qint64 gap)
{
    for (qsizetype i = from + 1; i < to; ++i) {
        if (values[i].timeMs - values[i - 1].timeMs > gap) {
            return false;
        }
    }
    return true;
}

// Points into the caller's shot list, so it must not outlive the analysis call; the results copy
// numbers and scores instead.
struct Placed {
    const AnalysisShot* shot;
    double alpha = 0.0;
};

// Builds one bucket from its members. The list is taken by value because it is sorted by shot
// number here, whatever order the analysis worked in.
MeasureBucket summarise(const QString& label, QList<Placed> shots, bool withLists, bool withAlpha)
{
    std::stable_sort(shots.begin(), shots.end(),
        [](const Placed& a, const Placed& b) { return a.shot->shotNumber < b.shot->shotNumber; });
    MeasureBucket bucket;
    bucket.label = label;
    bucket.shotCount = static_cast<int>(shots.size());
    QList<double> scores;
    QList<double> decimals;
    QList<double> alphas;
    for (const Placed& placed : std::as_const(shots)) {
        // This score follows the session's scoring kind, while the decimal score is averaged
        // beside it in either case.
        scores.append(placed.shot->score);
        decimals.append(placed.shot->scores.decimalScore);
        alphas.append(placed.alpha);
        // Both lists grow together, so the same index names one shot in each.
        if (withLists) {
            bucket.shotScores.append(placed.shot->scores);
            bucket.shotNumbers.append(placed.shot->shotNumber);
        }
    }
    bucket.meanScore = meanOfValues(scores);
    bucket.meanDecimalScore = meanOfValues(decimals);
    if (withAlpha) {
        bucket.meanAlpha = meanOfValues(alphas);
    }
    // An empty bin is not marked: 0 shots gives false, 4 gives true and 5 gives false.
    bucket.fewShots = bucket.shotCount >= 1 && bucket.shotCount <= 4;
    return bucket;
}

template <std::size_t N>
int binOf(const Bin (&bins)[N], double value)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (bins[i].from <= value && value < bins[i].below) {
            return static_cast<int>(i);
        }
    }
    // Reached by values outside the bins, negative ones or NaN included.
    return -1;
}

// Returns a bucket for each bin, empty ones too, so position in the result equals position in the
// bin table.
template <std::size_t N>
QList<MeasureBucket> binned(const Bin (&bins)[N], const QList<QPair<Placed, double>>& valued, bool withLists, bool withAlpha)
{
    QList<QList<Placed>> members(static_cast<qsizetype>(N));
    for (const auto& [placed, value] : valued) {
        const int bin = binOf(bins, value);
        // A value without a bin is skipped here, though its shot stays in the per-shot map of the
        // analysis.
        if (bin >= 0) {
            members[bin].append(placed);
        }
    }
    QList<MeasureBucket> buckets;
    for (std::size_t i = 0; i < N; ++i) {
        buckets.append(summarise(QString::fromUtf8(bins[i].label), members[static_cast<qsizetype>(i)], withLists, withAlpha));
    }
    return buckets;
}

double quantile(QList<double> values, double p)
{
    std::sort(values.begin(), values.end());
    if (values.size() == 1) {
        return values.first();
    }
    // Interpolates between neighbours: for 6, 8, 9, 10 and p 0.25 the position is 0.75, which
    // gives 6 + 2 * 0.75 = 7.5.
    const double position = static_cast<double>(values.size() - 1) * p;
    const auto low = static_cast<qsizetype>(std::floor(position));
    const auto high = static_cast<qsizetype>(std::ceil(position));
    if (low == high) {
        return values[low];
    }
    return values[low] + (values[high] - values[low]) * (position - static_cast<double>(low));
}

// Keeps two kinds of absence apart: an analysis that did not run leaves the default cell, while
// one that ran without a value for this shot gives "n/a".
MeasureCell cellFor(bool ran, const QMap<int, double>& values, int shotNumber, int decimals, bool signedText = false)
{
    if (!ran) {
        return {};
    }
    const auto found = values.constFind(shotNumber);
    if (found == values.cend()) {
        return { MeasureCell::State::unreadable, QStringLiteral("n/a") };
    }
    const double value = *found;
    if (signedText) {
        // The sign stays even where the rounded value is 0, so -0.3 reads "-0".
        return { MeasureCell::State::text,
            (value >= 0.0 ? QStringLiteral("+") : QStringLiteral("-")) + fixedDecimalText(std::abs(value), decimals) };
    }
    return { MeasureCell::State::text, fixedDecimalText(value, decimals) };
}

} // namespace

double lowerQuartile(const QList<double>& values)
{
    return quantile(values, 0.25);
}

double tenthPercentile(const QList<double>& values)
{
    return quantile(values, 0.1);
}

double medianOf(const QList<double>& values)
{
    QList<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const qsizetype n = sorted.size();
    // An even count averages the middle pair: 70, 72, 75, 80 gives 73.5.
    return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
}

// Measures the time from the last blink to the shot. Focus rows serve only as proof that the
// recording was running, since a missing blink means nothing while no data came in.
BlinkTimingAnalysis analyseBlinkTiming(const QList<qint64>& blinkTimes, bool fromBlinkLog,
    const QList<Json>& focusRows, const QList<AnalysisShot>& shots)
{
    QList<qint64> blinks = blinkTimes;
    std::sort(blinks.begin(), blinks.end());
    QList<TimedValue> rows;
    for (const Json& row : focusRows) {
        if (const std::optional<qint64> time = bucketRowTime(row)) {
            // Only the time is used, so a row counts even without a focus value.
            rows.append({ *time, 0.0 });
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const TimedValue& a, const TimedValue& b) { return a.timeMs < b.timeMs; });

    BlinkTimingAnalysis analysis;
    analysis.shotCount = static_cast<int>(shots.size());
    analysis.fromBlinkLog = fromBlinkLog;
    QList<QPair<Placed, double>> valued;
    int withoutGap = 0;
    for (const AnalysisShot& shot : shots) {
        const qint64 t = shot.timeMs;
        const qsizetype from = firstAtOrAfter(rows, t - 20000);
        const qsizetype to = pastAtOrBefore(rows, t);
        // Needs two rows or more in the 20 s before the shot, the newest at most 1 s old, and no
        // hole over 1 s between them. The row count is tested first, which keeps rows[to - 1] in
        // range.
        const bool covered = to - from >= 2 && t - rows[to - 1].timeMs <= 1000 && gapsWithin(rows, from, to, 1000);
        const auto lastBlink = std::upper_bound(blinks.cbegin(), blinks.cend(), t);
        // The search finds the first blink after the shot, so the one before it is wanted; at the
        // beginning of the list there is none. A blink in the same millisecond counts, with gap 0.
        if (!covered || lastBlink == blinks.cbegin()) {
            ++withoutGap;
            continue;
        }
        const double gap = static_cast<double>(t - *(lastBlink - 1));
        analysis.gapByShot.insert(shot.shotNumber, gap);
        valued.append({ Placed { &shot }, gap });
    }
    analysis.analysedCount = static_cast<int>(valued.size());
    QList<double> scores;
    for (const auto& entry : std::as_const(valued)) {
        scores.append(entry.first.shot->score);
    }
    // The quantile needs at least one score; without any, the optional stays empty and no low shot
    // is named.
    if (!scores.isEmpty()) {
        analysis.lowQuartileScore = lowerQuartile(scores);
    }
    QHash<int, double> scoreOf;
    for (const auto& entry : std::as_const(valued)) {
        scoreOf.insert(entry.first.shot->shotNumber, entry.first.shot->score);
    }
    // Lists are requested here because the low shots are picked from them just below.
    analysis.buckets = binned(kBlinkBins, valued, true, false);
    for (MeasureBucket& bucket : analysis.buckets) {
        for (qsizetype i = 0; i < bucket.shotNumbers.size(); ++i) {
            // Shots at the quartile itself count as low. Scores 9, 9, 10, 10 give a quartile of 9
            // and two low shots; four equal scores make all four low.
            if (analysis.lowQuartileScore && scoreOf.value(bucket.shotNumbers[i]) <= *analysis.lowQuartileScore) {
                bucket.lowShots.append({ bucket.shotNumbers[i], bucket.shotScores[i] });
            }
        }
        // The blink bins name their low shots only.
        bucket.shotScores.clear();
        bucket.shotNumbers.clear();
    }
    // Holds just a count, of shots with no blink before them as well as those with patchy focus
    // rows. It comes after the bins, so it is the last bucket.
    MeasureBucket none;
    none.label = QStringLiteral("No blink recorded");
    none.shotCount = withoutGap;
    analysis.buckets.append(none);
    return analysis;
}

// Splits shots by the time since the latest beat. A shot ends up in exactly one of three lists:
// during a beat, between beats or unclassified.
HeartbeatTimingAnalysis analyseHeartbeatTiming(const QList<Json>& rrRows, const QList<AnalysisShot>& shots)
{
    const QList<TimedValue> beats = timedValues(rrRows, "rr_ms");
    HeartbeatTimingAnalysis analysis;
    analysis.shotCount = static_cast<int>(shots.size());
    QList<const AnalysisShot*> during;
    QList<const AnalysisShot*> between;
    for (const AnalysisShot& shot : shots) {
        const qsizetype past = pastAtOrBefore(beats, shot.timeMs);
        // No beat at or before the shot; the guard also keeps past - 1 from going negative.
        if (past == 0) {
            analysis.unclassifiedShots.append(shot.shotNumber);
            continue;
        }
        const TimedValue& beat = beats[past - 1];
        const qint64 since = shot.timeMs - beat.timeMs;
        // The beat must be at most 2 s old and its interval between 300 and 2000 ms, that is 200
        // down to 30 beats per minute. If the latest beat fails, no earlier one is tried.
        if (since > 2000 || beat.value < 300.0 || beat.value > 2000.0) {
            analysis.unclassifiedShots.append(shot.shotNumber);
            continue;
        }
        // The first 300 ms after a beat count as during it: 299 goes to during, 300 to between.
        analysis.msSinceBeatByShot.insert(shot.shotNumber, static_cast<double>(since));
        (since < 300 ? during : between).append(&shot);
    }
    const auto byNumber = [](const AnalysisShot* a, const AnalysisShot* b) { return a->shotNumber < b->shotNumber; };
    std::stable_sort(during.begin(), during.end(), byNumber);
    std::stable_sort(between.begin(), between.end(), byNumber);
    std::sort(analysis.unclassifiedShots.begin(), analysis.unclassifiedShots.end());
    // One routine fills both groups, which keeps numbers and scores aligned by index and the two
    // groups comparable.
    const auto fill = [](const QList<const AnalysisShot*>& group, QList<int>& numbers, QList<ShotScores>& scores,
                          std::optional<double>& meanScore, std::optional<double>& meanDecimal) {
        QList<double> values;
        QList<double> decimals;
        for (const AnalysisShot* shot : group) {
            numbers.append(shot->shotNumber);
            scores.append(shot->scores);
            values.append(shot->score);
            decimals.append(shot->scores.decimalScore);
        }
        meanScore = meanOfValues(values);
        meanDecimal = meanOfValues(decimals);
    };
    fill(during, analysis.duringBeatShots, analysis.scoresDuring, analysis.meanScoreDuring, analysis.meanDecimalDuring);
    fill(between, analysis.betweenBeatsShots, analysis.scoresBetween, analysis.meanScoreBetween, analysis.meanDecimalBetween);
    return analysis;
}

// Works in two passes, because the baseline comes from the heart rates of the measured shots and
// is known only after the first one.
HeartElevationAnalysis analyseHeartElevation(const QList<Json>& rrRows, const QList<AnalysisShot>& shots)
{
    QList<TimedValue> beats;
    for (const TimedValue& beat : timedValues(rrRows, "rr_ms")) {
        // Implausible intervals are removed before the windows are cut, so a bad beat lowers the
        // beat count of a shot and does not distort its rate.
        if (beat.value >= 300.0 && beat.value <= 2000.0) {
            beats.append(beat);
        }
    }
    HeartElevationAnalysis analysis;
    analysis.shotCount = static_cast<int>(shots.size());
    QList<QPair<const AnalysisShot*, double>> rates;
    QList<Placed> without;
    for (const AnalysisShot& shot : shots) {
        const qsizetype from = firstAtOrAfter(beats, shot.timeMs - 10000);
        const qsizetype to = pastAtOrBefore(beats, shot.timeMs);
        // Fewer than 5 usable beats in the last 10 s sends the shot to the closing bin without a
        // rate.
        if (to - from < 5) {
            without.append({ &shot });
            continue;
        }
        QList<double> bpm;
        for (qsizetype i = from; i < to; ++i) {
            // An interval of 800 ms becomes 75 bpm. The median taken below keeps a single odd beat
            // from moving the rate much.
            bpm.append(60000.0 / beats[i].value);
        }
        rates.append({ &shot, medianOf(bpm) });
    }
    analysis.analysedCount = static_cast<int>(rates.size());
    QList<QPair<Placed, double>> valued;
    if (!rates.isEmpty()) {
        QList<double> values;
        for (const auto& rate : std::as_const(rates)) {
            values.append(rate.second);
        }
        // Rates of 70, 74, 78, 90 and 100 give a baseline of 71.6; the shot at 90 is then 18.4
        // above it and falls into the 15 - 25 bin.
        analysis.baselineBpm = tenthPercentile(values);
        for (const auto& [shot, rate] : std::as_const(rates)) {
            // Rates under the baseline count as 0, which puts them in the first bin; a negative
            // value would fit none.
            const double elevation = std::max(0.0, rate - *analysis.baselineBpm);
            analysis.elevationByShot.insert(shot->shotNumber, elevation);
            valued.append({ Placed { shot }, elevation });
        }
    }
    analysis.buckets = binned(kElevationBins, valued, true, false);
    // Appended after the elevation bins with the scores of its shots, so shots without a rate can
    // still be compared.
    analysis.buckets.append(summarise(QStringLiteral("No ECG data"), without, true, false));
    return analysis;
}

// Looks at the pause between one shot and the next and books it on the earlier shot. The last shot
// in time has no pause and gets no value.
RecoveryAnalysis analyseRecovery(const QList<Json>& focusRows, const QList<AnalysisShot>& shots)
{
    QList<const AnalysisShot*> ordered;
    for (const AnalysisShot& shot : shots) {
        ordered.append(&shot);
    }
    // Pauses are differences between neighbours, so time order is needed here and not shot number
    // order.
    std::stable_sort(ordered.begin(), ordered.end(),
        [](const AnalysisShot* a, const AnalysisShot* b) { return a->timeMs < b->timeMs; });
    const QList<TimedValue> alpha = timedValues(focusRows, "alpha");
    RecoveryAnalysis analysis;
    analysis.shotCount = static_cast<int>(shots.size());
    QList<QPair<Placed, double>> valued;
    for (qsizetype i = 0; i + 1 < ordered.size(); ++i) {
        const AnalysisShot& shot = *ordered[i];
        const qint64 next = ordered[i + 1]->timeMs;
        const double rest = static_cast<double>(next - shot.timeMs) / 1000.0;
        // Pauses under 4 s are dropped without a trace, those over 300 s are counted as breaks; 4
        // and 300 themselves are kept.
        if (rest < 4.0) {
            continue;
        }
        if (rest > 300.0) {
            ++analysis.breaksSkipped;
            continue;
        }
        const qsizetype from = firstAtOrAfter(alpha, shot.timeMs);
        const qsizetype to = pastAtOrBefore(alpha, next);
        // The mean alpha needs 20 rows or more inside the pause, with no hole over 1 s between
        // them.
        if (to - from < 20 || !gapsWithin(alpha, from, to, 1000)) {
            continue;
        }
        double sum = 0.0;
        for (qsizetype k = from; k < to; ++k) {
            sum += alpha[k].value;
        }
        const double meanAlpha = sum / static_cast<double>(to - from);
        analysis.restSecondsByShot.insert(shot.shotNumber, rest);
        analysis.restAlphaByShot.insert(shot.shotNumber, meanAlpha);
        // The pause picks the bin, while alpha travels along so that the bin can average it.
        valued.append({ Placed { &shot, meanAlpha }, rest });
    }
    analysis.buckets = binned(kRestBins, valued, true, true);
    // The bins cover 0 upwards without holes, so this sum counts each accepted pause once.
    for (const MeasureBucket& bucket : std::as_const(analysis.buckets)) {
        analysis.analysedCount += bucket.shotCount;
    }
    return analysis;
}

// Compares the mean focus of the last 2 s before a shot with the median of those means, so a
// shooter is measured against the own level in this session.
FocusDeviationAnalysis analyseFocusDeviation(const QList<Json>& focusRows, const QList<AnalysisShot>& shots)
{
    const QList<TimedValue> focus = timedValues(focusRows, "focus");
    FocusDeviationAnalysis analysis;
    analysis.shotCount = static_cast<int>(shots.size());
    QList<QPair<const AnalysisShot*, double>> focused;
    QList<Placed> without;
    for (const AnalysisShot& shot : shots) {
        const qsizetype from = firstAtOrAfter(focus, shot.timeMs - 2000);
        const qsizetype to = pastAtOrBefore(focus, shot.timeMs);
        // Fewer than 10 rows in the 2 s, or a hole over 1 s, leaves the shot without focus.
        if (to - from < 10 || !gapsWithin(focus, from, to, 1000)) {
            without.append({ &shot });
            continue;
        }
        double sum = 0.0;
        for (qsizetype k = from; k < to; ++k) {
            sum += focus[k].value;
        }
        focused.append({ &shot, sum / static_cast<double>(to - from) });
    }
    analysis.analysedCount = static_cast<int>(focused.size());
    QList<QPair<Placed, double>> valued;
    if (!focused.isEmpty()) {
        QList<double> values;
        for (const auto& entry : std::as_const(focused)) {
            values.append(entry.second);
        }
        // For 55, 62 and 70 the median is 62; the first shot deviates by -7 and goes to the 5 - 10
        // bin.
        analysis.medianFocus = medianOf(values);
        for (const auto& [shot, value] : std::as_const(focused)) {
            const double deviation = value - *analysis.medianFocus;
            analysis.deviationByShot.insert(shot->shotNumber, deviation);
            // The map keeps the sign for the table, the bins take the size only, since no bin
            // accepts a negative value.
            valued.append({ Placed { shot }, std::abs(deviation) });
        }
    }
    analysis.buckets = binned(kDeviationBins, valued, true, false);
    MeasureBucket none = summarise(QStringLiteral("No focus data"), without, true, false);
    if (focused.isEmpty()) {
        // Without any focus the bin names every shot and carries no scores.
        none.shotScores.clear();
        none.meanScore.reset();
        none.meanDecimalScore.reset();
        none.fewShots = false;
    }
    analysis.buckets.append(none);
    return analysis;
}

// Joins the analyses by shot number. The given shots decide rows and their order, so a shot that
// no analysis could measure still gets a row.
ShotMeasureTable buildShotMeasureTable(const std::optional<BlinkTimingAnalysis>& blink,
    const std::optional<HeartbeatTimingAnalysis>& heartbeat, const std::optional<FocusDeviationAnalysis>& focus,
    const std::optional<HeartElevationAnalysis>& elevation, const std::optional<RecoveryAnalysis>& recovery,
    const QList<NumberedScores>& shots)
{
    // An empty map for analyses that did not run. Being a named object of the same type, it lets
    // the conditionals below pass a reference without copying a map.
    static const QMap<int, double> kNone;
    ShotMeasureTable table;
    for (const NumberedScores& shot : shots) {
        ShotMeasureRow row;
        row.shotNumber = shot.shotNumber;
        row.scores = shot.scores;
        QMap<int, double> blinkSeconds;
        if (blink) {
            for (auto it = blink->gapByShot.cbegin(); it != blink->gapByShot.cend(); ++it) {
                // The gaps are kept in milliseconds but shown in seconds: 2400 becomes 2.4.
                blinkSeconds.insert(it.key(), it.value() / 1000.0);
            }
        }
        row.blink = cellFor(blink.has_value(), blinkSeconds, shot.shotNumber, 1);
        row.rest = cellFor(recovery.has_value(), recovery ? recovery->restSecondsByShot : kNone, shot.shotNumber, 0);
        row.restAlpha = cellFor(recovery.has_value(), recovery ? recovery->restAlphaByShot : kNone, shot.shotNumber, 1);
        // The one signed column, as above or below the median matters here.
        row.focusDeviation
            = cellFor(focus.has_value(), focus ? focus->deviationByShot : kNone, shot.shotNumber, 0, true);
        row.heartElevation
            = cellFor(elevation.has_value(), elevation ? elevation->elevationByShot : kNone, shot.shotNumber, 0);
        row.msSinceBeat
            = cellFor(heartbeat.has_value(), heartbeat ? heartbeat->msSinceBeatByShot : kNone, shot.shotNumber, 0);
        table.append(row);
    }
    return table;
}

// Decides which score the session is judged by. Without an event it is not a pistol session and
// therefore uses decimals.
ScoringKind scoringKindFor(std::optional<training::EventType> event, std::optional<training::MatchMode> mode)
{
    using training::EventType;
    using training::MatchMode;
    ScoringKind kind;
    kind.isPistol = event
        && (*event == EventType::airPistol10m || *event == EventType::freePistol50m
            || *event == EventType::sportsPistol25m || *event == EventType::standardPistol25m
            || *event == EventType::centreFire25m || *event == EventType::rapidFire25m);
    const bool finals = mode && (*mode == MatchMode::finals || *mode == MatchMode::txFinalsComp || *mode == MatchMode::shadowFinals);
    // Pistol events use decimals in the three finals modes only: airPistol10m gives false outside
    // them and true in finals, while other events give true in any mode.
    kind.usesDecimalScores = !kind.isPistol || finals;
    return kind;
}

} // namespace tarvex::biometrics
