/*
 * Turns heart rate points and focus samples into short advice cards, each with a kind and a
 * confidence. Each builder reduces its input to means and spreads, compares them with fixed
 * thresholds and appends a card for the ranges that deserve a remark. Both finish in kept(), which
 * drops the less certain cards and sorts the rest, so a card that is appended is not necessarily
 * returned. Too little data skips a comparison instead of producing a weak card.
 */
#include "biometrics/analysis/biometric_insights.h"

#include <QMap>

#include <algorithm>
#include <cmath>

namespace tarvex::biometrics
{

namespace
{

QString whole(double value)
{
    // Rounds halves away from zero; going through an integer keeps a value such as -0.3 from
    // printing as "-0".
    return QString::number(static_cast<qint64>(std::round(value)));
}

double meanOrZero(const QList<double>& values)
{
    // Where meanOfValues() gives no value the result is 0, which the heart rate code shuts out
    // with its checks for a mean above 0.
    return meanOfValues(values).value_or(0.0);
}

double spreadAround(const QList<double>& values, double mean)
{
    // Standard deviation divided by the full count, not the count less one: 60, 70 and 80 around
    // 70 give about 8.2. The list must not be empty, or this divides by zero; the callers check a
    // minimum length first.
    double squares = 0.0;
    for (double value : values) {
        squares += (value - mean) * (value - mean);
    }
    return std::sqrt(squares / static_cast<double>(values.size()));
}

QList<BiometricInsight> kept(QList<BiometricInsight> cards)
{
    // Exactly 0.5 is dropped too, which matters for confidences clamped to a lower bound of 0.5.
    cards.removeIf([](const BiometricInsight& card) { return card.confidence <= 0.5; });
    // The sort must be stable, or cards of one kind could lose the order they were built in.
    std::stable_sort(cards.begin(), cards.end(),
        [](const BiometricInsight& a, const BiometricInsight& b) { return a.kind < b.kind; });
    return cards;
}

std::optional<double> sampleMean(const SamplesBySeries& samples, const QString& seriesId)
{
    // An unknown id yields an empty list, and the empty result keeps a series without samples
    // apart from one whose mean is 0.
    const QList<FocusSample> list = samples.value(seriesId);
    if (list.isEmpty()) {
        return std::nullopt;
    }
    double sum = 0.0;
    for (const FocusSample& sample : list) {
        sum += sample.focus;
    }
    return sum / static_cast<double>(list.size());
}

} // namespace

QList<BiometricInsight> buildHeartRateInsights(const QList<HeartRatePoint>& points, const HeartRateSummary& summary)
{
    QList<BiometricInsight> cards;
    const qsizetype n = points.size();
    // Twelve points guarantee at least four in each of the thirds compared below.
    if (n < 12) {
        return cards;
    }
    QList<double> bpm;
    for (const HeartRatePoint& point : points) {
        bpm.append(point.bpm);
    }
    // Integer division: 14 points give thirds of 4, and the 6 in the middle enter neither mean.
    const qsizetype third = n / 3;
    const double a = meanOrZero(bpm.first(third));
    const double d = meanOrZero(bpm.last(third));
    // The percentage below divides by a, so zero must not get through.
    if (a > 0.0) {
        const double e = d - a;
        if (e >= 6.0) {
            // From 70 to 84 bpm e is 14, shown as +20%, with confidence 8 / 12, about 0.67. A rise
            // of 12 or less ends at the clamp's 0.5, and kept() then removes the card.
            cards.append({ QStringLiteral("📈"), QStringLiteral("Heart Rate Climbed"),
                QStringLiteral("Your heart rate rose from ~%1 to ~%2 bpm across the match (+%3%) — arousal building. "
                               "A slow exhale between shots can pull it back down.")
                    .arg(whole(a), whole(d), whole(e / a * 100.0)),
                BiometricInsightKind::suggestion, std::clamp((e - 6.0) / 12.0, 0.5, 0.95) });
        } else if (std::abs(e) < 4.0) {
            // Covers changes under 4 bpm either way. A rise from 4 to just under 6, or a fall of 4
            // or more, gets no card from this comparison.
            cards.append({ QStringLiteral("❤️"), QStringLiteral("Steady Heart Rate"),
                QStringLiteral("Your heart rate stayed steady through the match (~%1 → ~%2 bpm) — good arousal control under load.")
                    .arg(whole(a), whole(d)),
                BiometricInsightKind::positive, 0.7 });
        }
    }
    const double m = meanOrZero(bpm);
    if (summary.beatCount > 0 && m > 0.0) {
        const double s = spreadAround(bpm, m);
        // A spread from 4 to 10 bpm falls between the two branches and gives no card.
        if (s > 10.0) {
            cards.append({ QStringLiteral("💡"), QStringLiteral("Variable Heart Rate"),
                QStringLiteral("Your heart rate swung by ±%1 bpm during the match. Steadier breathing and a settled "
                               "pre-shot routine usually calm this.")
                    .arg(whole(s)),
                BiometricInsightKind::suggestion, 0.65 });
        } else if (s < 4.0) {
            cards.append({ QStringLiteral("✅"), QStringLiteral("Calm & Controlled"),
                QStringLiteral("Your heart rate barely moved (±%1 bpm) — a calm, controlled physiological state throughout.")
                    .arg(whole(s)),
                BiometricInsightKind::positive, 0.75 });
        }
    }
    return kept(cards);
}

QList<BiometricInsight> buildFocusInsights(
    const QList<training::Series>& series, const FocusAtShot& focusAtShot, const SamplesBySeries& samples)
{
    QList<BiometricInsight> cards;
    // Keyed by series index, with gaps where a series has no samples. QMap keeps its keys sorted,
    // so values() runs in series order, which the last(2) below relies on.
    QMap<qsizetype, double> meanAt;
    for (qsizetype j = 0; j < series.size(); ++j) {
        if (const std::optional<double> mean = sampleMean(samples, series[j].id)) {
            meanAt.insert(j, *mean);
        }
    }
    if (series.size() >= 4 && meanAt.size() >= 4) {
        QList<double> baseline;
        // Indexes 1 to 3 are series 2 to 4; the first series stays out of the baseline.
        for (qsizetype j = 1; j <= 3; ++j) {
            if (meanAt.contains(j)) {
                baseline.append(meanAt.value(j));
            }
        }
        // Four series with samples do not guarantee a baseline: indexes 0, 1, 4 and 5 leave a
        // single value here.
        if (baseline.size() >= 2) {
            const QList<double> values = meanAt.values();
            // The last two are taken among series that have samples. Baseline means of 70, 72 and
            // 74 against 45 and 49 give 72 - 47 = 25.
            const double e = meanOrZero(baseline) - meanOrZero(values.last(2));
            if (e > 12.0) {
                // An e of 25 gives (25 - 12) / 20 = 0.65. The drop must exceed 22 points before
                // the card outlasts kept().
                cards.append({ QStringLiteral("😴"), QStringLiteral("Fatigue Detected"),
                    QStringLiteral("Focus fell %1 points from your series 2-4 baseline to the last 2 series — consider a "
                                   "breathing exercise between series.")
                        .arg(whole(e)),
                    BiometricInsightKind::warning, std::clamp((e - 12.0) / 20.0, 0.0, 1.0) });
            } else if (e < 5.0 && series.size() >= 5) {
                cards.append({ QStringLiteral("💪"), QStringLiteral("Strong Endurance"),
                    QStringLiteral("Your focus held steady through the match — the last 2 series stayed within %1 points "
                                   "of your series 2-4 baseline.")
                        .arg(whole(std::abs(e))),
                    BiometricInsightKind::positive, 0.7 });
            }
        }
    }
    if (series.size() >= 2 && meanAt.size() >= 2) {
        auto highest = meanAt.cbegin();
        auto lowest = meanAt.cbegin();
        for (auto it = meanAt.cbegin(); it != meanAt.cend(); ++it) {
            // The comparisons are strict, so among equal means the earliest series is named.
            highest = it.value() > highest.value() ? it : highest;
            lowest = it.value() < lowest.value() ? it : lowest;
        }
        const double spread = highest.value() - lowest.value();
        if (spread > 15.0) {
            // A spread above 15 stays above 0.5 once divided by 30, so this card passes kept(); 24
            // points give 0.8, and 30 or more give 1.
            cards.append({ QStringLiteral("📊"), QStringLiteral("Series Focus Variation"),
                QStringLiteral("Series %1 was your highest-focus series and Series %2 your lowest, a %3-point spread — "
                               "what changed between them?")
                    .arg(highest.key() + 1)
                    .arg(lowest.key() + 1)
                    .arg(whole(spread)),
                BiometricInsightKind::suggestion, std::clamp(spread / 30.0, 0.5, 1.0) });
        } else if (spread < 8.0 && meanAt.size() >= 3) {
            cards.append({ QStringLiteral("✅"), QStringLiteral("Consistent Across Series"),
                QStringLiteral("Your focus was remarkably consistent across all series — only %1 points between your "
                               "highest and lowest. Great mental discipline.")
                    .arg(whole(spread)),
                BiometricInsightKind::positive, 0.7 });
        }
    }
    QList<double> atShots;
    for (const training::Series& one : series) {
        for (const training::Shot& shot : one.shots) {
            // Calling an empty std::function throws, so a missing callback is treated as no focus
            // known. Shots without a value are left out rather than counted as 0.
            if (const std::optional<double> focus = focusAtShot ? focusAtShot(shot) : std::nullopt) {
                atShots.append(*focus);
            }
        }
    }
    // The branches below leave no gap between them, so five or more values yield exactly one card.
    if (atShots.size() >= 5) {
        const double s = spreadAround(atShots, meanOrZero(atShots));
        if (s > 20.0) {
            cards.append({ QStringLiteral("💡"), QStringLiteral("Inconsistent Focus"),
                QStringLiteral("Your shot-to-shot focus varied by ±%1 points — a consistent pre-shot routine could reduce "
                               "this variation.")
                    .arg(whole(s)),
                BiometricInsightKind::suggestion, 0.8 });
        } else if (s >= 10.0) {
            cards.append({ QStringLiteral("ℹ️"), QStringLiteral("Moderate Focus Variance"),
                QStringLiteral("Your focus varied by ±%1 points between shots. This is typical but could be improved with "
                               "mental training.")
                    .arg(whole(s)),
                BiometricInsightKind::neutral, 0.6 });
        } else {
            cards.append({ QStringLiteral("✅"), QStringLiteral("Excellent Consistency"),
                QStringLiteral("Your focus consistency is excellent (±%1 points) — strong mental discipline throughout "
                               "the match.")
                    .arg(whole(s)),
                BiometricInsightKind::positive, 0.85 });
        }
    }
    return kept(cards);
}

} // namespace tarvex::biometrics
