/*
 * Turns the figures of one session into English coaching texts. buildCoachingSections is the entry
 * point: it formats the score, decides whether the session is a new best, and passes both to the
 * section writers that need them. The writers read the shared CoachingInput without changing it,
 * and several dereference optionals that only the entry point has checked, so those checks must
 * stay in step with them. The remaining public functions word single findings, tiers and
 * percentiles, partly for use by the writers here.
 */
#include "analysis/coaching/coaching_texts.h"

#include "analysis/coaching/clock_hours.h"
#include "analysis/coaching/instant_analysis.h"
#include "platform/decimal_text.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace tarvex::analysis
{

namespace
{

QString f0(double v)
{
    return fixedDecimalText(v, 0);
}

QString f1(double v)
{
    return fixedDecimalText(v, 1);
}

QString f2(double v)
{
    return fixedDecimalText(v, 2);
}

// A data value as the texts print it; "null" when the finding lacks it.
QString dataText(const Json& data, const char* key)
{
    const auto it = data.find(key);
    if (it == data.end() || it->is_null()) {
        return QStringLiteral("null");
    }
    // A string is taken out directly because dump() would print it with its JSON quotes. Other
    // values go through dump(), so a count of 4 reads as 4.
    if (it->is_string()) {
        return QString::fromStdString(it->get<std::string>());
    }
    return QString::fromStdString(it->dump());
}

// Treats a stored null like a missing key, matching dataText, so a caller that checks here first
// does not print the word null.
bool hasData(const Json& data, const char* key)
{
    const auto it = data.find(key);
    return it != data.end() && !it->is_null();
}

// Picks one headline in a fixed order of importance: a severe collapse, severe outliers, a new
// best, then the percentile band. A severe finding therefore displaces the record announcement,
// which still appears in the performance text and the summary.
QString headlineOf(const CoachingInput& v, const QString& s, bool newBest)
{
    // The ids form the outer loop so that their order here decides, not the order of the findings.
    // With a severe outlier finding listed first and a severe collapse second, the collapse still
    // gives the headline.
    for (const char* id : { "post_peak_collapse", "outlier_shots" }) {
        for (const CoachFinding& f : v.findings) {
            if (f.severity != FindingSeverity::severe || f.id != QLatin1String(id)) {
                continue;
            }
            if (f.id == QLatin1String("post_peak_collapse")) {
                return s + QStringLiteral(" — a ") + dataText(f.data, "peak_sum") + QStringLiteral(" run, then ")
                    + dataText(f.data, "collapse_sum")
                    + QStringLiteral(": the collapse after your best six shots is the story of this session.");
            }
            return s + QStringLiteral(" — ") + dataText(f.data, "outlier_count") + QStringLiteral(" shots below ")
                + dataText(f.data, "threshold") + QStringLiteral(" cost ") + dataText(f.data, "points_lost")
                + QStringLiteral(" points.");
        }
    }
    if (newBest) {
        return QStringLiteral("New PB! ") + s + QStringLiteral("  -  Outstanding.");
    }
    if (!v.scorePercentile) {
        return s + QStringLiteral("  -  Session complete.");
    }
    // Higher percentiles are better, and the tests run from the top down so that the first match
    // is the right band: 80 fails 90, passes 75 and reads as a strong session.
    const int p = *v.scorePercentile;
    if (p >= 90) {
        return s + QStringLiteral("  -  Elite performance.");
    }
    if (p >= 75) {
        return s + QStringLiteral("  -  Strong session.");
    }
    if (p >= 50) {
        return s + QStringLiteral("  -  Solid work.");
    }
    if (p >= 25) {
        return s + QStringLiteral("  -  Building foundations.");
    }
    return s + QStringLiteral("  -  Let's find the improvements.");
}

// Builds the paragraph from a placing, a comparison with the average and a record note, each of
// the later parts starting with its own space. The printed score is s, while the comparison uses
// value, which is the decimal total when there is one.
QString performanceOf(const CoachingInput& v, const QString& s, double value, bool newBest)
{
    QString text;
    // The tier name is needed only for the upper half of the field, yet without a tier the placing
    // is left out altogether and just the score is stated.
    if (!v.scorePercentile || !v.tierKey) {
        text = QStringLiteral("Score: ") + s + QStringLiteral(".");
    } else if (*v.scorePercentile < 50) {
        // Below 50 scorePercentileText returns a whole sentence with its full stop, so it follows
        // the score as it is. From 50 up it returns a fragment such as "top 20%", which the other
        // branch builds into a sentence.
        text = s + QStringLiteral(". ") + scorePercentileText(*v.scorePercentile);
    } else {
        text = s + QStringLiteral(" puts you at the ") + scorePercentileText(*v.scorePercentile)
            + QStringLiteral(" of international competition shooters (") + tierDisplayName(*v.tierKey)
            + QStringLiteral(" level).");
    }
    // An average of 0 means there is nothing to compare with. Differences of up to 2 points either
    // way are left unmentioned: 571 against 566.5 reads as 4.5 above, while 568 against 566.5 adds
    // nothing.
    if (v.averageScore > 0) {
        const double d = value - v.averageScore;
        if (d > 2) {
            text += QStringLiteral(" That's ") + f1(d) + QStringLiteral(" above your average of ") + f1(v.averageScore)
                + QStringLiteral(".");
        } else if (d < -2) {
            text += QStringLiteral(" That's ") + f1(std::abs(d)) + QStringLiteral(" below your average of ")
                + f1(v.averageScore) + QStringLiteral(".");
        }
    }
    if (newBest) {
        text += QStringLiteral(" NEW PERSONAL BEST  -  beating your previous ") + f1(v.previousBest) + QStringLiteral("!");
    }
    return text;
}

// Requires v.direction to be set; buildCoachingSections checks this before the call.
QString directionalOf(const CoachingInput& v)
{
    const DirectionAnalysis& d = *v.direction;
    const QString zone = clockZoneText(handednessZone(d.isRightHanded));
    QString text = QStringLiteral("Directional Analysis: ");
    // An even spread replaces the zone remarks altogether, but the comparison with the baseline
    // further down is still made.
    if (d.uniformityPct > 75) {
        text += QStringLiteral("Your shot distribution is well-balanced across all clock positions (uniformity: ")
            + f0(d.uniformityPct) + QStringLiteral("%). No significant directional bias detected.");
    } else {
        // The three zone tests are independent, so several remarks can appear together. For a
        // left-handed shooter the trigger zone and the low zone are the same hours, 5 to 7, and a
        // share of 0.4 there yields both remarks.
        QStringList parts;
        if (d.triggerZoneShare > 0.3) {
            parts.append(f0(d.triggerZoneShare * 100) + QStringLiteral("% of shots cluster at ") + zone
                + QStringLiteral("  -  a ") + (d.isRightHanded ? QStringLiteral("right") : QStringLiteral("left"))
                + QStringLiteral("-handed trigger pull signature"));
        }
        if (d.lowZoneShare > 0.35) {
            parts.append(f0(d.lowZoneShare * 100)
                + QStringLiteral("% of shots go low (5-7 o'clock)  -  possible anticipation or wrist fatigue"));
        }
        if (d.highZoneShare > 0.3) {
            parts.append(f0(d.highZoneShare * 100) + QStringLiteral("% of shots go high (11-1 o'clock)  -  possible heeling"));
        }
        // Without this fallback an uneven spread that passes none of the thresholds would leave
        // the heading followed by a bare full stop.
        if (parts.isEmpty()) {
            parts.append(QStringLiteral("Dominant zone at ") + clockZoneText(d.dominantZone) + QStringLiteral(" (")
                + f0(d.dominantShare * 100) + QStringLiteral("%)"));
        }
        text += parts.join(QStringLiteral(". ")) + QStringLiteral(".");
    }
    if (v.clockBaseline) {
        // Baseline percentages are divided by 100 to match the session's fractional share. With
        // 10, 12 and 9 for the three hours, g is 0.31, and the share has to exceed 0.36 before the
        // sentence appears. The hours follow v.rightHanded and the share comes from the direction
        // analysis, so the two must describe the same hand.
        double g = 0.0;
        for (int hour : handednessZone(v.rightHanded)) {
            g += v.clockBaseline->value(hour, 0.0) / 100.0;
        }
        if (d.triggerZoneShare > g + 0.05) {
            text += QStringLiteral(" Compared to the global ISSF average of ") + f0(g * 100)
                + QStringLiteral("% in this zone, your ") + f0(d.triggerZoneShare * 100)
                + QStringLiteral("% is significantly elevated.");
        }
    }
    return text;
}

// States the first finding, or a clean result if there is none, and then the flyers. The two are
// independent: flyers are listed even when there are no findings.
QString techniqueOf(const CoachingInput& v)
{
    QString text = v.findings.isEmpty()
        ? QStringLiteral("No significant technique errors detected. Your shot distribution and timing are within "
                         "healthy ranges.")
        : QStringLiteral("Primary Finding  -  ") + v.findings.first().title + QStringLiteral(": ")
            + v.findings.first().detail;
    if (!v.flyers.isEmpty()) {
        const qsizetype n = v.flyers.size();
        text += QStringLiteral("\n\nFlyers Detected: ") + QString::number(n) + QStringLiteral(" shot")
            + (n >= 2 ? QStringLiteral("s") : QString()) + QStringLiteral(" significantly below average. ");
        // The count above covers all flyers, but only the first three are described, which keeps
        // the paragraph short. mid() copes with shorter lists.
        for (const Flyer& flyer : v.flyers.mid(0, 3)) {
            text += QStringLiteral("Shot #") + QString::number(flyer.shotNumber) + QStringLiteral(" = ")
                + f1(flyer.decimalScore) + QStringLiteral(" (S") + QString::number(flyer.seriesNumber);
            // The last shot of the match can also be the last of its series, so the match is
            // tested first and only the stronger remark is printed.
            if (flyer.lastOfMatch) {
                text += QStringLiteral(", last shot of match");
            } else if (flyer.lastOfSeries) {
                text += QStringLiteral(", last shot of series");
            }
            if (flyer.clockHour) {
                text += QStringLiteral(", ") + QString::number(*flyer.clockHour) + QStringLiteral(" o'clock");
            }
            text += QStringLiteral("). ");
            if (flyer.recoveryAverage) {
                text += QStringLiteral("Recovery: ") + f1(*flyer.recoveryAverage) + QStringLiteral(" avg next 3. ");
            }
        }
    }
    // Counts over the whole list, including flyers beyond the three described. A flyer with both
    // flags set counts once.
    const auto late = std::count_if(
        v.flyers.begin(), v.flyers.end(), [](const Flyer& f) { return f.lastOfSeries || f.lastOfMatch; });
    if (late > 0) {
        text += QStringLiteral("Note: ") + QString::number(late) + QStringLiteral(" flyer")
            + (late >= 2 ? QStringLiteral("s") : QString())
            + QStringLiteral(" occurred on last shot of a series/match  -  possible fatigue or rush to finish.");
    }
    return text;
}

// Lists the series, names best and worst, and then adds one explanation: a collapse, a progressive
// decline or a comparison of the halves. It needs at least one series score, since best and worst
// are read by index; the caller's minimum of four ensures that.
QString enduranceOf(const CoachingInput& v)
{
    const QList<double>& s = v.seriesScores;
    QStringList entries;
    for (qsizetype i = 0; i < s.size(); ++i) {
        entries.append(QStringLiteral("S%1: ").arg(i + 1) + f0(s[i]));
    }
    QString text = QStringLiteral("Series Scores: ") + entries.join(QStringLiteral(", ")) + QStringLiteral(". ");
    // Both searches use strict comparisons, so among equal scores the earliest series is named.
    // For 94, 97, 97, 92 the best is S2, the worst S4 and the range 5.
    qsizetype best = 0;
    qsizetype worst = 0;
    for (qsizetype i = 1; i < s.size(); ++i) {
        if (s[i] > s[best]) {
            best = i;
        }
        if (s[i] < s[worst]) {
            worst = i;
        }
    }
    text += QStringLiteral("Best: S%1 (").arg(best + 1) + f0(s[best]) + QStringLiteral("), Worst: S%1 (").arg(worst + 1)
        + f0(s[worst]) + QStringLiteral("), Range: ") + f0(s[best] - s[worst]) + QStringLiteral(" points. ");
    const std::optional<SeriesCollapse>& c = v.seriesCollapse;
    if (c && c->collapsed) {
        const int n = c->worstSeriesNumber;
        // The series number counts from 1 and the list from 0, hence n - 1. The strong wording,
        // with its notes on fatigue and pace, is used only if isRobustLowSeries accepts the
        // series.
        if (isRobustLowSeries(s, n - 1)) {
            text += QStringLiteral("S%1 collapsed to ").arg(n) + f0(c->worstScore) + QStringLiteral("  -  ") + f1(c->gap)
                + QStringLiteral(" points below the average of other series. ");
            if (c->worstIsFinal) {
                text += QStringLiteral(
                    "This was the final series, suggesting fatigue or loss of concentration late in the match. ");
            }
            if (c->paceAccelerated) {
                text += QStringLiteral("Shot pace also accelerated in the final series  -  a sign of rushing to finish. ");
            }
        } else if (std::count_if(s.begin(), s.end(), [&c](double x) { return x <= c->worstScore; }) == 1) {
            text += QStringLiteral("S%1 was the session low at ").arg(n) + f0(c->worstScore) + QStringLiteral(". ");
        }
    } else if (!c || !c->progressiveDecline) {
        if (v.halves) {
            const double e = v.halves->firstAverage;
            const double f = v.halves->secondAverage;
            const double g = e - f;
            const std::optional<QString> global = globalFatigueText(v.seriesFatigueBaseline);
            const QString tail = global ? QStringLiteral(" ") + *global : QString();
            // Less than half a point per shot counts as steady. Averages of 9.8 and 9.1 give 0.7
            // and the dropped wording; 9.8 and 9.5 give 0.3 and the steady wording.
            if (g == 0.0 || std::abs(g) < 0.5) {
                text += QStringLiteral("Your stamina held well  -  only ") + f2(std::abs(g))
                    + QStringLiteral(" points per shot variation between halves.") + tail;
            } else if (g > 0) {
                text += QStringLiteral("Your second half dropped ") + f2(g)
                    + QStringLiteral(" points per shot versus the first half (") + f1(e) + QStringLiteral(" -> ") + f1(f)
                    + QStringLiteral(").") + tail;
            } else {
                // The global fatigue sentence in tail is left out here, since it accompanies only
                // a steady or falling second half.
                text += QStringLiteral("Interesting: your second half was actually ") + f2(std::abs(g))
                    + QStringLiteral(" points per shot BETTER than your first. You warmed up into the match.");
            }
        }
    } else {
        // Reached only when c is set and reports a decline, so reading its scores needs no further
        // check.
        text += QStringLiteral("Scores declined progressively over the last 3+ series (") + f0(c->bestScore)
            + QStringLiteral(" to ") + f0(c->worstScore) + QStringLiteral("), suggesting building fatigue. ");
    }
    // The peak remark is made only for sessions of six series. The test for an empty map has to
    // come before firstKey(), which requires at least one entry.
    if (v.seriesFatigueBaseline && !v.seriesFatigueBaseline->isEmpty() && s.size() == 6) {
        int peak = v.seriesFatigueBaseline->firstKey();
        for (auto it = v.seriesFatigueBaseline->begin(); it != v.seriesFatigueBaseline->end(); ++it) {
            // QMap iterates in ascending key order, so accepting equal values lets the later
            // series win a tie: with the same top value at 2 and 5, the text names Series 5.
            if (it.value() >= v.seriesFatigueBaseline->value(peak)) {
                peak = it.key();
            }
        }
        text += QStringLiteral(" ISSF data shows peak performance at Series %1 globally.").arg(peak);
    }
    return text;
}

// Requires medianIntervalSeconds and rhythm to be set; buildCoachingSections checks both. A
// missing global median is printed as the word null instead of dropping the sentence.
QString rhythmOf(const CoachingInput& v)
{
    QString text = QStringLiteral("Shot Rhythm: ") + f0(*v.medianIntervalSeconds) + QStringLiteral("s median interval")
        + QStringLiteral(" (global median: ") + (v.globalMedianIntervalSeconds ? f0(*v.globalMedianIntervalSeconds) : QStringLiteral("null"))
        + QStringLiteral("s). ");
    if (*v.rhythm == QLatin1String("rushing")) {
        text += QStringLiteral("You are shooting faster than most international shooters. Fast rhythm is fine if scores "
                               "hold, but monitor for rushing  -  especially in the final series.");
    } else if (*v.rhythm == QLatin1String("hesitating")) {
        text += QStringLiteral("Your shot-to-shot pace is slower than most international shooters. Long gaps between "
                               "shots often mean over-checking or restarting the hold — keep your pre-shot routine "
                               "consistent and commit to each cycle.");
    } else {
        // Any class other than rushing or hesitating ends up here, so a new rhythm class needs its
        // own branch to avoid being described as optimal.
        text += QStringLiteral("Your rhythm is within the optimal international range.");
    }
    // At least four blocks are required, which also keeps the fixed indexes below within the list.
    if (v.blockMeanIntervals && v.blockMeanIntervals->size() >= 4) {
        const QList<double>& b = *v.blockMeanIntervals;
        // Compares the first three blocks with the last two, so a single slow or fast block weighs
        // less. Opening blocks of 40, 42 and 44 seconds average 42, closing ones of 30 and 32
        // average 31; the difference of 11 exceeds 8 and gives the warning about accelerating.
        const double early = (b[0] + b[1] + b[2]) / 3.0;
        const double late = (b[b.size() - 2] + b[b.size() - 1]) / 2.0;
        const double g = early - late;
        if (g > 8) {
            text += QStringLiteral(" Warning: your pace accelerated from ") + f0(early) + QStringLiteral("s to ") + f0(late)
                + QStringLiteral("s in the final series  -  you may be rushing to finish.");
        } else if (g < -8) {
            text += QStringLiteral(" Your pace slowed from ") + f0(early) + QStringLiteral("s to ") + f0(late)
                + QStringLiteral("s  -  possible loss of confidence or fatigue-induced hesitation.");
        }
    }
    return text;
}

QString breakRecoveryOf(const CoachingInput& v)
{
    QStringList lines;
    for (const BreakRecovery& r : v.breakRecoveries) {
        const double d = r.afterAverage - r.beforeAverage;
        // The pause is split into minutes and seconds, so 200 becomes 3m 20s. The numbered
        // placeholders are all filled before the average is appended, so the appended text takes
        // no part in the substitution.
        QString line = QStringLiteral("After the %1m %2s break in series %3, your next %4 shots averaged ")
                           .arg(r.pauseSeconds / 60)
                           .arg(r.pauseSeconds % 60)
                           .arg(r.seriesNumber)
                           .arg(r.afterCount)
            + f2(r.afterAverage) + QStringLiteral(" — ");
        if (d > 0) {
            line += f1(d) + QStringLiteral(" points per shot above the %1 before it. The pause helped.").arg(r.beforeCount);
        } else {
            line += f1(std::abs(d)) + QStringLiteral(" points per shot below the %1 before it.").arg(r.beforeCount);
        }
        lines.append(line);
    }
    return lines.join(QStringLiteral("\n"));
}

// Requires groupSizeMm, which buildCoachingSections checks; the mean radius is optional and simply
// left out when absent. The texts chain together, so each part brings its own spacing.
QString vsBaselineOf(const CoachingInput& v, const QString& s)
{
    QString text;
    if (v.meanRadiusMm) {
        text += QStringLiteral("Mean radius: ") + f1(*v.meanRadiusMm) + QStringLiteral("mm")
            + (v.meanRadiusPercentile
                    ? QStringLiteral(" (") + spreadPercentileText(*v.meanRadiusPercentile) + QStringLiteral("). ")
                    : QStringLiteral(". "));
    }
    text += QStringLiteral("Group size: ") + f1(*v.groupSizeMm) + QStringLiteral("mm. ");
    // A ratio above 3.5 means a few far shots stretch the group, so that is explained in place of
    // the comparison with the expected size, which would blame the whole group.
    if (v.groupToRadiusRatio && *v.groupToRadiusRatio > 3.5) {
        // The general wording stands unless an outlier finding supplies the number of shots; the
        // first such finding is used.
        QString cause = QStringLiteral("a few outlier shots");
        for (const CoachFinding& f : v.findings) {
            if (f.id == QLatin1String("outlier_shots")) {
                cause = dataText(f.data, "outlier_count") + QStringLiteral(" outlier shots");
                break;
            }
        }
        text += QStringLiteral("Your core group is much tighter than the spread suggests — the gap is driven by ") + cause
            + QStringLiteral(", not a loose group.");
    } else if (v.expectedGroupSizeMm) {
        const double g = *v.groupSizeMm - *v.expectedGroupSizeMm;
        // Within 3 mm either way the size counts as typical. A group of 48 mm against an expected
        // 42 mm gives 6 and the larger wording; 40 mm gives -2 and the matching one.
        if (g > 3) {
            text += QStringLiteral("Your group is ") + f0(g) + QStringLiteral("mm larger than typical for a ") + s
                + QStringLiteral("-level shooter (expected ~") + f0(*v.expectedGroupSizeMm)
                + QStringLiteral("mm). Tightening your group is your biggest lever for improvement.");
        } else if (g >= -3) {
            text += QStringLiteral("Your group size matches the typical range for your score level.");
        } else {
            text += QStringLiteral("Your group is actually ") + f0(std::abs(g))
                + QStringLiteral("mm tighter than typical for your score level  -  your aim point accuracy is strong. "
                                 "Focus on converting more 9s to 10s rather than tightening groups further.");
        }
    }
    if (v.nextTierKey && v.gapPerShot) {
        text += QStringLiteral(" Next target: ") + tierDisplayName(*v.nextTierKey) + QStringLiteral(" tier — +")
            + f1(*v.gapPerShot) + QStringLiteral(" per shot from here.");
    }
    return text;
}

// Takes the first positive and the first other trend, so the order of v.trends decides which are
// shown. Having neither returns an unset optional, which leaves the section absent instead of
// blank.
std::optional<QString> sessionTrendsOf(const CoachingInput& v)
{
    // These point into v.trends, which is neither copied nor changed here, so they stay valid
    // until the text is built.
    const TrendInsight* positive = nullptr;
    const TrendInsight* other = nullptr;
    for (const TrendInsight& insight : v.trends) {
        if (insight.positive && !positive) {
            positive = &insight;
        } else if (!insight.positive && !other) {
            other = &insight;
        }
    }
    if (!positive && !other) {
        return std::nullopt;
    }
    QString text;
    if (positive) {
        text += QStringLiteral("Positive trend: ") + positive->text;
    }
    if (positive && other) {
        text += QStringLiteral(" ");
    }
    if (other) {
        text += QStringLiteral("Area to watch: ") + other->text;
    }
    return text;
}

QStringList actionItemsOf(const CoachingInput& v)
{
    // Sorts a copy because the input is read-only and its order still selects the main finding for
    // the summary.
    QList<CoachFinding> sorted = v.findings;
    std::stable_sort(sorted.begin(), sorted.end(), [](const CoachFinding& a, const CoachFinding& b) {
        // Findings with a known points loss come first, whatever their size. This also keeps
        // points and confidences from being compared with each other: losses of 6.5 and 3.0
        // precede a finding with confidence 0.9 and no loss.
        if (a.pointsLost.has_value() != b.pointsLost.has_value()) {
            return a.pointsLost.has_value();
        }
        const double ka = a.pointsLost ? *a.pointsLost : a.confidence;
        const double kb = b.pointsLost ? *b.pointsLost : b.confidence;
        if (ka != kb) {
            return ka > kb;
        }
        // Equal keys are ordered by id, so the advice does not depend on the order in which such
        // findings arrived.
        return a.id < b.id;
    });
    QStringList items;
    // Stopping at four leaves room for the tier target within the limit of five items.
    for (const CoachFinding& f : sorted.mid(0, 4)) {
        items.append(f.recommendation);
    }
    // The next tier becomes an action only when it is within 0.25 points per shot; the summary and
    // the baseline text mention it at any distance.
    if (v.nextTierKey && v.gapPerShot && *v.gapPerShot <= 0.25) {
        items.append(QStringLiteral("Target: ") + tierDisplayName(*v.nextTierKey) + QStringLiteral(" tier (+")
            + f1(*v.gapPerShot)
            + QStringLiteral(" per shot needed). Focus on converting 9s to 10s  -  each converted 9 is 1 point gained."));
    }
    // Ensures that the list holds at least one item, for a session with neither findings nor a
    // tier close by.
    if (items.isEmpty()) {
        items.append(QStringLiteral("Maintain your current shot process. Your technique metrics are within healthy ranges."));
    }
    return items.mid(0, 5);
}

// Collects the sentences whose figures exist and joins them with spaces, so a missing figure
// removes its sentence without leaving a gap.
QString summaryOf(const CoachingInput& v, const QString& s, double value, bool newBest)
{
    QStringList parts;
    if (newBest) {
        parts.append(QStringLiteral("New personal best! ") + formatSessionScore(value) + QStringLiteral(" beats your previous ")
            + f1(v.previousBest) + QStringLiteral("."));
    }
    if (v.scorePercentile) {
        const int p = *v.scorePercentile;
        // As in the performance text, the wording switches at 50 because scorePercentileText
        // returns a sentence below it and a fragment from there on.
        parts.append(p < 50 ? s + QStringLiteral(". ") + scorePercentileText(p)
                            : s + QStringLiteral(" puts you at the ") + scorePercentileText(p)
                + QStringLiteral(" of international shooters (") + tierDisplayName(v.tierKey.value_or(QString()))
                + QStringLiteral(" level)."));
    }
    // Only one measure of spread is given. The mean radius is preferred but needs its percentile
    // as well; otherwise the group size steps in, with or without a percentile.
    if (v.meanRadiusPercentile && v.meanRadiusMm) {
        parts.append(QStringLiteral("Mean radius: ") + f1(*v.meanRadiusMm) + QStringLiteral("mm (")
            + spreadPercentileText(*v.meanRadiusPercentile) + QStringLiteral(")."));
    } else if (v.groupSizeMm) {
        parts.append(QStringLiteral("Group size: ") + f1(*v.groupSizeMm)
            + (v.groupSizePercentile ? QStringLiteral("mm (") + spreadPercentileText(*v.groupSizePercentile) + QStringLiteral(").")
                                     : QStringLiteral("mm.")));
    }
    if (!v.findings.isEmpty()) {
        parts.append(findingSummaryLine(v.findings.first()));
    }
    // The drop is reported only above a full point per shot, so smaller declines stay out of the
    // summary.
    if (v.fatigueDropPerShot && *v.fatigueDropPerShot > 1.0) {
        parts.append(QStringLiteral("Fatigue drop: ") + f2(*v.fatigueDropPerShot) + QStringLiteral(" points per shot."));
    }
    if (v.nextTierKey && v.gapPerShot) {
        parts.append(QStringLiteral("Target: ") + tierDisplayName(*v.nextTierKey) + QStringLiteral(" (+") + f1(*v.gapPerShot)
            + QStringLiteral(" per shot)."));
    }
    return parts.join(QStringLiteral(" "));
}

} // namespace

// Whole scores are printed without decimals and others with one: 571.0 becomes 571 and 623.4 stays
// 623.4.
QString formatSessionScore(double score)
{
    return fixedDecimalText(score, score == std::floor(score) ? 0 : 1);
}

// Splits the key at underscores and raises the first letter of each part, leaving the other
// letters alone: a key of the form first_second becomes First Second.
QString tierDisplayName(const QString& key)
{
    QStringList parts;
    for (const QString& part : key.split(QLatin1Char('_'))) {
        parts.append(part.isEmpty() ? part : part.left(1).toUpper() + part.mid(1));
    }
    return parts.join(QLatin1Char(' '));
}

// The two results differ in grammar as well as in number. 40 gives a full sentence with a full
// stop, 80 gives the fragment "top 20%", so callers must test the same limit of 50 before
// embedding it.
QString scorePercentileText(int p)
{
    return p < 50 ? QStringLiteral("This session scores above %1% of the international field.").arg(p)
                  : QStringLiteral("top %1%").arg(100 - p);
}

// Gives a finding one line with the most telling figure it has and its severity. The two ids with
// their own wording are tried first; if their data is incomplete they fall through to the general
// form.
QString findingSummaryLine(const CoachFinding& f)
{
    const QString tail = QStringLiteral("  -  ") + severityName(f.severity) + QStringLiteral(".");
    if (f.id == QLatin1String("outlier_shots") && hasData(f.data, "points_lost")) {
        return f.title + QStringLiteral(": ") + dataText(f.data, "points_lost") + QStringLiteral(" pts lost") + tail;
    }
    if (f.id == QLatin1String("post_peak_collapse") && hasData(f.data, "peak_avg") && hasData(f.data, "collapse_avg")) {
        return f.title + QStringLiteral(": ") + dataText(f.data, "peak_avg") + QStringLiteral(" avg fell to ")
            + dataText(f.data, "collapse_avg") + tail;
    }
    // The zone percentage is preferred and the ratio is the fallback. The chosen key is checked
    // again below, because the ratio may be missing too, and then only title and severity remain.
    const char* key = hasData(f.data, "zone_percentage") ? "zone_percentage" : "ratio";
    if (hasData(f.data, key) && !dataText(f.data, key).isEmpty()) {
        return f.title + QStringLiteral(": ") + dataText(f.data, key) + tail;
    }
    return f.title + tail;
}

// Reads its figures by key from the finding's data, and a missing key shows up as the word null in
// the text. Whoever fills the data therefore has to supply the series, the shots, the sums and the
// averages.
QString postPeakCollapseDetail(const Json& d)
{
    QString text = QStringLiteral("Series ") + dataText(d, "series") + QStringLiteral(" shots ") + dataText(d, "peak_shots")
        + QStringLiteral(": ") + dataText(d, "peak_sum") + QStringLiteral(" (avg ") + dataText(d, "peak_avg")
        + QStringLiteral(") — your best run of the session. Shots ") + dataText(d, "collapse_shots") + QStringLiteral(": ")
        + dataText(d, "collapse_sum") + QStringLiteral(" (avg ") + dataText(d, "collapse_avg") + QStringLiteral(").");
    const auto rhythm = d.find("rhythm_normal");
    // The rhythm sentence needs a real boolean. If the entry is missing or has another type,
    // nothing is said about rhythm, since get<bool>() would throw on a value that is not boolean.
    if (rhythm != d.end() && rhythm->is_boolean()) {
        if (rhythm->get<bool>()) {
            text += QStringLiteral(" The intervals across the drop were ") + dataText(d, "intervals")
                + QStringLiteral(" — normal rhythm, so this was not rushing. Performance dropped after a strong run "
                                 "without any change in rhythm: the classic sign of attention shifting from process to "
                                 "outcome after noticing a good score.");
        } else {
            text += QStringLiteral(" The intervals across the drop also shifted (") + dataText(d, "intervals")
                + QStringLiteral("), so rhythm was part of this collapse.");
        }
    }
    return text;
}

QString postPeakCollapseRecommendation()
{
    return QStringLiteral(
        "When you notice a strong run, return attention to the shot process — call each shot, not the running total.");
}

// Words figures that have already been computed; only the number of remaining shots is worked out
// here. With k = 4 and n = 60 it reads 4 of 60, and the other 56.
QString outlierShotsDetail(const OutlierFacts& o)
{
    QString text = QStringLiteral("%1 of %2 shots scored below ").arg(o.k).arg(o.n) + f1(o.threshold)
        + QStringLiteral(". The other %1 average ").arg(o.n - o.k) + f2(o.otherMean)
        + QStringLiteral(" — those %1 shots cost ").arg(o.k) + f1(o.pointsLost)
        + QStringLiteral(" points, and without them this session projects to ") + f1(o.projected)
        + QStringLiteral(" instead of ") + f1(o.actual) + QStringLiteral(".");
    // The optional has three outcomes: unset adds no remark on the zone, true describes a separate
    // fault, and false ties the misses to the general bias.
    if (o.zoneDistinct) {
        if (*o.zoneDistinct) {
            // Reads the first and third hour, so the zone must hold three hours in clockwise order
            // whenever zoneDistinct is true.
            const QString zone = QString::number(o.zone[0]) + QChar(0x2013) + QString::number(o.zone[2])
                + QStringLiteral(" o'clock");
            // One shared hour is enough: a zone of 7, 8, 9 contains 7 and is put down to
            // anticipation or flinch, while 8, 9, 10 gets the neutral ending.
            const bool touchesLow
                = std::any_of(o.zone.begin(), o.zone.end(), [](int hour) { return lowZone().contains(hour); });
            text += QStringLiteral(" %1 of the %2 landed at ").arg(o.zoneCount).arg(o.k) + zone
                + QStringLiteral(" — a different zone from your overall group centre at ") + clockZoneText(o.dominantZone)
                + QStringLiteral(". Treat them as a separate fault")
                + (touchesLow ? QStringLiteral(" with a separate cause: anticipation or recoil flinch, not aim.")
                              : QStringLiteral(" from your general aim."));
        } else {
            text += QStringLiteral(" The misses share the zone of your general group bias — one fault, seen at its worst.");
        }
    }
    return text;
}

QString outlierShotsRecommendation(int outliers, double pointsLost)
{
    return QStringLiteral("Address the %1 low shots first — dry-fire and follow-through work targeting anticipation. "
                          "They cost ")
               .arg(outliers)
        + f1(pointsLost) + QStringLiteral(" points this session.");
}

// Fills the sections in the order of the struct. Headline, performance, technique, action items
// and summary are written for any input; the others stay unset when their data is missing.
CoachingSections buildCoachingSections(const CoachingInput& v)
{
    const QString s = formatSessionScore(v.score);
    // The decimal total is used for comparisons with the best and the average when there is one,
    // while s keeps showing the session score. Both earlier figures must therefore be on the same
    // scale as this value.
    const double value = v.decimalTotal.value_or(v.score);
    const bool newBest = v.previousBest > 0 && value >= v.previousBest;
    CoachingSections sections;
    sections.headline = headlineOf(v, s, newBest);
    sections.performance = performanceOf(v, s, value, newBest);
    // These checks are preconditions of the writers, which dereference the optionals without
    // testing them again. Loosening one here means adding the check there.
    if (v.direction) {
        sections.directional = directionalOf(v);
    }
    sections.technique = techniqueOf(v);
    // Fewer than four series say little about endurance, and the writer would index into an empty
    // list if there were none.
    if (v.seriesScores.size() >= 4) {
        sections.endurance = enduranceOf(v);
    }
    if (v.medianIntervalSeconds && v.rhythm) {
        sections.rhythm = rhythmOf(v);
    }
    if (!v.breakRecoveries.isEmpty()) {
        sections.breakRecovery = breakRecoveryOf(v);
    }
    if (v.groupSizeMm) {
        sections.vsBaseline = vsBaselineOf(v, s);
    }
    // Needs no check here, because sessionTrendsOf itself returns an unset optional when there are
    // no trends.
    sections.sessionTrends = sessionTrendsOf(v);
    sections.actionItems = actionItemsOf(v);
    sections.summary = summaryOf(v, s, value, newBest);
    return sections;
}

} // namespace tarvex::analysis
