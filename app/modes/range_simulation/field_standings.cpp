/*
 * Turns the lanes' live state into standings rows and puts them in display order.
 * fieldStandingRows() builds the rows from scratch, and fieldOrder() and topGhosts() then sort or
 * filter copies of them. Nothing is kept between calls, and ties in both orderings fall back on
 * the order of the rows passed in.
 */
#include "modes/range_simulation/field_standings.h"

#include "range/controller/lane_manager.h"

#include <algorithm>

namespace tarvex::simulation
{

QList<FieldStandingRow> fieldStandingRows(
    const range::LaneManager& lanes, const SimulationLineup& lineup, int firstGhostLane)
{
    QList<FieldStandingRow> rows;
    for (int number : lanes.laneNumbers()) {
        const range::LaneState* lane = lanes.lanePointer(number);
        if (lane == nullptr || !lane->shooter) {
            continue;
        }
        FieldStandingRow row;
        row.lane = number;
        row.name = lane->shooter->name;
        row.real = number < firstGhostLane;
        if (row.real) {
            row.nation = lane->shooter->isMale ? QStringLiteral("M") : QStringLiteral("W");
        } else {
            // Ghost lanes follow the field's order: with firstGhostLane 5, lane 7 reads field[2].
            const qsizetype position = number - firstGhostLane;
            if (position >= 0 && position < lineup.field.size()) {
                row.nation = lineup.field[position].nation;
            }
        }
        // An integer total is widened to double, so both kinds of event sort on the same field.
        row.score = lineup.event.decimalScoring ? lane->totalScore : double(lane->totalScoreInt);
        row.shots = lane->matchShotCount;
        rows.append(row);
    }
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.lane < b.lane; });
    return rows;
}

QList<FieldStandingRow> fieldOrder(QList<FieldStandingRow> rows)
{
    // Among waiting lanes the score still decides, and equal scores keep their incoming order, so
    // the sort must be stable.
    std::stable_sort(rows.begin(), rows.end(), [](const FieldStandingRow& a, const FieldStandingRow& b) {
        const bool aWaiting = a.real && a.shots == 0;
        const bool bWaiting = b.real && b.shots == 0;
        if (aWaiting != bWaiting) {
            return aWaiting;
        }
        return a.score > b.score;
    });
    return rows;
}

QList<FieldStandingRow> topGhosts(const QList<FieldStandingRow>& rows)
{
    QList<FieldStandingRow> ghosts;
    for (const FieldStandingRow& row : rows) {
        if (!row.real) {
            ghosts.append(row);
        }
    }
    // Ties at the cut go to the row that came first in the input.
    std::stable_sort(ghosts.begin(), ghosts.end(), [](const auto& a, const auto& b) { return a.score > b.score; });
    if (ghosts.size() > 8) {
        ghosts.resize(8);
    }
    return ghosts;
}

QString standingScoreText(double score, bool decimal)
{
    return QString::number(score, 'f', decimal ? 1 : 0);
}

} // namespace tarvex::simulation
