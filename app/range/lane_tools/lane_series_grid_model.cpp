/*
 * Lays a lane's sighters and series out as rows of ready-made text cells. Sighters are one running
 * list wrapped at the row width, while each series takes one row of its own. Both go through
 * gridCell and padRow, so the two blocks share marks and padding.
 */
#include "range/lane_tools/lane_series_grid_model.h"

#include "shell/shared_formatters.h"
#include "training/event_rules.h"

namespace tarvex::range
{

namespace
{

// The newest shot keeps the last mark even when it is a ten. The ten mark goes by the decimal
// score in integer mode too.
SeriesGridCell gridCell(const training::Shot& shot, bool useDecimal, bool last)
{
    SeriesGridCell cell;
    cell.text = useDecimal ? QString::number(shot.decimalScore, 'f', 1) : QString::number(shot.score);
    if (shot.isInnerTen) {
        cell.text += QLatin1Char('*');
    }
    cell.mark = last                ? SeriesCellMark::last
        : shot.decimalScore >= 10.0 ? SeriesCellMark::ten
                                    : SeriesCellMark::plain;
    return cell;
}

void padRow(SeriesGridRow& row, int width)
{
    while (row.cells.size() < width) {
        row.cells.append({ QStringLiteral("-"), SeriesCellMark::empty });
    }
}

} // namespace

SeriesGridModel seriesGridModel(const LaneState& lane)
{
    SeriesGridModel model;
    // Also the divisor of the sighter wrap below, so it must not be zero.
    model.rowWidth = lane.eventType ? training::shotsPerSeriesForEvent(*lane.eventType) : 10;
    const int width = model.rowWidth;

    const std::size_t sighters = lane.sightingShots.size();
    int sightingInteger = 0;
    double sightingDecimal = 0;
    for (std::size_t i = 0; i < sighters; ++i) {
        const training::Shot& shot = lane.sightingShots[i];
        sightingInteger += shot.score;
        sightingDecimal += shot.decimalScore;
        // At width 10, 12 sighters open rows at 0 and 10; the second holds 2 shots and gets 8
        // dashes.
        if (i % static_cast<std::size_t>(width) == 0) {
            model.sighterRows.append(
                { model.sighterRows.isEmpty() ? QStringLiteral("S") : QString(), {}, {} });
        }
        model.sighterRows.last().cells.append(gridCell(shot, lane.useDecimal, i + 1 == sighters));
    }
    // Only the last row can be short. The total covers the whole block, so it stands on the first
    // row alone.
    if (!model.sighterRows.isEmpty()) {
        padRow(model.sighterRows.last(), width);
        model.sighterRows.first().total
            = shell::formatScoreLabel(sightingInteger, lane.useDecimal, sightingDecimal);
    }

    for (std::size_t i = 0; i < lane.series.size(); ++i) {
        const training::Series& series = *lane.series[i];
        SeriesGridRow row;
        row.label = QString::number(i + 1);
        row.current = static_cast<qint64>(i) == lane.currentSeriesIndex;
        int integer = 0;
        for (qsizetype k = 0; k < series.shots.size(); ++k) {
            const training::Shot& shot = series.shots[k];
            integer += shot.score;
            // Finished series get no last mark, so a closing ten still shows as a ten.
            row.cells.append(gridCell(shot, lane.useDecimal, row.current && k + 1 == series.shots.size()));
        }
        padRow(row, width);
        row.total = series.shots.isEmpty()
            ? QStringLiteral("-")
            : shell::formatScoreLabel(integer, lane.useDecimal, series.decimalTotalScore);
        model.seriesRows.append(std::move(row));
    }
    return model;
}

} // namespace tarvex::range
