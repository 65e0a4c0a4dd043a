/*
 * Turns a list of shots into the label and value rows shown under the shot table, keeping no state
 * between calls. shotTableSummary picks one of two forms and asks the small helpers for spread,
 * mean radius, position, time and focus. Each call works from the whole list again, so the rows
 * follow from the arguments alone. The order of the appends is the order of the returned rows. An
 * empty list is valid input and gives dashes or zeros.
 */
#include "solo/views/shot_table_summary.h"

#include "solo/views/shot_info_texts.h"

#include <cmath>

namespace tarvex::solo
{

using training::Shot;

namespace
{

double distance(const Shot& a, const Shot& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

QString fixed2(double value)
{
    return QString::number(value, 'f', 2);
}

QString lastTimeText(const QList<Shot>& shots)
{
    return shots.isEmpty() ? QStringLiteral("-")
                           : shots.last().timestamp.toLocalTime().toString(QStringLiteral("HH:mm"));
}

// The y value goes through shownY before it becomes text, as the mean behind Elevation does, so
// both rows follow the same convention.
QString positionText(const QList<Shot>& shots)
{
    return shots.isEmpty() ? QStringLiteral("x=-, y=-") : shotPositionText(shots.last().x, shownY(shots.last().y));
}

} // namespace

double maxSpreadMm(const QList<Shot>& shots)
{
    double widest = 0.0;
    for (qsizetype i = 0; i < shots.size(); ++i) {
        // Starting at i + 1 visits each pair once and skips a shot against itself. Shots at (0,0),
        // (3,4) and (0,1) give 5, the distance of the first two. The work grows with the square of
        // the shot count.
        for (qsizetype j = i + 1; j < shots.size(); ++j) {
            widest = std::max(widest, distance(shots[i], shots[j]));
        }
    }
    return widest;
}

double meanRadiusMm(const QList<Shot>& shots)
{
    if (shots.isEmpty()) {
        return 0.0;
    }
    double sumX = 0.0;
    double sumY = 0.0;
    for (const Shot& shot : shots) {
        sumX += shot.x;
        sumY += shot.y;
    }
    // The mean point must be known before any radius, hence two passes. Shots at (0,0) and (4,0)
    // have their mean at (2,0) and a mean radius of 2, while their spread is 4.
    const double meanX = sumX / static_cast<double>(shots.size());
    const double meanY = sumY / static_cast<double>(shots.size());
    double sum = 0.0;
    for (const Shot& shot : shots) {
        sum += std::hypot(shot.x - meanX, shot.y - meanY);
    }
    return sum / static_cast<double>(shots.size());
}

QString runningSpreadText(const QList<Shot>& shots, int row)
{
    // A row past the end gives the dash as well. Row 2 measures the first three shots, since mid
    // takes a length and not a last index.
    if (row <= 0 || row >= shots.size()) {
        return QStringLiteral("-");
    }
    return QString::number(maxSpreadMm(shots.mid(0, row + 1)), 'f', 1) + QStringLiteral("mm");
}

std::optional<int> averageFocus(const QList<std::optional<double>>& focusLevels)
{
    double sum = 0.0;
    int count = 0;
    for (const auto& level : focusLevels) {
        if (level) {
            sum += *level;
            ++count;
        }
    }
    // Without this return the division would be 0 by 0, and the result has no valid int. Unknown
    // levels count in neither sum nor count: 80, none and 71 give 75.5, shown as 76.
    if (count == 0) {
        return std::nullopt;
    }
    return static_cast<int>(std::round(sum / count));
}

QList<ShotTableSummaryRow> shotTableSummary(const QList<Shot>& shots, bool spreadMode, bool compact,
    bool showFocus, const QList<std::optional<double>>& focusLevels)
{
    QList<ShotTableSummaryRow> rows;
    const bool any = !shots.isEmpty();
    if (spreadMode) {
        rows.append({ QStringLiteral("Shots"), QString::number(shots.size()) });
        rows.append({ QStringLiteral("X,Y"), positionText(shots) });
        rows.append({ QStringLiteral("Max Spread"), fixed2(maxSpreadMm(shots)) });
        if (!compact) {
            rows.append({ QStringLiteral("Mean Radius"), fixed2(meanRadiusMm(shots)) });
            rows.append({ QStringLiteral("Time"), lastTimeText(shots) });
        }
        // The spread form ends here, so showFocus has no effect in it.
        return rows;
    }

    // The two scores are summed separately, not rounded from one another: shots of 10.4 (10) and
    // 9.7 (9) give "20.1 (19)".
    double decimalSum = 0.0;
    int integerSum = 0;
    double sumX = 0.0;
    double sumY = 0.0;
    for (const Shot& shot : shots) {
        decimalSum += shot.decimalScore;
        integerSum += shot.score;
        sumX += shot.x;
        sumY += shot.y;
    }
    // A divisor of 1 for an empty list keeps the means at 0 instead of NaN.
    const double count = any ? static_cast<double>(shots.size()) : 1.0;
    rows.append({ QStringLiteral("Last Shot"),
        any ? QString::number(shots.last().decimalScore, 'f', 1) : QStringLiteral("-") });
    rows.append({ QStringLiteral("X,Y"), positionText(shots) });
    rows.append({ QStringLiteral("Total"),
        QString::number(decimalSum, 'f', 1) + QStringLiteral(" (") + QString::number(integerSum)
            + QLatin1Char(')') });
    if (!compact) {
        rows.append({ QStringLiteral("Windage"), fixed2(sumX / count) });
        rows.append({ QStringLiteral("Elevation"), fixed2(shownY(sumY / count)) });
    }
    rows.append({ QStringLiteral("Max Spread"), fixed2(maxSpreadMm(shots)) });
    if (!compact) {
        rows.append({ QStringLiteral("Mean Radius"), fixed2(meanRadiusMm(shots)) });
    }
    // The compact form leaves the time out until there is a shot; the full form shows "-"
    // meanwhile.
    if (any || !compact) {
        rows.append({ QStringLiteral("Time"), lastTimeText(shots) });
    }
    if (showFocus) {
        // The cut to the shot count ignores surplus levels, and a shorter list passes as it is.
        // With no known level the row is left out.
        if (const auto focus = averageFocus(focusLevels.mid(0, shots.size()))) {
            rows.append({ QStringLiteral("Avg Focus"), QString::number(*focus) + QLatin1Char('%') });
        }
    }
    return rows;
}

} // namespace tarvex::solo
