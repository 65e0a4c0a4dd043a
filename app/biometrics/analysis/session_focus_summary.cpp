/*
 * Condenses the focus readings of a session into one summary. Match shots are first paired with a
 * focus through the caller's lookup, and these pairs give the shot mean, the best and worst shot
 * and the score averages. The samples give the session mean, the spread behind the stability
 * figure and the high-focus time; without samples the shot pairs stand in for mean and spread.
 * Correlation and insights are worked out by functions from other headers.
 */
#include "biometrics/analysis/session_focus_summary.h"

#include "platform/decimal_text.h"

#include <algorithm>
#include <cmath>

namespace tarvex::biometrics
{

namespace
{

struct ShotFocus {
    double focus = 0.0;
    int score = 0;
    int number = 0;
};

QString focusShotText(const ShotFocus& record)
{
    return QStringLiteral("#%1: %2 @ %3%").arg(record.number).arg(record.score).arg(fixedDecimalText(record.focus, 0));
}

std::optional<double> meanScoreWhere(const QList<ShotFocus>& records, bool (*keep)(double))
{
    double sum = 0.0;
    int count = 0;
    for (const ShotFocus& record : records) {
        if (keep(record.focus)) {
            sum += record.score;
            ++count;
        }
    }
    // An empty group yields no value, so it cannot be mistaken for a mean score of 0.
    return count == 0 ? std::nullopt : std::optional<double>(sum / count);
}

} // namespace

std::optional<SessionFocusSummary> summarizeSessionFocus(
    const QList<training::Series>& series, const FocusAtShot& focusAtShot, const SamplesBySeries& samples)
{
    QList<ShotFocus> records;
    QList<FocusScorePoint> points;
    int number = 0;
    for (const training::Series& one : series) {
        for (const training::Shot& shot : one.shots) {
            // Counts on through the series and past shots without a focus, so numbers stay match
            // numbers: if shot 2 has none, the records are #1 and #3.
            ++number;
            if (const std::optional<double> focus = focusAtShot ? focusAtShot(shot) : std::nullopt) {
                records.append({ *focus, shot.score, number });
                points.append({ *focus, shot.decimalScore, shot.isInnerTen });
            }
        }
    }
    if (records.isEmpty()) {
        return std::nullopt;
    }
    SessionFocusSummary summary;
    double shotSum = 0.0;
    for (const ShotFocus& record : std::as_const(records)) {
        shotSum += record.focus;
    }
    summary.meanFocusAtShots = shotSum / static_cast<double>(records.size());
    QList<double> sampleFocus;
    int high = 0;
    for (const QList<FocusSample>& list : samples) {
        for (const FocusSample& sample : list) {
            sampleFocus.append(sample.focus);
            high += sample.focus >= 70.0 ? 1 : 0;
        }
    }
    // The spread must be taken over the same values as sessionFocus, hence the switch of both in
    // the branch below.
    QList<double> spreadOver = sampleFocus;
    if (sampleFocus.isEmpty()) {
        summary.sessionFocus = summary.meanFocusAtShots;
        for (const ShotFocus& record : std::as_const(records)) {
            spreadOver.append(record.focus);
        }
    } else {
        double sum = 0.0;
        for (double value : std::as_const(sampleFocus)) {
            sum += value;
        }
        summary.sessionFocus = sum / static_cast<double>(sampleFocus.size());
    }
    double squares = 0.0;
    for (double value : std::as_const(spreadOver)) {
        squares += (value - summary.sessionFocus) * (value - summary.sessionFocus);
    }
    // Maps the population standard deviation to a 0 to 100 scale: no spread gives 100, a deviation
    // of 15 about 36.8 and 30 about 13.5.
    summary.focusStability = 100.0 * std::exp(-std::sqrt(squares / static_cast<double>(spreadOver.size())) / 15.0);
    // Ten samples count as one second and the rest is cut off, so 39 high samples give 3.
    summary.highFocusSeconds = high / 10;
    QList<ShotFocus> byFocus = records;
    // With equal focus the stable sort keeps shot order, so the best is the earliest of a tie and
    // the worst the latest.
    std::stable_sort(byFocus.begin(), byFocus.end(), [](const ShotFocus& a, const ShotFocus& b) { return a.focus > b.focus; });
    summary.bestFocusShot = focusShotText(byFocus.first());
    summary.worstFocusShot = focusShotText(byFocus.last());
    summary.highFocusAvgScore = meanScoreWhere(records, [](double focus) { return focus >= 70.0; });
    // Shots from 40 up to just below 70 enter neither average.
    summary.lowFocusAvgScore = meanScoreWhere(records, [](double focus) { return focus < 40.0; });
    summary.focusScorePoints = points;
    if (points.size() >= 2) {
        summary.correlation = correlateFocusWithScore(points);
    }
    summary.focusInsights = buildFocusInsights(series, focusAtShot, samples);
    return summary;
}

} // namespace tarvex::biometrics
