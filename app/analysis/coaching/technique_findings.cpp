/*
 * Looks for technique faults in one session and turns each one found into a finding with severity,
 * confidence, texts and data. The entry function filters the shots once and hands the lists to
 * independent checks on direction, spread, pace and change over time. Each check returns nothing
 * when it has too few shots or its measure stays under a threshold. Confidence grows with the
 * measure, and the findings are finally ordered by it. Several checks divide by list sizes without
 * testing them, so they rely on the minimum counts enforced by the entry function.
 */
#include "analysis/coaching/technique_findings.h"

#include "analysis/coaching/clock_hours.h"
#include "analysis/coaching/halves_comparison.h"
#include "analysis/coaching/robust_stats.h"
#include "platform/decimal_text.h"

#include <QPointF>

#include <algorithm>
#include <cmath>

namespace tarvex::analysis
{

namespace
{

QString fx(double value, int decimals)
{
    return fixedDecimalText(value, decimals);
}

// Limits only the upper end. The checks return early below their thresholds, which keeps the
// values passed in from going negative.
double capped(double value)
{
    return std::min(1.0, value);
}

QList<double> xsOf(const QList<training::Shot>& shots)
{
    QList<double> xs;
    for (const training::Shot& shot : shots) {
        xs.append(shot.x);
    }
    return xs;
}

QList<double> ysOf(const QList<training::Shot>& shots)
{
    QList<double> ys;
    for (const training::Shot& shot : shots) {
        ys.append(shot.y);
    }
    return ys;
}

// Measures how many shots fall in the clock hours tied to the shooting hand. Needs a non-empty
// list, which the caller's minimum of five scored shots guarantees.
std::optional<CoachFinding> triggerPullBias(const QList<training::Shot>& s, bool rightHanded)
{
    // The same hours feed both the count and the wording, so the text names exactly the zone that
    // was measured.
    const QList<int> zoneHours = handednessZone(rightHanded);
    const QString zone = clockZoneText(zoneHours);
    const int k = countInHours(clockHourCounts(s), zoneHours);
    const double share = static_cast<double>(k) / s.size();
    if (share < 0.3) {
        return std::nullopt;
    }
    const QString hand = rightHanded ? QStringLiteral("right") : QStringLiteral("left");
    CoachFinding f;
    f.id = QStringLiteral("trigger_snatch");
    f.title = QStringLiteral("Trigger Pull Bias");
    // The bounds are strict and tested from the highest down. 12 of 30 shots in the zone is a
    // share of 0.4, which is moderate with a confidence of (0.4 - 0.25) x 4 = 0.6. Full confidence
    // comes at a share of 0.5.
    f.severity = share > 0.45 ? FindingSeverity::severe
        : share > 0.35        ? FindingSeverity::moderate
                              : FindingSeverity::mild;
    f.confidence = capped((share - 0.25) * 4.0);
    f.detail = fx(share * 100.0, 0) + QStringLiteral("% of shots cluster at ") + zone
        + QStringLiteral(" (expected ~25%). As a ") + hand
        + QStringLiteral("-handed shooter, your trigger finger pulls the muzzle into this zone during the final "
                         "squeeze. This is a mechanical pattern, not a mental one  -  it is directly correctable.");
    f.recommendation = QStringLiteral("Straight-back squeeze drill: place a coin on the front sight during dry fire. "
                                      "If it falls toward ")
        + zone
        + QStringLiteral(", the trigger pull is displacing the muzzle. Practice until the coin stays centred. Focus on "
                         "using only the first pad of the trigger finger.");
    // Measured values are stored as formatted text while counts stay numbers, so code reading the
    // data has to expect both. The percentage has one decimal here and none in the detail text.
    f.data["zone_percentage"] = fx(share * 100.0, 1);
    f.data["zone_positions"] = zone;
    f.data["shot_count_in_zone"] = k;
    f.data["total_shots"] = s.size();
    f.data["handedness"] = hand;
    return f;
}

// Asks whether the weak shots, rather than all shots, gather in the low zone. Weak is relative to
// this session's own mean, so a strong and a weak shooter are judged alike.
std::optional<CoachFinding> anticipation(const QList<training::Shot>& s)
{
    double sum = 0.0;
    for (const training::Shot& shot : s) {
        sum += shot.decimalScore;
    }
    const double mean = sum / s.size();
    QList<training::Shot> low;
    for (const training::Shot& shot : s) {
        // With a mean of 9.8, a shot of 9.4 is taken and one of 9.6 is not. The margin keeps shots
        // just under the mean out of the sample.
        if (shot.decimalScore < mean - 0.3) {
            low.append(shot);
        }
    }
    // Fewer than five weak shots give no usable share, and this also rules out a division by zero
    // below.
    if (low.size() < 5) {
        return std::nullopt;
    }
    const int k = countInHours(clockHourCounts(low), lowZone());
    const double share = static_cast<double>(k) / low.size();
    if (share < 0.4) {
        return std::nullopt;
    }
    CoachFinding f;
    f.id = QStringLiteral("anticipation_flinch");
    f.title = QStringLiteral("Anticipation Pattern");
    // If 4 of 8 weak shots are in the zone, the share is 0.5, giving moderate severity and a
    // confidence of (0.5 - 0.35) x 3 = 0.45.
    f.severity = share > 0.55 ? FindingSeverity::severe
        : share > 0.45        ? FindingSeverity::moderate
                              : FindingSeverity::mild;
    f.confidence = capped((share - 0.35) * 3.0);
    f.detail = fx(share * 100.0, 0) + QStringLiteral("% of your below-average shots land at ") + clockZoneText(lowZone())
        + QStringLiteral(". When you shoot a poor shot, it consistently goes low  -  this suggests anticipation or "
                         "pushing the pistol down at the moment of release.");
    f.recommendation = QStringLiteral(
        "Use the surprise break technique: apply steady increasing pressure without deciding when the trigger "
        "breaks. Ball-and-dummy drills reveal anticipation clearly  -  on an empty chamber, watch if the muzzle dips.");
    f.data["low_shot_zone_pct"] = fx(share * 100.0, 1);
    f.data["low_shots_in_zone"] = k;
    f.data["total_low_shots"] = low.size();
    return f;
}

// Compares the standard deviations of the two axes, so a group that is off centre but round does
// not trigger it. Only the relation between the axes counts, not the size of the group.
std::optional<CoachFinding> horizontalSpread(const QList<training::Shot>& s)
{
    if (s.size() < 10) {
        return std::nullopt;
    }
    const double sx = populationStdDev(xsOf(s));
    const double sy = populationStdDev(ysOf(s));
    // Without vertical spread the ratio has no finite value, so no finding is made even if the
    // shots are spread sideways.
    if (sy == 0.0) {
        return std::nullopt;
    }
    const double ratio = sx / sy;
    if (ratio < 1.5) {
        return std::nullopt;
    }
    CoachFinding f;
    f.id = QStringLiteral("grip_pressure");
    f.title = QStringLiteral("Horizontal Spread  -  Grip Issue");
    // Spreads of 6 mm across and 3 mm up and down give a ratio of 2.0, which is moderate with a
    // confidence of (2.0 - 1.5) x 0.8 = 0.4. A ratio of exactly 1.5 is still reported, with
    // confidence 0.
    f.severity = ratio > 2.5 ? FindingSeverity::severe
        : ratio > 1.8        ? FindingSeverity::moderate
                             : FindingSeverity::mild;
    f.confidence = capped((ratio - 1.5) * 0.8);
    f.detail = QStringLiteral("Horizontal spread (") + fx(sx, 1) + QStringLiteral("mm) is ") + fx(ratio, 1)
        + QStringLiteral("x your vertical spread (") + fx(sy, 1)
        + QStringLiteral("mm). This indicates inconsistent grip pressure or wrist lateral movement.");
    f.recommendation = QStringLiteral("Focus on consistent grip pressure. Your grip should be firm but not tight. "
                                      "Check wrist is locked and pistol recoils straight back, not sideways.");
    f.data["h_spread"] = fx(sx, 1);
    f.data["v_spread"] = fx(sy, 1);
    f.data["ratio"] = fx(ratio, 2);
    return f;
}

// The counterpart of the horizontal check with the ratio turned over. Both thresholds are above 1,
// so one session can yield at most one of the two findings.
std::optional<CoachFinding> verticalSpread(const QList<training::Shot>& s, training::EventType event)
{
    if (s.size() < 10) {
        return std::nullopt;
    }
    const double sx = populationStdDev(xsOf(s));
    const double sy = populationStdDev(ysOf(s));
    if (sx == 0.0) {
        return std::nullopt;
    }
    // Air rifle reacts to a smaller imbalance. A ratio of 1.4 is a mild finding there, with a
    // confidence of (1.4 - 1.3) x 0.8 = 0.08, and no finding in other events.
    const double threshold = event == training::EventType::airRifle10m ? 1.3 : 1.5;
    const double ratio = sy / sx;
    if (ratio < threshold) {
        return std::nullopt;
    }
    CoachFinding f;
    f.id = QStringLiteral("breathing");
    f.title = QStringLiteral("Vertical Spread  -  Breathing or Grip");
    // The severity steps are the same for all events. Only the entry threshold and the confidence
    // depend on the event.
    f.severity = ratio > 2.2 ? FindingSeverity::severe
        : ratio > 1.7        ? FindingSeverity::moderate
                             : FindingSeverity::mild;
    f.confidence = capped((ratio - threshold) * 0.8);
    f.detail = QStringLiteral("Vertical spread (") + fx(sy, 1) + QStringLiteral("mm) is ") + fx(ratio, 1)
        + QStringLiteral("x your horizontal spread (") + fx(sx, 1)
        + QStringLiteral("mm). Shots scatter more vertically, suggesting release at different points in your "
                         "breathing cycle or vertical grip pressure changes.");
    f.recommendation = QStringLiteral("Exhale, settle, and release on your natural respiratory pause. If the sight "
                                      "picture keeps drifting vertically, restart your breathing cycle rather than "
                                      "forcing the shot.");
    f.data["v_spread"] = fx(sy, 1);
    f.data["h_spread"] = fx(sx, 1);
    f.data["ratio"] = fx(ratio, 2);
    return f;
}

// Compares the average per shot of the two halves and names the weakest series. The totals must
// not be empty, because the weakest one is read without a check; the caller asks for at least
// four.
std::optional<CoachFinding> fatigue(const QList<training::Shot>& valid, const QList<double>& totals, bool airRifle)
{
    const std::optional<HalvesComparison> halves = halvesComparison(valid, airRifle);
    // No comparison, or a first half averaging 0, leaves nothing to measure a drop against.
    if (!halves || halves->firstAverage == 0.0) {
        return std::nullopt;
    }
    const double a1 = halves->firstAverage;
    const double a2 = halves->secondAverage;
    const double drop = a1 - a2;
    if (drop < 0.1) {
        return std::nullopt;
    }
    // The strict comparison keeps the earliest series on a tie. Totals of 95, 92, 92, 94 give
    // index 1, shown as series 2.
    qsizetype worst = 0;
    for (qsizetype i = 1; i < totals.size(); ++i) {
        if (totals[i] < totals[worst]) {
            worst = i;
        }
    }
    CoachFinding f;
    f.id = QStringLiteral("fatigue");
    f.title = QStringLiteral("Fatigue Pattern");
    // Averages of 9.75 and 9.5 make a drop of 0.25, which is moderate with a confidence of 0.25 /
    // 0.4 = 0.625. From 0.4 points per shot on, the confidence is full.
    f.severity = drop > 0.3 ? FindingSeverity::severe
        : drop > 0.2        ? FindingSeverity::moderate
                            : FindingSeverity::mild;
    f.confidence = capped(drop / 0.4);
    f.detail = QStringLiteral("Scores dropped ") + fx(drop, 2) + QStringLiteral(" points per shot from first half (avg ")
        + fx(a1, 1) + QStringLiteral(") to second half (avg ") + fx(a2, 1) + QStringLiteral("). Series ")
        + QString::number(worst + 1) + QStringLiteral(" was your weakest at ") + fx(totals[worst], 0)
        + QStringLiteral(".");
    f.recommendation = QStringLiteral(
        "Add stamina training: progressive hold-time drills starting at 10s, building to 20s. Take a mini-reset "
        "before your weakest series  -  put the pistol down, close eyes for 15 seconds, 3 deep breaths. Treat it as a "
        "fresh 10-shot match.");
    f.data["first_half_avg"] = fx(a1, 1);
    f.data["second_half_avg"] = fx(a2, 1);
    f.data["drop_points"] = fx(drop, 2);
    f.data["worst_series"] = QStringLiteral("S%1").arg(worst + 1);
    f.data["worst_score"] = fx(totals[worst], 0);
    return f;
}

// Pairs an interval with the shot that ended it, so that a quick shot can be judged by its own
// score.
struct TimedShot {
    double seconds;
    training::Shot after;
};

// Relates speed to result: quick shots alone are no finding, at least half of them must also score
// below the session average. The shot list serves only for the minimum of ten.
std::optional<CoachFinding> rushing(const QList<TimedShot>& timed, const QList<training::Shot>& s, double sessionAverage)
{
    if (s.size() < 10 || timed.isEmpty()) {
        return std::nullopt;
    }
    double sum = 0.0;
    for (const TimedShot& t : timed) {
        sum += t.seconds;
    }
    const double avg = sum / timed.size();
    // Fast is relative to the shooter's own pace. An average of 40 s puts the limit at 24 s, and
    // the advice further down then names 32 s as the minimum hold time. The pause flag is not
    // looked at here, so long intervals that are passed in raise both values.
    const double limit = 0.6 * avg;
    int fast = 0;
    int fastLow = 0;
    for (const TimedShot& t : timed) {
        if (t.seconds < limit) {
            ++fast;
            if (t.after.decimalScore < sessionAverage) {
                ++fastLow;
            }
        }
    }
    // At least three fast shots are needed, which also keeps the division below from having a zero
    // divisor.
    if (fast <= 2) {
        return std::nullopt;
    }
    const double ratio = static_cast<double>(fastLow) / fast;
    if (ratio < 0.5) {
        return std::nullopt;
    }
    CoachFinding f;
    f.id = QStringLiteral("rushing");
    f.title = QStringLiteral("Rushing Pattern");
    // This check goes no higher than moderate. With 3 of 4 fast shots below average the ratio is
    // 0.75, so the finding is moderate with a confidence of 0.6.
    f.severity = ratio > 0.7 ? FindingSeverity::moderate : FindingSeverity::mild;
    f.confidence = capped(ratio * 0.8);
    f.detail = QString::number(fast) + QStringLiteral(" shots fired significantly faster than average (under ")
        + fx(limit, 0) + QStringLiteral("s vs ") + fx(avg, 0) + QStringLiteral("s avg). ") + fx(ratio * 100.0, 0)
        + QStringLiteral("% of fast shots scored below your session average.");
    f.recommendation = QStringLiteral("Use rhythm training with a minimum hold time of ") + fx(avg * 0.8, 0)
        + QStringLiteral("s. Every shot deserves the same process regardless of remaining time.");
    f.data["fast_shots"] = fast;
    f.data["fast_and_low"] = fastLow;
    f.data["avg_interval"] = fx(avg, 1);
    return f;
}

// Compares the share of shots in two zones, the low one and the trigger one, between the halves
// and reports only the zone that grew more. Shot order matters, since the list is split by
// position.
std::optional<CoachFinding> directionalDrift(const QList<training::Shot>& s, bool rightHanded)
{
    const qsizetype n = s.size();
    if (n < 20) {
        return std::nullopt;
    }
    // With an odd count the second half gets the extra shot: 25 shots split into 12 and 13. Counts
    // are therefore divided by the size of their own half before they are compared.
    const qsizetype h = n / 2;
    const QList<training::Shot> first = s.mid(0, h);
    const QList<training::Shot> second = s.mid(h);
    const QMap<int, int> c1 = clockHourCounts(first);
    const QMap<int, int> c2 = clockHourCounts(second);
    const double d1 = std::max<qsizetype>(first.size(), 1);
    const double d2 = std::max<qsizetype>(second.size(), 1);
    const double low1 = countInHours(c1, lowZone()) / d1;
    const double low2 = countInHours(c2, lowZone()) / d2;
    const QList<int> trigger = handednessZone(rightHanded);
    const double trig1 = countInHours(c1, trigger) / d1;
    const double trig2 = countInHours(c2, trigger) / d2;
    // On equal growth the trigger zone is taken. If low shots go from 2 to 5 of 10 and trigger
    // shots from 3 to 4 of 10, the rises are 0.3 and 0.1 and the low zone is chosen. Every value
    // below follows this one choice, so kind, shares and text stay in step.
    const bool lowChosen = low2 - low1 > trig2 - trig1;
    const QString kind = lowChosen ? QStringLiteral("vertical_droop") : QStringLiteral("trigger_degradation");
    const double rise = lowChosen ? low2 - low1 : trig2 - trig1;
    const double p1 = lowChosen ? low1 : trig1;
    const double p2 = lowChosen ? low2 : trig2;
    if (rise < 0.1) {
        return std::nullopt;
    }
    const QString zone = clockZoneText(lowChosen ? lowZone() : trigger);
    CoachFinding f;
    f.id = QStringLiteral("directional_fatigue");
    f.title = QStringLiteral("Directional Drift in Second Half");
    f.severity = rise > 0.18 ? FindingSeverity::moderate : FindingSeverity::mild;
    // A rise of 0.15 gives 0.75, and from 0.2 on the confidence is full.
    f.confidence = capped(rise * 5.0);
    f.detail = QStringLiteral("Shots at ") + zone + QStringLiteral(" increased from ") + fx(p1 * 100.0, 0)
        + QStringLiteral("% (first half) to ") + fx(p2 * 100.0, 0) + QStringLiteral("% (second half). ")
        + (lowChosen ? QStringLiteral("Your shots drift lower as the match progresses  -  likely wrist fatigue causing "
                                      "the muzzle to droop, or grip pressure changing over time.")
                     : QStringLiteral("Your trigger pull worsens in the second half of the match  -  muscle fatigue in "
                                      "the trigger finger or grip hand causes the pull direction to become more "
                                      "pronounced."));
    f.recommendation = QStringLiteral(
        "Consciously reset your grip and stance after series 3. Check shoulder position, wrist angle, and spine "
        "alignment. Add grip endurance training: squeeze a grip strengthener for 60 seconds between dry fire sets.");
    f.data["zone"] = zone;
    f.data["first_half_pct"] = fx(p1 * 100.0, 1);
    f.data["second_half_pct"] = fx(p2 * 100.0, 1);
    f.data["increase_pct"] = fx(rise * 100.0, 1);
    f.data["type"] = kind;
    return f;
}

// The mean position of the shots. The empty case returns the origin instead of dividing by zero.
QPointF windowMpi(const QList<training::Shot>& window)
{
    if (window.isEmpty()) {
        return {};
    }
    double x = 0.0;
    double y = 0.0;
    for (const training::Shot& shot : window) {
        x += shot.x;
        y += shot.y;
    }
    return { x / window.size(), y / window.size() };
}

QString pointText(QPointF p)
{
    return QStringLiteral("(") + fx(p.x(), 1) + QStringLiteral(", ") + fx(p.y(), 1) + QStringLiteral(")");
}

// Follows the centre of the group through three consecutive windows and measures the straight
// distance between the first and the last. The middle window is only recorded in the data, so a
// swing that returns by the end is not reported.
std::optional<CoachFinding> mpiDrift(const QList<training::Shot>& s)
{
    const qsizetype n = s.size();
    if (n < 30) {
        return std::nullopt;
    }
    // The last window takes the remainder. 32 shots give windows of 1-10, 11-20 and 21-32,
    // matching the shot numbers in the detail text.
    const qsizetype w = n / 3;
    const QPointF m1 = windowMpi(s.mid(0, w));
    const QPointF m2 = windowMpi(s.mid(w, w));
    const QPointF m3 = windowMpi(s.mid(2 * w));
    const double dx = m3.x() - m1.x();
    const double dy = m3.y() - m1.y();
    const double total = std::sqrt(dx * dx + dy * dy);
    if (total < 1.5) {
        return std::nullopt;
    }
    // A positive y lies below the centre, so a growing mean y is a downward movement.
    const double v = -dy;
    // The axis with the larger movement names the direction, and a tie goes to the horizontal one.
    // From (0, 0) to (1.2, 2.0) the distance is about 2.3 mm and the direction is downward,
    // because v is -2.0.
    const QString direction = std::abs(dy) > std::abs(dx)
        ? (v >= 0 ? QStringLiteral("upward") : QStringLiteral("downward"))
        : (dx > 0 ? QStringLiteral("rightward") : QStringLiteral("leftward"));
    QString cause;
    // The minutes in this text are scaled from the shot count at 1.25 per shot, so 40 shots read
    // as 50 minutes. They are not taken from the timestamps.
    if (v < -1.0) {
        cause = QStringLiteral("Downward MPI drift suggests wrist fatigue  -  the muzzle gradually droops as grip "
                               "strength fades over ")
            + fx(static_cast<double>(n) / 60.0 * 75.0, 0) + QStringLiteral(" minutes.");
    } else if (v > 1.0) {
        cause = QStringLiteral("Upward MPI drift suggests postural change  -  your shoulder may be rising or your body "
                               "leaning back slightly as the match progresses.");
    } else if (std::abs(dx) > 1.0) {
        cause = QStringLiteral(
            "Lateral MPI drift suggests stance rotation or grip shifting on the pistol over the course of the match.");
    } else {
        cause = QStringLiteral("General MPI drift indicates your zero point is changing during the match.");
    }
    CoachFinding f;
    f.id = QStringLiteral("mpi_drift_within_match");
    f.title = QStringLiteral("MPI Drifting ") + direction + QStringLiteral(" During Match");
    f.detail = QStringLiteral("Your Mean Point of Impact shifted ") + fx(total, 1) + QStringLiteral("mm ") + direction
        + QStringLiteral(" from shots 1-") + QString::number(w) + QStringLiteral(" to shots ")
        + QString::number(2 * w + 1) + QStringLiteral("-") + QString::number(n) + QStringLiteral(". Window 1 MPI: ")
        + pointText(m1) + QStringLiteral("mm -> Window 3 MPI: ") + pointText(m3) + QStringLiteral("mm. ") + cause;
    f.severity = total > 3.0 ? FindingSeverity::moderate : FindingSeverity::mild;
    f.confidence = capped(total / 5.0);
    f.recommendation = QStringLiteral(
        "Reset your stance deliberately after series 3 (halfway). Check shoulder position, head angle, and spine "
        "alignment. Consider a brief stretch during the mid-match break. If the drift is consistent across sessions, "
        "review your standing position with your coach.");
    f.data["total_drift_mm"] = fx(total, 1);
    f.data["direction"] = direction;
    // Both offsets keep the sign of the target coordinates, so a positive drift_y means downward,
    // opposite to v.
    f.data["drift_x"] = fx(dx, 1);
    f.data["drift_y"] = fx(dy, 1);
    f.data["window_1_mpi"] = pointText(m1);
    f.data["window_2_mpi"] = pointText(m2);
    f.data["window_3_mpi"] = pointText(m3);
    return f;
}

} // namespace

QString severityName(FindingSeverity severity)
{
    // With no default label, a compiler that checks enum switches can point out a new severity
    // that is not handled. Mild leaves the switch and shares the final return.
    switch (severity) {
    case FindingSeverity::severe:
        return QStringLiteral("severe");
    case FindingSeverity::moderate:
        return QStringLiteral("moderate");
    case FindingSeverity::mild:
        break;
    }
    return QStringLiteral("mild");
}

// Highest confidence first. The stable sort keeps findings of equal confidence, such as several
// capped at 1.0, in the order in which they were added.
void sortFindings(QList<CoachFinding>& findings)
{
    std::stable_sort(findings.begin(), findings.end(),
        [](const CoachFinding& a, const CoachFinding& b) { return a.confidence > b.confidence; });
}

// Runs the checks in a fixed order, which also decides ties in the final sorting. Shots must
// arrive in firing order, because the drift checks split them by position.
QList<CoachFinding> buildTechniqueFindings(const QList<ShotInterval>& intervals, training::EventType event,
    bool isRightHanded, const QList<double>& seriesTotals, const QList<training::Shot>& shots,
    double sessionAverage)
{
    // Two lists are kept: valid includes shots that scored 0, scored leaves them out. The halves
    // comparison uses the first, so a zero still lowers its half, while the other checks use the
    // second.
    QList<training::Shot> valid;
    QList<training::Shot> scored;
    for (const training::Shot& shot : shots) {
        if (!countsForCoaching(shot)) {
            continue;
        }
        valid.append(shot);
        if (shot.score > 0) {
            scored.append(shot);
        }
    }
    QList<CoachFinding> findings;
    // The common minimum that makes the divisions by list size in the checks valid. Checks that
    // need more ask for 10, 20 or 30 shots themselves.
    if (scored.size() < 5) {
        return findings;
    }
    const auto add = [&findings](std::optional<CoachFinding> finding) {
        if (finding) {
            findings.append(std::move(*finding));
        }
    };
    add(triggerPullBias(scored, isRightHanded));
    add(anticipation(scored));
    add(horizontalSpread(scored));
    add(verticalSpread(scored, event));
    // This also guarantees the non-empty totals that the search for the weakest series depends on.
    if (seriesTotals.size() >= 4) {
        add(fatigue(valid, seriesTotals, event == training::EventType::airRifle10m));
    }
    QList<TimedShot> timed;
    for (const ShotInterval& interval : intervals) {
        // Intervals of 5 s or less are dropped, so they neither pull the average down nor count as
        // fast shots. Only the later shot is tested, since only its score is used.
        if (interval.seconds > 5 && countsForCoaching(interval.after)) {
            timed.append({ static_cast<double>(interval.seconds), interval.after });
        }
    }
    // An infinite average would make each fast shot look below average, so the pace check runs
    // only with a finite one.
    if (!timed.isEmpty() && std::isfinite(sessionAverage)) {
        add(rushing(timed, scored, sessionAverage));
    }
    add(directionalDrift(scored, isRightHanded));
    add(mpiDrift(scored));
    sortFindings(findings);
    return findings;
}

} // namespace tarvex::analysis
