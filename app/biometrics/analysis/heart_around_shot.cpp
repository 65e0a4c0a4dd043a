/*
 * Builds the ECG window and the heart rate that belong to one shot. The stored window is tried
 * first; failing that, a trace is drawn from the stored beat times, and both ways end in the same
 * analysis with the same beats. The heart rate is worked out separately, from RR intervals.
 */
#include "biometrics/analysis/heart_around_shot.h"

#include <algorithm>
#include <cmath>

namespace tarvex::biometrics
{

namespace
{

// One bell curve of a drawn heartbeat; centre and sigma are milliseconds relative to the beat
// time.
struct Wave {
    double centre;
    double sigma;
    double amplitude;
};

constexpr Wave kBeatWaves[] = { { -200.0, 22.0, 0.12 }, { -28.0, 8.0, -0.14 }, { 0.0, 7.0, 1.0 },
    { 30.0, 10.0, -0.26 }, { 250.0, 46.0, 0.3 } };
// 3000 samples at 200 a second are 15 s, the same span beatTimesAroundShot keeps. Change one and
// the others must follow, as must the break index 2000 in ecgWindowForShot.
constexpr int kSyntheticCount = 3000;
constexpr double kSyntheticRate = 200.0;

} // namespace

QList<qint64> beatTimesAroundShot(const QList<Json>& rpeakRows, qint64 shotMs)
{
    QList<qint64> beats;
    for (const Json& row : rpeakRows) {
        const Json* time = jsonMember(row, "timestamp");
        if (!time || !time->is_number()) {
            continue;
        }
        const auto t = time->get<qint64>();
        if (t >= shotMs - 10000 && t <= shotMs + 5000) {
            beats.append(t);
        }
    }
    return beats;
}

std::optional<Json> findWindowForShot(const QList<Json>& windowRows, qint64 shotMs)
{
    for (const Json& row : windowRows) {
        const Json* time = jsonMember(row, "shot_timestamp");
        if (time && time->is_number() && time->get<qint64>() == shotMs) {
            return row;
        }
    }
    return std::nullopt;
}

QList<double> synthesizeEcg(const QList<qint64>& beatTimes, qint64 shotMs)
{
    QList<double> trace(kSyntheticCount, 0.0);
    for (qint64 beat : beatTimes) {
        // The beat's position in samples, possibly fractional. A beat at the shot itself gives
        // 10000 / 1000 × 200 = 2000.
        const double c = static_cast<double>(beat - shotMs + 10000) / 1000.0 * kSyntheticRate;
        // 90 samples are 450 ms to each side, enough for the farthest wave at 250 ms to fade out.
        // The clamp keeps beats near the ends inside the trace.
        const int from = std::clamp(static_cast<int>(std::floor(c - 90.0)), 0, kSyntheticCount - 1);
        const int to = std::clamp(static_cast<int>(std::ceil(c + 90.0)), 0, kSyntheticCount - 1);
        for (int k = from; k <= to; ++k) {
            const double tau = (k - c) / kSyntheticRate * 1000.0;
            double value = 0.0;
            for (const Wave& wave : kBeatWaves) {
                value += wave.amplitude * std::exp(-(tau - wave.centre) * (tau - wave.centre) / (2.0 * wave.sigma * wave.sigma));
            }
            // Added, not assigned, because beats less than 900 ms apart overlap.
            trace[k] += value;
        }
    }
    return trace;
}

std::optional<EcgShotWindow> ecgWindowForShot(const QList<Json>& windowRows, const QList<Json>& rpeakRows, qint64 shotMs)
{
    const QList<qint64> beats = beatTimesAroundShot(rpeakRows, shotMs);
    // A row that is found but does not parse falls through to the drawn trace.
    if (const std::optional<Json> row = findWindowForShot(windowRows, shotMs)) {
        if (const std::optional<EcgShotWindow> stored = parseEcgShotWindow(*row)) {
            return analyzeEcgWindow(stored->breakIndex, beats, stored->samples, shotMs, stored->fs);
        }
    }
    if (beats.isEmpty()) {
        return std::nullopt;
    }
    return analyzeEcgWindow(2000, beats, synthesizeEcg(beats, shotMs), shotMs, kSyntheticRate);
}

std::optional<double> heartRateAtShot(const QList<RrInterval>& intervals, qint64 shotMs)
{
    QList<double> rr;
    for (const RrInterval& interval : intervals) {
        if (interval.timeMs >= shotMs - 5000 && interval.timeMs <= shotMs) {
            rr.append(interval.rrMs);
        }
    }
    if (rr.size() < 3) {
        return std::nullopt;
    }
    std::sort(rr.begin(), rr.end());
    // Intervals 800, 820, 900 and 1000 pick index 2, so 60000 / 900, about 66.7 bpm. The median
    // keeps one stray interval from shifting the rate much.
    return 60000.0 / rr[rr.size() / 2];
}

} // namespace tarvex::biometrics
