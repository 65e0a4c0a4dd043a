/*
 * Builds the shot table and the group summary of one lane. laneShotListModel numbers match and
 * sighting shots separately, sorts them together by time and formats as many rows as the limit
 * allows. The summary is then computed from all match shots, whatever the limit, and leaves
 * sighters out.
 */
#include "range/lane_tools/lane_shot_list_model.h"

#include "training/shot_group_stats.h"
#include "solo/views/shot_table_summary.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace tarvex::range
{

namespace
{

// Closer to the centre than this, in millimetres, a shot has no direction.
constexpr double kCentreMm = 0.5;

QString oneDecimalText(double value)
{
    return QString::number(value, 'f', 1);
}

QString directionOf(const training::Shot& shot)
{
    if (std::hypot(shot.x, shot.y) < kCentreMm) {
        return QStringLiteral("•");
    }
    // x grows to the right and y upwards, so the arrows run counter-clockwise from 0 degrees in
    // steps of 45.
    static const QString arrows[]
        = { QStringLiteral("→"), QStringLiteral("↗"), QStringLiteral("↑"), QStringLiteral("↖"),
              QStringLiteral("←"), QStringLiteral("↙"), QStringLiteral("↓"), QStringLiteral("↘") };
    const double degrees = qRadiansToDegrees(std::atan2(shot.y, shot.x));
    // A shot at (-3, -3) lies at -135 degrees: -3 + 8 = 5, the arrow ↙. Adding 8 keeps the index
    // from going negative, and both 180 and -180 degrees end at 4, the arrow ←.
    const int sector = static_cast<int>(std::lround(degrees / 45.0) + 8) % 8;
    return arrows[sector];
}

LaneShotRow rowFor(const training::Shot& shot, QString number, bool sighter)
{
    LaneShotRow row;
    row.number = std::move(number);
    row.decimalScore = oneDecimalText(shot.decimalScore);
    row.integerScore = QString::number(shot.score) + (shot.isInnerTen ? QStringLiteral("*") : QString());
    row.direction = directionOf(shot);
    row.sighter = sighter;
    return row;
}

QString offsetText(double mm, const QString& positive, const QString& negative)
{
    if (std::abs(mm) < 0.05) {
        return QStringLiteral("0.0 mm");
    }
    return (mm > 0 ? positive : negative) + QLatin1Char(' ') + oneDecimalText(std::abs(mm))
        + QStringLiteral(" mm");
}

} // namespace

LaneShotListModel laneShotListModel(
    const ShotList& matchShots, const ShotList& sightingShots, bool useDecimal, int rowLimit)
{
    // Points into the caller's lists, so both must stay unchanged until the rows are built.
    struct Entry {
        const training::Shot* shot;
        int number;
        bool sighter;
    };
    QList<Entry> entries;
    // Numbers are given before the sort, so a shot's number is its place in its own list, wherever
    // its row lands.
    int number = 0;
    for (const training::Shot& shot : matchShots) {
        entries.append({ &shot, ++number, false });
    }
    number = 0;
    for (const training::Shot& shot : sightingShots) {
        entries.append({ &shot, ++number, true });
    }
    // Newest first; a sighter of the same moment goes below the match shots.
    std::stable_sort(entries.begin(), entries.end(),
        [](const Entry& a, const Entry& b) { return a.shot->timestamp > b.shot->timestamp; });

    LaneShotListModel model;
    // A negative limit counts as 0. With 12 entries and a limit of 10, 10 rows are shown and 2 are
    // counted as hidden.
    const int shown = std::min<int>(std::max(rowLimit, 0), static_cast<int>(entries.size()));
    for (int i = 0; i < shown; ++i) {
        const Entry& entry = entries[i];
        model.rows.append(rowFor(*entry.shot,
            entry.sighter ? QStringLiteral("S%1").arg(entry.number) : QStringLiteral("#%1").arg(entry.number),
            entry.sighter));
    }
    model.hidden = static_cast<int>(entries.size()) - shown;

    // Leaves the summary empty but keeps any sighter rows, and spares the group functions below an
    // empty list.
    if (matchShots.empty()) {
        return model;
    }
    const QList<training::Shot> shots(matchShots.begin(), matchShots.end());
    int integerTotal = 0;
    double decimalTotal = 0.0;
    int tens = 0;
    int innerTens = 0;
    for (const training::Shot& shot : shots) {
        integerTotal += shot.score;
        decimalTotal += shot.decimalScore;
        tens += shot.score >= 10 ? 1 : 0;
        innerTens += shot.isInnerTen ? 1 : 0;
    }
    const QPointF centre = training::meanPointOfImpact(shots);
    model.summary = {
        { QStringLiteral("Total"),
            useDecimal ? oneDecimalText(decimalTotal)
                       : QStringLiteral("%1 (%2)").arg(integerTotal).arg(oneDecimalText(decimalTotal)) },
        { QStringLiteral("10s / X"), QStringLiteral("%1 / %2").arg(tens).arg(innerTens) },
        { QStringLiteral("Windage"), offsetText(centre.x(), QStringLiteral("R"), QStringLiteral("L")) },
        { QStringLiteral("Elevation"), offsetText(centre.y(), QStringLiteral("U"), QStringLiteral("D")) },
        { QStringLiteral("Max Spread"), oneDecimalText(solo::maxSpreadMm(shots)) + QStringLiteral(" mm") },
        { QStringLiteral("Mean Radius"), oneDecimalText(solo::meanRadiusMm(shots)) + QStringLiteral(" mm") },
    };
    return model;
}

} // namespace tarvex::range
