/*
 * Turns a session's shots into at most three insights, telling whether shots released in a
 * favoured way scored better than the rest. buildShotReleaseInsights splits the samples by trigger
 * smoothness, blink timing and cardiac phase, and compareGroups judges and words every split by
 * one rule. msSinceLastBlink and triggerSmoothnessAtShot derive such values from blink rows and
 * trigger windows. An unknown value is an empty optional, which keeps a sample out of that
 * factor's groups and count.
 */
#include "biometrics/analysis/shot_release_insights.h"

#include "biometrics/band/trigger_activation.h"
#include "platform/decimal_text.h"

#include <algorithm>
#include <cstdlib>

namespace tarvex::biometrics
{

namespace
{

double meanScore(const QList<ShotReleaseSample>& shots)
{
    // The 0 only avoids dividing by zero; compareGroups tests for empty groups itself, so it
    // cannot make a result significant.
    if (shots.isEmpty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (const ShotReleaseSample& shot : shots) {
        sum += shot.score;
    }
    return sum / static_cast<double>(shots.size());
}

ShotReleaseInsight compareGroups(BiometricMetric factor, const QList<ShotReleaseSample>& higher,
    const QList<ShotReleaseSample>& other, qsizetype shotCount, const QString& statement, const QString& contrast)
{
    ShotReleaseInsight insight;
    insight.factor = factor;
    insight.betterMean = meanScore(higher);
    insight.otherMean = meanScore(other);
    insight.contrast = contrast;
    // Needs ten shots, two filled groups and a lead of 0.15 points. The 1e-9 lets a lead of
    // exactly 0.15 pass when binary rounding puts the difference a hair below it.
    insight.significant = shotCount > 9 && !higher.isEmpty() && !other.isEmpty()
        && insight.betterMean - insight.otherMean >= 0.15 - 1e-9;
    // The first arg call fills %1 to %3 in one pass, leaving %4 as the lowest marker for the
    // count.
    insight.text = insight.significant
        ? QStringLiteral("%1 (%2 vs %3 over %4 shots).")
              .arg(statement, fixedDecimalText(insight.betterMean, 1), fixedDecimalText(insight.otherMean, 1))
              .arg(shotCount)
        : QStringLiteral("Need more shots to analyse");
    return insight;
}

QList<ShotReleaseSample> sortedBy(const QList<ShotReleaseSample>& samples, std::optional<double> ShotReleaseSample::*value)
{
    QList<ShotReleaseSample> shots;
    for (const ShotReleaseSample& sample : samples) {
        // Samples without the value must go before sorting, because the comparator dereferences
        // both optionals.
        if (sample.*value) {
            shots.append(sample);
        }
    }
    // Stable, so shots with equal values keep their input order and a tie at a group boundary
    // splits the same way on every run.
    std::stable_sort(shots.begin(), shots.end(),
        [value](const ShotReleaseSample& a, const ShotReleaseSample& b) { return *(a.*value) < *(b.*value); });
    return shots;
}

} // namespace

QList<ShotReleaseInsight> buildShotReleaseInsights(
    const QList<ShotReleaseSample>& samples, bool blinkTimingEnabled, bool rifle)
{
    QList<ShotReleaseInsight> insights;
    const QList<ShotReleaseSample> smooth = sortedBy(samples, &ShotReleaseSample::triggerSmoothness);
    if (!smooth.isEmpty()) {
        // With an odd count the middle shot joins the smoother half: 5 shots give 2 against 3. A
        // single shot leaves the lower half empty, so the result is not significant.
        const qsizetype half = smooth.size() / 2;
        insights.append(compareGroups(BiometricMetric::emgSmoothness, smooth.mid(half), smooth.first(half), smooth.size(),
            QStringLiteral("Your smoother, more consistent triggers scored higher"), QStringLiteral("less smooth trigger")));
    }
    if (blinkTimingEnabled) {
        const QList<ShotReleaseSample> blink = sortedBy(samples, &ShotReleaseSample::msSinceBlink);
        if (!blink.isEmpty()) {
            const qsizetype n = blink.size();
            // The middle group takes the remainder: 10 shots give k = 3, so 4 in the middle
            // against 3 + 3 at the ends. Below 3 shots k is 0 and nothing is left to compare with.
            const qsizetype k = n / 3;
            QList<ShotReleaseSample> other = blink.first(k);
            other.append(blink.last(k));
            insights.append(compareGroups(BiometricMetric::blinkTiming, blink.mid(k, n - 2 * k), other, n,
                QStringLiteral("Shots with a settled blink rhythm (not right at the break, not a long stare) scored higher"),
                QStringLiteral("very early or very late blink")));
        }
    }
    QList<ShotReleaseSample> between;
    QList<ShotReleaseSample> onBeat;
    for (const ShotReleaseSample& sample : samples) {
        if (!sample.cardiacPhase) {
            continue;
        }
        const double phase = *sample.cardiacPhase;
        (phase >= 0.15 && phase <= 0.85 ? between : onBeat).append(sample);
    }
    if (!between.isEmpty() || !onBeat.isEmpty()) {
        insights.append(compareGroups(BiometricMetric::cardiacPhase, between, onBeat, between.size() + onBeat.size(),
            rifle ? QStringLiteral("Shots released between heartbeats scored higher — matters most for rifle")
                  : QStringLiteral("Shots released between heartbeats scored higher"),
            QStringLiteral("fired on the heartbeat")));
    }
    return insights;
}

std::optional<double> msSinceLastBlink(qint64 shotMs, const QList<Json>& blinkRows)
{
    std::optional<qint64> latest;
    for (const Json& row : blinkRows) {
        const Json* time = jsonMember(row, "timestamp");
        if (!time || !time->is_number()) {
            continue;
        }
        const auto t = time->get<qint64>();
        // Rows may come in any order, so the largest time not after the shot is kept. A blink at
        // the shot's own time gives 0 ms.
        if (t <= shotMs && (!latest || t > *latest)) {
            latest = t;
        }
    }
    if (!latest) {
        return std::nullopt;
    }
    return static_cast<double>(shotMs - *latest);
}

std::optional<double> triggerSmoothnessAtShot(const QList<EmgShotWindow>& windows, qint64 shotMs)
{
    const EmgShotWindow* nearest = nullptr;
    qint64 best = 0;
    for (const EmgShotWindow& window : windows) {
        const qint64 distance = std::llabs(window.shotTs - shotMs);
        // The strict comparison keeps the earlier listed window when two are equally far away.
        if (distance <= 1500 && (!nearest || distance < best)) {
            nearest = &window;
            best = distance;
        }
    }
    if (!nearest) {
        return std::nullopt;
    }
    const TriggerActivation activation = analyzeTriggerWindow(nearest->envelope, nearest->breakIndex, nearest->fs);
    if (!activation.activated) {
        return std::nullopt;
    }
    return activation.smoothness;
}

} // namespace tarvex::biometrics
