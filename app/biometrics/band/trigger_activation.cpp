/*
 * Measures how a signal rises to its peak and falls again within one window, then condenses many
 * such measurements into averages and a consistency score. Both steps are pure functions without
 * shared state; windows that did not activate pass through the first as default results and are
 * skipped by the second.
 */
#include "biometrics/band/trigger_activation.h"

#include <algorithm>
#include <cmath>

namespace tarvex::biometrics
{

namespace
{

// Population standard deviation over the mean; none below two values or for a mean near zero.
std::optional<double> coefficientOfVariation(const QList<double>& values)
{
    if (values.size() < 2) {
        return std::nullopt;
    }
    double sum = 0.0;
    for (double v : values) {
        sum += v;
    }
    const double mean = sum / values.size();
    if (std::abs(mean) < 1e-9) {
        return std::nullopt;
    }
    double squares = 0.0;
    for (double v : values) {
        squares += (v - mean) * (v - mean);
    }
    return std::sqrt(squares / values.size()) / mean;
}

} // namespace

// Needs a positive rate in values per second. breakIndex serves only onsetToBreakMs, which turns
// negative when the onset lies after the break.
TriggerActivation analyzeTriggerWindow(const QList<double>& v, int breakIndex, double rate)
{
    const int n = static_cast<int>(v.size());
    if (n < 4) {
        return {};
    }
    // The first fifth is the baseline, at least one value: 50 values give 10, while 4 give
    // floor(0.8) = 0, raised to 1.
    const int k = std::max(static_cast<int>(std::floor(0.2 * n)), 1);
    double baseline = 0.0;
    for (int i = 0; i < k; ++i) {
        baseline += v[i];
    }
    baseline /= k;
    int peak = 0;
    for (int i = 1; i < n; ++i) {
        if (v[i] > v[peak]) {
            peak = i;
        }
    }
    const double amplitude = v[peak] - baseline;
    // Written as a negation so that a NaN amplitude is rejected too.
    if (!(amplitude >= 2.0)) {
        return {};
    }
    // With baseline 10 and peak 60 the onset is the first value from 20 up, and the release
    // further down the first from 15 down.
    int onset = peak;
    for (int i = 0; i <= peak; ++i) {
        if (v[i] >= baseline + 0.2 * amplitude) {
            onset = i;
            break;
        }
    }
    const double msPerValue = 1000.0 / rate;
    TriggerActivation result;
    result.activated = true;
    result.onsetIndex = onset;
    result.onsetToBreakMs = (breakIndex - onset) * msPerValue;
    if (onset < peak) {
        result.timeToPeakMs = (peak - onset) * msPerValue;
    }
    if (peak - onset > 1) {
        double squares = 0.0;
        int count = 0;
        for (int l = onset + 1; l <= peak - 1; ++l) {
            // The second difference is zero on a straight ramp, giving smoothness 1. For 0, 0, 10,
            // 30, 40 the onset is index 2, the only difference is -10, and the result is 1 / (8 *
            // 10 / 40 + 1) = 1/3.
            const double s = v[l + 1] - 2.0 * v[l] + v[l - 1];
            squares += s * s;
            ++count;
        }
        const double rms = std::sqrt(squares / count);
        result.smoothness = 1.0 / (8.0 * rms / amplitude + 1.0);
    }
    for (int m = peak + 1; m < n; ++m) {
        if (v[m] <= baseline + 0.1 * amplitude) {
            result.releaseMs = (m - peak) * msPerValue;
            break;
        }
    }
    return result;
}

TriggerSummary summarizeTriggerWindows(const QList<TriggerActivation>& activations)
{
    QList<double> smoothness;
    QList<double> timeToPeak;
    for (const TriggerActivation& activation : activations) {
        if (!activation.activated) {
            continue;
        }
        smoothness.append(activation.smoothness);
        if (activation.timeToPeakMs) {
            timeToPeak.append(*activation.timeToPeakMs);
        }
    }
    TriggerSummary summary;
    if (smoothness.isEmpty()) {
        return summary;
    }
    summary.count = static_cast<int>(smoothness.size());
    double sum = 0.0;
    for (double s : smoothness) {
        sum += s;
    }
    summary.meanSmoothness = sum / summary.count;
    if (!timeToPeak.isEmpty()) {
        double peakSum = 0.0;
        for (double t : timeToPeak) {
            peakSum += t;
        }
        summary.meanTimeToPeakMs = peakSum / timeToPeak.size();
    }
    if (summary.count < 2) {
        return summary;
    }
    QList<double> coefficients;
    if (const auto cv = coefficientOfVariation(smoothness)) {
        coefficients.append(*cv);
    }
    if (timeToPeak.size() >= 2) {
        if (const auto cv = coefficientOfVariation(timeToPeak)) {
            coefficients.append(*cv);
        }
    }
    if (!coefficients.isEmpty()) {
        double cvSum = 0.0;
        for (double c : coefficients) {
            cvSum += c;
        }
        // Smoothness 0.4 and 0.6 vary by 0.2, times 100 and 200 by 0.333; the mean 0.267 gives
        // 0.733. Variation above 1 would go negative without the clamp.
        summary.consistency = std::clamp(1.0 - cvSum / coefficients.size(), 0.0, 1.0);
        summary.consistencyKnown = true;
    }
    return summary;
}

} // namespace tarvex::biometrics
