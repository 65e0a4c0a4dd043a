/*
 * Cuts the stretch around a shot out of stored focus data, sums focus up in one line of text,
 * finds the session a time span belongs to and joins note and coach text. The two window functions
 * filter with the same bounds, shot minus 10000 ms to shot plus 5000 ms with both ends included,
 * and return nothing for fewer than two values. All functions work on their arguments alone and
 * share no state. Times are epoch milliseconds, except the session rows' ISO strings, which are
 * converted before they are compared.
 */
#include "biometrics/analysis/focus_around_shot.h"

#include "biometrics/analysis/heart_series.h"
#include "platform/decimal_text.h"
#include "training/record_values.h"

#include <algorithm>
#include <cstdlib>

namespace tarvex::biometrics
{

namespace
{

std::optional<qint64> integerTime(const Json& row)
{
    const Json* time = jsonMember(row, "timestamp");
    if (!time || !time->is_number()) {
        return std::nullopt;
    }
    return time->get<qint64>();
}

std::optional<QDateTime> rowTime(const Json& row, const char* key)
{
    return training::parseIsoDateTime(jsonString(row, key));
}

} // namespace

std::optional<FocusShotWindow> focusWindowFromRows(const QList<Json>& rows, const QList<qint64>& blinkTimes, qint64 shotMs)
{
    QList<qint64> blinks;
    for (qint64 blink : blinkTimes) {
        if (blink >= shotMs - 10000 && blink <= shotMs + 5000) {
            blinks.append(blink);
        }
    }
    QList<double> focus;
    QList<double> alpha;
    // Stays 0 when every kept row lies after the shot, so the break then falls on the first kept
    // row.
    int breakIndex = 0;
    for (const Json& row : rows) {
        const std::optional<qint64> time = integerTime(row);
        if (!time || *time < shotMs - 10000 || *time > shotMs + 5000) {
            continue;
        }
        // Both lists grow together, so one index means the same row in focus and alpha.
        focus.append(jsonDouble(row, "focus"));
        alpha.append(jsonDouble(row, "alpha"));
        // Each later match overwrites the index, so the rows must come in ascending time order.
        // With the shot at 100000, rows at 85000, 95000, 99900 and 100100 keep three, and the
        // break is index 1; the dropped row does not count.
        if (*time <= shotMs) {
            breakIndex = static_cast<int>(focus.size() - 1);
        }
    }
    if (focus.size() < 2) {
        return std::nullopt;
    }
    return buildFocusShotWindow(alpha, blinks, breakIndex, focus, shotMs);
}

std::optional<CurveAroundShot> focusCurveAroundShot(const QList<TimeValue>& pairs, qint64 shotMs)
{
    QList<TimeValue> kept;
    for (const TimeValue& pair : pairs) {
        if (pair.timeMs >= shotMs - 10000 && pair.timeMs <= shotMs + 5000) {
            kept.append(pair);
        }
    }
    if (kept.size() < 2) {
        return std::nullopt;
    }
    // The input may be in any order. The break index below is a position in time order, and pairs
    // with equal times keep their input order.
    std::stable_sort(kept.begin(), kept.end(), [](const TimeValue& a, const TimeValue& b) { return a.timeMs < b.timeMs; });
    CurveAroundShot curve;
    qint64 best = -1;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const qint64 distance = std::llabs(kept[i].timeMs - shotMs);
        // Only a strictly smaller distance replaces the best one: pairs at 99800 and 100200 around
        // a shot at 100000 give the earlier one. -1 marks that no distance has been taken yet.
        if (best < 0 || distance < best) {
            best = distance;
            curve.breakIndex = static_cast<int>(i);
        }
        curve.values.append(kept[i].value);
    }
    return curve;
}

FocusSummary focusSummaryText(const QList<double>& averages)
{
    if (averages.isEmpty()) {
        return { FocusTrendKind::stable, QStringLiteral("No focus data available") };
    }
    const double overall = *meanOfValues(averages);
    if (averages.size() < 3) {
        return { FocusTrendKind::stable, QStringLiteral("Focus: %1% avg").arg(fixedDecimalText(overall, 0)) };
    }
    // With three to five averages this is the same list as the overall mean, so the difference is
    // 0 and the trend stable. A trend needs six or more: 60 three times, then 70 five times, gives
    // 70 against 66.25, which is improving.
    const double recent = *meanOfValues(averages.last(std::min<qsizetype>(averages.size(), 5)));
    const double diff = recent - overall;
    const FocusTrendKind trend
        = diff > 3.0 ? FocusTrendKind::improving : (diff < -3.0 ? FocusTrendKind::declining : FocusTrendKind::stable);
    const QString arrow = trend == FocusTrendKind::improving
        ? QStringLiteral("↑")
        : (trend == FocusTrendKind::declining ? QStringLiteral("↓") : QStringLiteral("→"));
    // Only the plus comes from here; a minus is already part of the figure below.
    const QString sign = diff >= 0.0 ? QStringLiteral("+") : QString();
    // A small negative trend keeps its minus so that it is not read as a rise.
    const QString figure = diff < 0.0 ? QStringLiteral("-") + fixedDecimalText(-diff, 0) : fixedDecimalText(diff, 0);
    return { trend,
        QStringLiteral("%1 Focus: %2% avg (%3%4% recent trend)").arg(arrow, fixedDecimalText(recent, 0), sign, figure) };
}

std::optional<Json> sessionForTimeSpan(const QList<Json>& sessionRows, qint64 startMs, qint64 endMs)
{
    for (const Json& row : sessionRows) {
        const std::optional<QDateTime> start = rowTime(row, "startTime");
        if (!start) {
            continue;
        }
        // A session without a readable last update counts as two hours long. One that started at
        // 10:00 then ends at 12:00, and with the hour added on each side it takes spans that start
        // by 13:00 and end at 9:00 or later.
        const QDateTime last = rowTime(row, "lastUpdated").value_or(start->addSecs(2 * 3600));
        if (last.toMSecsSinceEpoch() + 3600000 < startMs) {
            continue;
        }
        if (endMs >= start->toMSecsSinceEpoch() - 3600000) {
            return row;
        }
    }
    return std::nullopt;
}

std::optional<QString> noteAndCoachLine(const std::optional<QString>& note, const std::optional<QString>& coach)
{
    QStringList parts;
    // Text of blanks alone counts as missing, so it leaves no stray separator or bare "Coach: ".
    if (note && !note->trimmed().isEmpty()) {
        parts << note->trimmed();
    }
    if (coach && !coach->trimmed().isEmpty()) {
        parts << QStringLiteral("Coach: ") + coach->trimmed();
    }
    if (parts.isEmpty()) {
        return std::nullopt;
    }
    return parts.join(QStringLiteral("  ·  "));
}

} // namespace tarvex::biometrics
