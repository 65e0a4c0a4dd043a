#pragma once

#include "range/controller/lane_state.h"

#include <QList>
#include <QString>

namespace tarvex::range
{

enum class SeriesCellMark {
    // A "-" standing in for a shot not yet fired.
    empty,
    plain,
    // 10.0 or more.
    ten,
    // The newest shot of the sighting block or of the current series.
    last,
};

struct SeriesGridCell {
    QString text;
    SeriesCellMark mark = SeriesCellMark::plain;
    bool operator==(const SeriesGridCell&) const = default;
};

struct SeriesGridRow {
    // "S" on the first sighting row, the series number on a series row.
    QString label;
    QList<SeriesGridCell> cells;
    // Empty where the row shows no total.
    QString total;
    bool current = false;
    bool operator==(const SeriesGridRow&) const = default;
};

// A lane's sighting shots and series laid out in rows of a fixed width (5 on the 25 m
// events, 10 on all others), each row padded with "-" cells.
struct SeriesGridModel {
    int rowWidth = 10;
    QList<SeriesGridRow> sighterRows;
    QList<SeriesGridRow> seriesRows;
};

SeriesGridModel seriesGridModel(const LaneState& lane);

} // namespace tarvex::range
