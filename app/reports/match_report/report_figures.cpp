/*
 * Turns series, shots and event data into the numbers and short texts that a match report shows.
 * The functions share no state: each result depends on the arguments, plus the machine's time zone
 * for dates and times. Small helpers feed the larger ones: the average interval is the yardstick
 * for shot rhythm, the shot count divides the average score, and one scan over the series totals
 * serves both the best and the lowest text. Durations and intervals are cut to whole seconds,
 * while scores, sizes and shares are rounded to one decimal.
 */
#include "reports/match_report/report_figures.h"

#include "training/shot_group_stats.h"

#include "players/player_labels.h"
#include "training/event_rules.h"
#include "training/target_geometry.h"

#include <QPointF>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tarvex::match_report
{

using training::EventType;
using training::MatchMode;

namespace
{

QString twoDigits(qint64 value)
{
    // The width of 2 is a minimum: 5 becomes "05", while 125 would keep its three digits.
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString oneDecimal(double value)
{
    // Rounds instead of cutting, so 9.96 is written as "10.0".
    return QString::number(value, 'f', 1);
}

bool reportFinalsMode(MatchMode mode)
{
    return mode == MatchMode::finals || mode == MatchMode::txFinalsComp || mode == MatchMode::shadowFinals;
}

// The series totals the best and lowest texts pick from.
std::optional<std::pair<double, double>> seriesTotalRange(const QList<training::Series>& series, bool decimal)
{
    if (series.isEmpty()) {
        return std::nullopt;
    }
    // Starting from the first series instead of from 0 keeps the lowest total real; a start at 0
    // would win against every positive total.
    double lowest = decimal ? series.first().decimalTotalScore : series.first().totalScore;
    double highest = lowest;
    for (const training::Series& one : series) {
        const double total = decimal ? one.decimalTotalScore : one.totalScore;
        lowest = std::min(lowest, total);
        highest = std::max(highest, total);
    }
    return std::pair { lowest, highest };
}

QString seriesTotalText(
    const QList<training::Series>& series, bool decimalScoring, bool oneDecimalAlways, bool best)
{
    const bool decimal = decimalScoring || oneDecimalAlways;
    const auto range = seriesTotalRange(series, decimal);
    if (!range) {
        // The empty text follows oneDecimalAlways alone: with decimalScoring set but that flag
        // off, an empty list still gives "0" and not "0.0".
        return oneDecimalAlways ? QStringLiteral("0.0") : QStringLiteral("0");
    }
    const double value = best ? range->second : range->first;
    return decimal ? oneDecimal(value) : QString::number(static_cast<qint64>(value));
}

} // namespace

QString formatReportDuration(std::chrono::milliseconds duration)
{
    // Milliseconds are dropped before the split into units, so 425999 ms counts as 425 s and reads
    // "7m 05s". A negative duration is raised to 0 and reads "0m 00s".
    const qint64 totalSeconds = std::max<qint64>(0, duration.count() / 1000);
    const qint64 hours = totalSeconds / 3600;
    const qint64 minutes = (totalSeconds % 3600) / 60;
    const qint64 seconds = totalSeconds % 60;
    if (hours == 0) {
        return QString::number(minutes) + QStringLiteral("m ") + twoDigits(seconds) + QLatin1Char('s');
    }
    return QString::number(hours) + QStringLiteral("h ") + twoDigits(minutes) + QStringLiteral("m ")
        + twoDigits(seconds) + QLatin1Char('s');
}

QString formatReportTime(const QDateTime& time)
{
    // Hour and minute are taken after the change to local time, so the same instant reads
    // differently on machines in different time zones.
    const QTime local = time.toLocalTime().time();
    return twoDigits(local.hour()) + QLatin1Char(':') + twoDigits(local.minute());
}

QString formatReportDate(const QDateTime& time, bool leadingZeros)
{
    const QDate date = time.toLocalTime().date();
    if (!leadingZeros) {
        return QStringLiteral("%1/%2/%3").arg(date.day()).arg(date.month()).arg(date.year());
    }
    return twoDigits(date.day()) + QLatin1Char('/') + twoDigits(date.month()) + QLatin1Char('/')
        + QString::number(date.year());
}

int reportShotCount(const QList<training::Series>& series)
{
    // Counts the shots actually present, not the number a series is expected to have; an empty
    // series adds nothing.
    int count = 0;
    for (const training::Series& one : series) {
        count += static_cast<int>(one.shots.size());
    }
    return count;
}

bool hasFocusData(const QList<training::Series>& series)
{
    for (const training::Series& one : series) {
        for (const training::Shot& shot : one.shots) {
            if (shot.focusLevel) {
                return true;
            }
        }
    }
    return false;
}

EventType effectiveEventType(std::optional<EventType> event, const std::optional<players::Player>& player,
    training::TargetType targetType)
{
    // The order is the rule here: a given event wins even when the player's primary event differs,
    // and the target type is looked at only when there is neither event nor player.
    if (event) {
        return *event;
    }
    if (player) {
        return players::primaryEventType(*player);
    }
    // Just two events can come from the target type: every type other than the air pistol one,
    // smallbore included, ends as the 10 m air rifle.
    return targetType == training::TargetType::airPistol ? EventType::airPistol10m : EventType::airRifle10m;
}

QString targetSizeText(EventType event)
{
    const double size = 2.0 * training::targetGeometryFor(event)->outerRadius();
    // Rounding to tenths comes first, so that floating-point noise cannot decide whether the size
    // counts as whole. A diameter of 500.0 then prints as "500mm", while 45.5 keeps its decimal.
    const double rounded = std::round(size * 10.0) / 10.0;
    const bool whole = std::abs(rounded - std::round(rounded)) < 1e-9;
    return (whole ? QString::number(static_cast<qint64>(std::round(rounded))) : oneDecimal(rounded))
        + QStringLiteral("mm");
}

QString playerCategoryCode(const std::optional<players::Player>& player, EventType effective)
{
    if (player) {
        const QString label = players::playerCategoryLabel(*player);
        // A player whose label is empty is treated like no player at all and falls through to the
        // event's code.
        if (!label.isEmpty()) {
            return label;
        }
    }
    return training::eventShortName(effective).remove(QLatin1Char(' '));
}

std::optional<std::chrono::seconds> seriesAverageInterval(const QList<training::Shot>& shots)
{
    // Besides having no gap to measure, fewer than two shots would make the divisor below 0 or
    // negative.
    if (shots.size() < 2) {
        return std::nullopt;
    }
    qint64 sum = 0;
    for (qsizetype i = 1; i < shots.size(); ++i) {
        // Each gap loses its fraction before it is added, which can lower the result: gaps of 9.9
        // s and 10.1 s add up to 9 + 10 = 19 and average 9, although the shots span 20 s.
        sum += (shots[i].timestamp.toMSecsSinceEpoch() - shots[i - 1].timestamp.toMSecsSinceEpoch()) / 1000;
    }
    return std::chrono::seconds(sum / (shots.size() - 1));
}

std::array<int, 2> positionSeriesIndexes(training::RiflePosition position)
{
    // The indexes count from 0 and give each position two neighbouring series, in the order
    // kneeling, prone, standing. A value outside the three cases gets the kneeling pair.
    switch (position) {
    case training::RiflePosition::kneeling:
        return { 0, 1 };
    case training::RiflePosition::prone:
        return { 2, 3 };
    case training::RiflePosition::standing:
        return { 4, 5 };
    }
    return { 0, 1 };
}

double averageScore(
    const QList<training::Series>& series, bool decimalScoring, double totalScore, double decimalTotal)
{
    const int count = reportShotCount(series);
    // The two totals come from the caller and must cover the same series, since the divisor is
    // counted from the list here. The check for 0 avoids dividing by zero in a session without
    // shots.
    return count == 0 ? 0.0 : (decimalScoring ? decimalTotal : totalScore) / count;
}

QString averageScoreText(
    const QList<training::Series>& series, bool decimalScoring, double totalScore, double decimalTotal)
{
    return oneDecimal(averageScore(series, decimalScoring, totalScore, decimalTotal));
}

QString bestSeriesText(const QList<training::Series>& series, bool decimalScoring, bool oneDecimalAlways)
{
    return seriesTotalText(series, decimalScoring, oneDecimalAlways, true);
}

QString lowestSeriesText(const QList<training::Series>& series, bool decimalScoring, bool oneDecimalAlways)
{
    return seriesTotalText(series, decimalScoring, oneDecimalAlways, false);
}

int reportSeriesPerPage(QSize window)
{
    // The whole "or" condition is evaluated before the choice of 2 or 1. A 700 by 900 window gets
    // 2 through its shorter side, 640 by 360 gets 2 for being wider than high, and 400 by 800 gets
    // 1.
    return std::min(window.width(), window.height()) >= 600 || window.width() > window.height() ? 2 : 1;
}

int reportPageCountFor(int seriesCount, QSize window)
{
    const int perPage = reportSeriesPerPage(window);
    // Adding perPage - 1 rounds the division up, so a half-filled page still counts: 3 series at 2
    // a page give (3 + 1) / 2 = 2 pages, 5 with the fixed three. A negative count is treated as 0.
    return (std::max(0, seriesCount) + perPage - 1) / perPage + 3;
}

int expectedShotsInSeries(MatchMode mode, std::optional<EventType> event, int n)
{
    // Finals are decided before the event, so a 25 m event shot in a finals mode gets 5, 5, 2, 2
    // and so on instead of 5 throughout.
    if (reportFinalsMode(mode)) {
        return n <= 2 ? 5 : 2;
    }
    if (event && training::is25mEvent(*event)) {
        return 5;
    }
    return 10;
}

QString shotScoreText(const training::Shot& shot, bool decimalScoring, bool firstGeneration)
{
    const QString star = shot.isInnerTen ? QStringLiteral("*") : QString();
    // With decimal scoring both generations write the same text. They differ only in whole-ring
    // scoring, where the star stands before the bracket in the first and after it in the second.
    if (decimalScoring) {
        return oneDecimal(shot.decimalScore) + star;
    }
    if (firstGeneration) {
        return QString::number(shot.score) + star + QStringLiteral(" (") + oneDecimal(shot.decimalScore)
            + QLatin1Char(')');
    }
    return QString::number(shot.score) + QStringLiteral(" (") + oneDecimal(shot.decimalScore)
        + QLatin1Char(')') + star;
}

ShotRhythm shotRhythm(const QList<training::Shot>& shots, int i)
{
    const auto average = seriesAverageInterval(shots);
    if (!average || i < 1 || i >= shots.size()) {
        return ShotRhythm::none;
    }
    // The gap keeps its milliseconds, while the average it is held against is in whole seconds.
    // With an average of 20 s, gaps below 10 s are fast and those above 30 s are slow; exactly 10
    // s or 30 s is still even.
    const double gap
        = (shots[i].timestamp.toMSecsSinceEpoch() - shots[i - 1].timestamp.toMSecsSinceEpoch()) / 1000.0;
    const double mean = static_cast<double>(average->count());
    if (gap < 0.5 * mean) {
        return ShotRhythm::fast;
    }
    if (gap > 1.5 * mean) {
        return ShotRhythm::slow;
    }
    return ShotRhythm::even;
}

double reportMeanRadius(const QList<training::Shot>& shots)
{
    // The one mean radius of a group, as the documents and the shooting screens give it.
    return training::ShotGroupStats(shots).meanRadiusMm;
}

QString shareText(int count, int total)
{
    if (total <= 0) {
        return QStringLiteral("0.0%");
    }
    return oneDecimal(count * 100.0 / total) + QLatin1Char('%');
}

QString plainNumber(double value)
{
    std::array<char, 64> buffer {};
    const auto result
        = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    // std::to_chars writes no terminating zero, so the length has to come from the end pointer it
    // returns.
    QString text = QString::fromLatin1(buffer.data(), static_cast<qsizetype>(result.ptr - buffer.data()));
    // The shortest form of 10.0 is "10", which gets its ".0" back here; infinity and NaN have no
    // point either and must stay as they are.
    if (std::isfinite(value) && !text.contains(QLatin1Char('.'))) {
        text += QStringLiteral(".0");
    }
    return text;
}

} // namespace tarvex::match_report
