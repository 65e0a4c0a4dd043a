/*
 * Turns a list of sessions, oldest first, into readable trend insights. Each measure is pulled out
 * of the points as a column, fitted with a straight line over the session positions, and reported
 * when the slope passes its own threshold; the plateau and fatigue checks use spread and a share
 * of sessions instead. The checks are independent, so one call can report both a score trend and a
 * plateau. Every insight carries a confidence of at most 1, which sets the final order.
 */
#include "analysis/coaching/cross_session_trends.h"

#include "analysis/coaching/robust_stats.h"
#include "platform/decimal_text.h"

#include <algorithm>
#include <cmath>

namespace tarvex::analysis
{

namespace
{

QString fmt(double value, int decimals)
{
    return fixedDecimalText(value, decimals);
}

// Caps from above only. The callers pass values that are never negative: slope magnitudes, a share
// of sessions, or the plateau figure, which stays at 0.16 or more because sigma is at most 4
// there.
double cappedTrend(double value)
{
    return std::min(value, 1.0);
}

// Keeps the order of the points, since trendSlope takes the position in the list as its x value.
template <typename Field> QList<double> column(const QList<TrendPoint>& points, Field field)
{
    QList<double> values;
    for (const TrendPoint& point : points) {
        values.append(field(point));
    }
    return values;
}

} // namespace

// Works from running sums. For 1, 3, 5 the sums are sumI 3, sumI2 5, sumY 9 and sumIY 13, so the
// slope is (3*13 - 3*9) / (3*5 - 3*3) = 12 / 6 = 2 per step.
double trendSlope(const QList<double>& values)
{
    const qsizetype n = values.size();
    if (n < 2) {
        return 0.0;
    }
    double sumI = 0.0;
    double sumI2 = 0.0;
    double sumY = 0.0;
    double sumIY = 0.0;
    for (qsizetype i = 0; i < n; ++i) {
        const double x = static_cast<double>(i);
        sumI += x;
        sumI2 += x * x;
        sumY += values[i];
        sumIY += x * values[i];
    }
    const double den = static_cast<double>(n) * sumI2 - sumI * sumI;
    return den == 0.0 ? 0.0 : (static_cast<double>(n) * sumIY - sumI * sumY) / den;
}

QList<TrendInsight> crossSessionTrends(const QList<TrendPoint>& points)
{
    QList<TrendInsight> insights;
    const qsizetype c = points.size();
    if (c < 3) {
        return insights;
    }
    const QString count = QString::number(c);
    const QList<double> scores = column(points, [](const TrendPoint& p) { return p.score; });

    if (c >= 5) {
        const double a = trendSlope(scores);
        if (std::abs(a) >= 0.3) {
            // The mean of the newest five sessions. With exactly five sessions it equals the
            // overall mean.
            const double recent = meanOf(scores.mid(c - std::min<qsizetype>(c, 5)));
            const double overall = meanOf(scores);
            const QString tail = QStringLiteral(" points per session over the last ") + count
                + QStringLiteral(" sessions. Recent average: ") + fmt(recent, 1) + QStringLiteral(" (overall: ")
                + fmt(overall, 1) + QStringLiteral(").");
            // The sign picks the wording and the flag, the size gives the confidence: 0.3 points
            // per session yields 0.15, and 2 or more yields 1.
            insights.append(a > 0
                    ? TrendInsight { QStringLiteral("Scores Improving"),
                          QStringLiteral("Your scores have been improving by ~") + fmt(a, 1) + tail,
                          cappedTrend(std::abs(a) / 2.0), true }
                    : TrendInsight { QStringLiteral("Scores Declining"),
                          QStringLiteral("Your scores have dropped ~") + fmt(std::abs(a), 1) + tail,
                          cappedTrend(std::abs(a) / 2.0), false });
        }
        // For group size a falling slope is the good direction, so the sign test is the reverse of
        // the one for scores. Full confidence needs a change of 3 mm per session.
        const double g = trendSlope(column(points, [](const TrendPoint& p) { return p.groupSizeMm; }));
        if (std::abs(g) >= 0.5) {
            insights.append(g < 0
                    ? TrendInsight { QStringLiteral("Groups Getting Tighter"),
                          QStringLiteral("Your group size is shrinking by ~") + fmt(std::abs(g), 1)
                              + QStringLiteral("mm per session. Your hold stability and shot process are improving."),
                          cappedTrend(std::abs(g) / 3.0), true }
                    : TrendInsight { QStringLiteral("Groups Opening Up"),
                          QStringLiteral("Your group size has increased by ~") + fmt(g, 1)
                              + QStringLiteral("mm per session. Check your stance, grip, and hold time."),
                          cappedTrend(std::abs(g) / 3.0), false });
        }
        // Looks at up to ten of the newest sessions. A deviation of 2.0 is shown as a 4.0-point
        // band and gives (1 - 2/5) * 0.8 = 0.48; identical scores give the highest value, 0.8.
        const qsizetype w = std::min<qsizetype>(c, 10);
        const QList<double> last = scores.mid(c - w);
        const double sigma = populationStdDev(last);
        if (sigma <= 4.0) {
            insights.append({ QStringLiteral("Performance Plateau"),
                QStringLiteral("Your scores have been within a ") + fmt(2.0 * sigma, 1) + QStringLiteral("-point band (avg ")
                    + fmt(meanOf(last), 1) + QStringLiteral(") for the last ") + QString::number(w)
                    + QStringLiteral(" sessions. To break through, you may need to change your training approach."),
                cappedTrend((1.0 - sigma / 5.0) * 0.8), false });
        }
    }
    if (c >= 4) {
        // Fits x and y separately and joins both slopes into one drift length. With ax 0.3 and ay
        // -0.4, r is 0.5, the direction is "up" and the confidence 0.25. The larger slope names
        // the direction, and a tie goes to the vertical one.
        const double ax = trendSlope(column(points, [](const TrendPoint& p) { return p.mpiX; }));
        const double ay = trendSlope(column(points, [](const TrendPoint& p) { return p.mpiY; }));
        const double r = std::sqrt(ax * ax + ay * ay);
        if (r >= 0.3) {
            // A positive y lies below the centre: a growing mean y drifts down.
            const QString d = std::abs(ax) > std::abs(ay) ? (ax > 0 ? QStringLiteral("right") : QStringLiteral("left"))
                                                          : (ay > 0 ? QStringLiteral("down") : QStringLiteral("up"));
            insights.append({ QStringLiteral("MPI Drifting ") + d,
                QStringLiteral("Your Mean Point of Impact has been drifting ") + d + QStringLiteral(" at ~") + fmt(r, 1)
                    + QStringLiteral("mm per session over ") + count
                    + QStringLiteral(" sessions. This suggests a gradual change in your stance, grip, or sight alignment."),
                cappedTrend(r / 2.0), false });
        }
    }
    // Sessions without an interval are left out and the rest close up, so this slope is per
    // session that has a value, and the minimum of four counts those only.
    QList<double> intervals;
    for (const TrendPoint& point : points) {
        if (point.meanIntervalSec) {
            intervals.append(*point.meanIntervalSec);
        }
    }
    if (intervals.size() >= 4) {
        const double a = trendSlope(intervals);
        if (std::abs(a) >= 1.0) {
            // Both directions carry the same false flag, because a faster rhythm is reported with
            // a caution too.
            insights.append(a < 0
                    ? TrendInsight { QStringLiteral("Shot Rhythm Getting Faster"),
                          QStringLiteral("Your average shot interval has decreased by ~") + fmt(std::abs(a), 1)
                              + QStringLiteral("s per session. Faster rhythm can indicate confidence, but watch for rushing."),
                          cappedTrend(std::abs(a) / 4.0), false }
                    : TrendInsight { QStringLiteral("Shot Rhythm Slowing Down"),
                          QStringLiteral("Your average shot interval has increased by ~") + fmt(a, 1)
                              + QStringLiteral("s per session. This may indicate overthinking or loss of confidence in "
                                               "your hold."),
                          cappedTrend(std::abs(a) / 4.0), false });
        }
    }
    if (c >= 5) {
        const double a = trendSlope(column(points, [](const TrendPoint& p) { return p.meanRadiusMm; }));
        // Mean radius has smaller steps than group size: the threshold is 0.2 mm and full
        // confidence comes at 1.5 mm per session.
        if (std::abs(a) >= 0.2) {
            insights.append(a < 0
                    ? TrendInsight { QStringLiteral("Shot Consistency Improving"),
                          QStringLiteral("Your mean shot radius from MPI has decreased by ~") + fmt(std::abs(a), 1)
                              + QStringLiteral("mm per session. Your shots are becoming more tightly grouped."),
                          cappedTrend(std::abs(a) / 1.5), true }
                    : TrendInsight { QStringLiteral("Shot Consistency Declining"),
                          QStringLiteral("Your mean shot radius has increased by ~") + fmt(a, 1)
                              + QStringLiteral("mm per session. Your shots are becoming more scattered."),
                          cappedTrend(std::abs(a) / 1.5), false });
        }
    }
    int sixSeries = 0;
    int dropped = 0;
    double dropSum = 0.0;
    for (const TrendPoint& point : points) {
        // The split into series 1-3 and 4-6 reads the indexes 0 to 5, so a session with any other
        // number of series is skipped and does not enter the rate.
        if (point.seriesScores.size() != 6) {
            continue;
        }
        ++sixSeries;
        const QList<double>& s = point.seriesScores;
        // Positive when the second half is weaker: 95, 94, 96 against 93, 92, 94 gives 95 - 93 =
        // 2. Drops of 0.5 or less are not counted.
        const double drop = (s[0] + s[1] + s[2]) / 3.0 - (s[3] + s[4] + s[5]) / 3.0;
        if (drop > 0.5) {
            ++dropped;
            dropSum += drop;
        }
    }
    if (sixSeries >= 3) {
        // With three of four sessions dropping, the rate is 0.75, shown as 75% and used as the
        // confidence. The average drop covers the dropping sessions only, and the session number
        // in the text is the count of six-series sessions.
        const double rate = static_cast<double>(dropped) / sixSeries;
        if (rate >= 0.5) {
            insights.append({ QStringLiteral("Recurring Fatigue Pattern"),
                QStringLiteral("In ") + fmt(rate * 100.0, 0) + QStringLiteral("% of your last ") + QString::number(sixSeries)
                    + QStringLiteral(" sessions, your scores dropped an average of ")
                    + fmt(dropSum / std::max(dropped, 1), 1)
                    + QStringLiteral(" points in series 4-6 compared to series 1-3. This is a consistent stamina issue."),
                cappedTrend(rate), false });
        }
    }
    // A stable sort, so insights of equal confidence stay in the order of the checks above.
    std::stable_sort(insights.begin(), insights.end(),
        [](const TrendInsight& a, const TrendInsight& b) { return a.confidence > b.confidence; });
    return insights;
}

} // namespace tarvex::analysis
