/*
 * Turns stored heart and blink rows into cleaned series and summary figures. Rows are filtered by
 * range first and the statistics run over what is left, so a bad row drops out without stopping
 * the rest. Two filters exist for RR intervals: a wide one for the session summary, and a narrower
 * one with a local median test for the interval list that rates are taken from.
 */
#include "biometrics/analysis/heart_series.h"

#include <algorithm>
#include <cmath>

namespace tarvex::biometrics
{

std::optional<double> meanOfValues(const QList<double>& values)
{
    if (values.isEmpty()) {
        return std::nullopt;
    }
    double sum = 0.0;
    for (double value : values) {
        sum += value;
    }
    return sum / static_cast<double>(values.size());
}

QList<HeartRatePoint> heartRatePointsFrom(const QList<Json>& rows)
{
    QList<HeartRatePoint> points;
    for (const Json& row : rows) {
        const double bpm = jsonDouble(row, "bpm");
        const qint64 time = jsonInt(row, "timestamp");
        if (bpm > 0.0 && time > 0) {
            points.append({ time, bpm });
        }
    }
    return points;
}

HeartRateSummary summarizeHeartRate(const QList<Json>& rows)
{
    QList<double> rr;
    for (const Json& row : rows) {
        const double value = jsonDouble(row, "rr_ms");
        if (value >= 250.0 && value <= 2000.0) {
            rr.append(value);
        }
    }
    HeartRateSummary summary;
    if (rr.isEmpty()) {
        return summary;
    }
    const auto n = static_cast<double>(rr.size());
    summary.beatCount = static_cast<int>(rr.size());
    // The first interval seeds both extremes, so the zeros of the empty summary never take part in
    // the comparison.
    summary.minBpm = 60000.0 / rr.first();
    summary.maxBpm = summary.minBpm;
    double bpmSum = 0.0;
    double rrSum = 0.0;
    for (double value : std::as_const(rr)) {
        const double bpm = 60000.0 / value;
        bpmSum += bpm;
        rrSum += value;
        summary.minBpm = std::min(summary.minBpm, bpm);
        summary.maxBpm = std::max(summary.maxBpm, bpm);
    }
    // The mean of the single rates, not the rate of the mean interval: 500 and 1000 ms give 120
    // and 60, so 90 bpm, where the mean interval of 750 ms would give 80.
    summary.meanBpm = bpmSum / n;
    if (rr.size() >= 2) {
        const double mean = rrSum / n;
        double squares = 0.0;
        for (double value : std::as_const(rr)) {
            squares += (value - mean) * (value - mean);
        }
        summary.sdnnMs = std::sqrt(squares / n);
        double successive = 0.0;
        for (qsizetype i = 1; i < rr.size(); ++i) {
            // Neighbours in the filtered list, so row order matters, and a dropped row makes the
            // intervals on either side of it a pair. For 800, 820 and 790 the differences 20 and
            // -30 give the root of 1300 / 2, about 25.5 ms.
            successive += (rr[i] - rr[i - 1]) * (rr[i] - rr[i - 1]);
        }
        summary.rmssdMs = std::sqrt(successive / static_cast<double>(rr.size() - 1));
    }
    summary.hrvReady = summary.beatCount >= 120;
    return summary;
}

QList<RrInterval> cleanRrIntervals(const QList<Json>& rows)
{
    QList<RrInterval> kept;
    for (const Json& row : rows) {
        const double value = jsonDouble(row, "rr_ms");
        if (value >= 300.0 && value <= 1500.0) {
            kept.append({ jsonInt(row, "timestamp"), value });
        }
    }
    QList<RrInterval> cleaned;
    const qsizetype n = kept.size();
    QList<double> local;
    for (qsizetype j = 0; j < n; ++j) {
        local.clear();
        // Up to five neighbours on each side and the interval itself; near the ends the window
        // just gets shorter. It reads the range-filtered list, not the cleaned one, so dropping
        // one interval does not change the medians of the next.
        for (qsizetype k = std::max<qsizetype>(0, j - 5); k < std::min(n, j + 6); ++k) {
            local.append(kept[k].rrMs);
        }
        std::sort(local.begin(), local.end());
        const double median = local[local.size() / 2];
        // Around a median of 800 ms, intervals from 600 to 1000 ms stay.
        if (std::abs(kept[j].rrMs - median) <= 0.25 * median) {
            cleaned.append(kept[j]);
        }
    }
    return cleaned;
}

std::optional<double> meanHeartRate(const QList<RrInterval>& intervals)
{
    if (intervals.isEmpty()) {
        return std::nullopt;
    }
    double sum = 0.0;
    for (const RrInterval& interval : intervals) {
        sum += 60000.0 / interval.rrMs;
    }
    return sum / static_cast<double>(intervals.size());
}

QList<qint64> blinkTimesFromFlags(const QList<Json>& rows)
{
    QList<qint64> flagged;
    for (const Json& row : rows) {
        const Json* time = jsonMember(row, "timestamp");
        if (time && time->is_number() && jsonInt(row, "blink_detected") == 1) {
            flagged.append(time->get<qint64>());
        }
    }
    // The loop below compares with the last kept time only, which needs ascending order.
    std::sort(flagged.begin(), flagged.end());
    QList<qint64> blinks;
    for (qint64 time : std::as_const(flagged)) {
        // Measured from the last kept blink, not the last flag. Flags at 1000, 1200, 1300 and 1500
        // give blinks at 1000 and 1300, so an unbroken run of flags counts as a new blink every
        // 300 ms or so.
        if (blinks.isEmpty() || time - blinks.last() >= 300) {
            blinks.append(time);
        }
    }
    return blinks;
}

std::optional<double> focusNearestTo(const QMap<qint64, double>& focusByTime, qint64 timeMs)
{
    // One above the limit, so that the strict comparison still accepts a distance of exactly 1500.
    // The map runs in ascending time, so on a tie the earlier entry stays.
    qint64 best = 1501;
    std::optional<double> found;
    for (auto it = focusByTime.cbegin(); it != focusByTime.cend(); ++it) {
        const qint64 distance = std::abs(it.key() - timeMs);
        if (distance < best) {
            best = distance;
            found = it.value();
        }
    }
    return found;
}

} // namespace tarvex::biometrics
