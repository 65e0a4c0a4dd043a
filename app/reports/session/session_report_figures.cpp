/*
 * Turns a session's shots, intervals and totals into the numbers, short texts and file names that
 * the session documents show. The functions depend on their arguments alone and keep no state, so
 * they can be called in whatever order a document needs. Small formatters such as oneDecimal and
 * formatIntervalText are reused by the larger texts, and the two consistency figures share one 0
 * to 100 scale. File names go through safeNamePart for the parts a user can type, then get a date
 * in local time.
 */
#include "reports/session/session_report_figures.h"

#include "competition/file_names.h"
#include "reports/match_report/report_figures.h"
#include "solo/views/shot_clock.h"
#include "training/shot_group_stats.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvex::reports::session
{

namespace
{

QString blanksToUnderscores(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char(' '), QLatin1Char('_'));
    return out;
}

// A name part the user typed: its blanks as the documents write them, then nothing that steers a path.
QString safeNamePart(const QString& text)
{
    // Blanks are replaced first, so the sanitizer sees the part as it will stand in the name.
    return competition::sanitizeFileName(blanksToUnderscores(text));
}

QString twoDigitNumber(int value)
{
    // Pads on the left with zeros to two places: 5 gives "05", 12 stays "12".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString oneDecimal(double value)
{
    // Tested first so that the spelling is fixed here and does not depend on how Qt writes such a
    // value.
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    return QString::number(value, 'f', 1);
}

QString wholeNumber(double value)
{
    // Converting NaN to an integer is undefined, so it has to be caught before the cast below.
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    return QString::number(static_cast<qint64>(std::round(value)));
}

QString scoreOutOfText(bool decimal, int expectedShots, double score, int shotsFired)
{
    const QString scoreText = decimal ? oneDecimal(score) : wholeNumber(score);
    // From 999 expected shots on, the course counts as open-ended. A maximum would mean nothing
    // there, so the text gives the shots fired instead.
    if (expectedShots >= 999) {
        return scoreText + QStringLiteral(" (") + QString::number(shotsFired) + QStringLiteral(" shots)");
    }
    // The best shot is worth 10.9 in decimal scoring and 10 in whole rings: 60 shots give "654.0"
    // or "600".
    const QString maximum = decimal ? oneDecimal(expectedShots * 10.9) : QString::number(expectedShots * 10);
    return scoreText + QStringLiteral(" / ") + maximum;
}

ShotSpread shotSpreadMm(const QList<training::Shot>& shots)
{
    // The limits start inside out, at plus and minus infinity, so the first scoring shot sets all
    // four of them.
    double minX = std::numeric_limits<double>::infinity();
    double maxX = -minX;
    double minY = minX;
    double maxY = -minX;
    bool any = false;
    for (const training::Shot& shot : shots) {
        // Shots without a positive score are left out, so a miss far from the target does not
        // widen the box. Scoring shots at x = -3 and x = 5 give a width of 8, a single one gives
        // 0.
        if (shot.score <= 0) {
            continue;
        }
        any = true;
        minX = std::min(minX, shot.x);
        maxX = std::max(maxX, shot.x);
        minY = std::min(minY, shot.y);
        maxY = std::max(maxY, shot.y);
    }
    if (!any) {
        return {};
    }
    return { std::max(0.0, maxX - minX), std::max(0.0, maxY - minY) };
}

QString formatIntervalText(std::chrono::milliseconds duration)
{
    if (duration.count() == 0) {
        return QStringLiteral("-");
    }
    // Part seconds are cut off, not rounded: 59,999 ms gives "59s" and 125,000 ms gives "2m 5s". A
    // duration of 400 ms is not zero, so it reads "0s" and not "-".
    const qint64 seconds = duration.count() / 1000;
    if (seconds < 60) {
        return QString::number(seconds) + QLatin1Char('s');
    }
    return QString::number(seconds / 60) + QStringLiteral("m ") + QString::number(seconds % 60)
        + QLatin1Char('s');
}

QString formatSecondsText(std::optional<int> seconds)
{
    if (!seconds || *seconds == 0) {
        return QStringLiteral("-");
    }
    return formatIntervalText(std::chrono::seconds(*seconds));
}

// Takes the mean distance of the gaps from the average interval, as a share of that average, and
// maps 0 to 100 and 2 or more to 0. With an average of 30 s, gaps of 20 s and 40 s are each a
// third away, which gives (1 - 0.333 / 2) x 100 = 83.3. Fewer than three shots, or no average,
// count as perfectly even.
double seriesRhythmConsistency(const QList<training::Shot>& shots)
{
    if (shots.size() < 3) {
        return 100.0;
    }
    const auto average = match_report::seriesAverageInterval(shots);
    if (!average) {
        return 100.0;
    }
    const double averageMs = static_cast<double>(average->count()) * 1000.0;
    double ratios = 0.0;
    for (qsizetype i = 1; i < shots.size(); ++i) {
        const double gapMs = static_cast<double>(
            shots[i].timestamp.toMSecsSinceEpoch() - shots[i - 1].timestamp.toMSecsSinceEpoch());
        const double distance = std::abs(gapMs - averageMs);
        if (averageMs == 0.0) {
            // Every gap under a second: even when they are all equal, else without a measure.
            if (distance != 0.0) {
                return 0.0;
            }
            continue;
        }
        ratios += distance / averageMs;
    }
    // There is one gap fewer than there are shots; the size check above ensures at least two gaps.
    const double mean = ratios / static_cast<double>(shots.size() - 1);
    return std::clamp((1.0 - mean / 2.0) * 100.0, 0.0, 100.0);
}

double meanRadiusMm(const QList<training::Shot>& shots)
{
    return training::ShotGroupStats(shots).meanRadiusMm;
}

QMap<int, int> clockPositionCounts(const QList<training::Shot>& shots)
{
    QMap<int, int> counts;
    // Presetting the hours keeps those without a shot in the map with a count of 0.
    for (int hour = 1; hour <= 12; ++hour) {
        counts.insert(hour, 0);
    }
    for (const training::Shot& shot : shots) {
        ++counts[solo::shotClockHour(shot.x, shot.y)];
    }
    return counts;
}

// The same scale as seriesRhythmConsistency, but the mean is worked out here from the values
// themselves. For 10, 20 and 30 the mean is 20 and the shares are 0.5, 0 and 0.5, on average
// 0.333, which gives 83.3.
double timingConsistencyPercent(const QList<int>& seconds)
{
    if (seconds.size() < 2) {
        return 100.0;
    }
    double sum = 0.0;
    for (int value : seconds) {
        sum += value;
    }
    const double mean = sum / static_cast<double>(seconds.size());
    // A mean of 0 cannot be divided by.
    if (mean == 0.0) {
        return 100.0;
    }
    double deviation = 0.0;
    for (int value : seconds) {
        deviation += std::abs(value - mean) / mean;
    }
    deviation /= static_cast<double>(seconds.size());
    return std::clamp((1.0 - deviation / 2.0) * 100.0, 0.0, 100.0);
}

QString reportDateText(const QDateTime& moment)
{
    // The day is taken after conversion to local time, so a moment late in the evening in UTC can
    // print as the next day.
    const QDate date = moment.toLocalTime().date();
    return twoDigitNumber(date.day()) + QLatin1Char('.') + twoDigitNumber(date.month()) + QLatin1Char('.')
        + QString::number(date.year());
}

QString reportTimeText(const QDateTime& moment)
{
    return match_report::formatReportTime(moment);
}

QString dateDigits(const QDate& date)
{
    return QString::number(date.day()) + QString::number(date.month()) + QString::number(date.year());
}

QString sessionReportFileName(const QString& playerName, const QString& modeLabel, const QDateTime& date)
{
    return safeNamePart(playerName) + QLatin1Char('_') + safeNamePart(modeLabel) + QLatin1Char('_')
        + QLocale(QLocale::English).toString(date.toLocalTime().date(), QStringLiteral("dd MMM yyyy"))
        + QStringLiteral(".pdf");
}

QString performanceReportFileName(const QString& playerName, const QString& modeLabel, const QDateTime& date)
{
    return safeNamePart(playerName) + QLatin1Char('-') + safeNamePart(modeLabel) + QLatin1Char('-')
        + dateDigits(date.toLocalTime().date()) + QStringLiteral("-SinglePage.pdf");
}

QString singlePageDownloadName(const QString& playerName, const QString& modeLabel, const QDateTime& date)
{
    return safeNamePart(playerName) + QLatin1Char('-') + safeNamePart(modeLabel) + QLatin1Char('-')
        + reportDateText(date) + QStringLiteral("-SinglePage.pdf");
}

QString shotAnalysisFileName(const QString& playerName, const QString& modeLabel, const QDateTime& date)
{
    return safeNamePart(playerName) + QLatin1Char('-') + safeNamePart(modeLabel) + QLatin1Char('-')
        + dateDigits(date.toLocalTime().date()) + QStringLiteral("-Analysis.pdf");
}

QString performanceReportJobName(const QString& playerName, const QString& modeLabel, const QDateTime& date)
{
    // A job name and not a path, so the player and mode texts go in unchanged.
    return playerName + QStringLiteral(" - ") + modeLabel + QStringLiteral(" - ") + reportDateText(date);
}

PaceBreakdown paceBreakdown(const QList<int>& seconds, const analysis::ShotIntervalReference& reference)
{
    PaceBreakdown pace;
    for (int value : seconds) {
        // Values equal to a quartile are normal: with quartiles of 20 and 40, 19 is quick, 20 and
        // 40 are normal and 41 is slow.
        if (value < reference.p25) {
            ++pace.quickShots;
        } else if (value > reference.p75) {
            ++pace.slowShots;
        } else {
            ++pace.normalShots;
        }
    }
    return pace;
}

QList<int> breakLengths(const analysis::SessionShotPattern& pattern)
{
    QList<int> lengths;
    for (const analysis::ShotInterval& interval : pattern.shotIntervals()) {
        if (interval.pause) {
            lengths.append(interval.seconds);
        }
    }
    return lengths;
}

QList<int> breakFreeSeconds(const analysis::SessionShotPattern& pattern)
{
    QList<int> seconds;
    for (const analysis::ShotInterval& interval : analysis::nonPauseIntervals(pattern)) {
        seconds.append(interval.seconds);
    }
    return seconds;
}

double enduranceChangePercent(double firstTotal, double secondTotal)
{
    return firstTotal == 0.0 ? 0.0 : (secondTotal - firstTotal) / firstTotal * 100.0;
}

QString enduranceVerdict(double firstTotal, double secondTotal)
{
    const double change = enduranceChangePercent(firstTotal, secondTotal);
    // A rise of whatever size is reported, but a fall only from 1 percent on: 300 then 306 reads
    // "Improved by 2.0%", while 300 then 298 is a loss of 0.7 percent and reads as consistent.
    if (secondTotal > firstTotal) {
        return QStringLiteral("Improved by ") + oneDecimal(std::abs(change))
            + QStringLiteral("% in second half");
    }
    if (-change >= 1.0) {
        return QStringLiteral("Dropped ") + oneDecimal(-change) + QStringLiteral("% in second half");
    }
    return QStringLiteral("Consistent performance throughout");
}

ShotAnalysisCounts shotAnalysisCounts(const QList<training::Shot>& shots)
{
    ShotAnalysisCounts counts;
    for (int score = 0; score <= 10; ++score) {
        counts.scores.insert(score, 0);
    }
    for (int hour = 1; hour <= 12; ++hour) {
        counts.clock.insert(hour, 0);
    }
    for (const training::Shot& shot : shots) {
        // Skipped before both counts, so the scores and the clock hours add up to the same number
        // of shots. A shot scoring 0 is counted in both.
        if (shot.score < 0) {
            continue;
        }
        ++counts.scores[shot.score];
        ++counts.clock[solo::shotClockHour(shot.x, shot.y)];
    }
    return counts;
}

} // namespace tarvex::reports::session
