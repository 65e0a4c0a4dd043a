#pragma once

#include "range/controller/lane_state.h"

#include <QList>
#include <QString>

namespace tarvex::range
{

struct LaneShotRow {
    // "#12" for a match shot, "S3" for a sighter.
    QString number;
    QString decimalScore;
    // "10*" for an inner ten.
    QString integerScore;
    // Where the shot lies from the centre: an arrow, or "•" in the middle.
    QString direction;
    bool sighter = false;
    bool operator==(const LaneShotRow&) const = default;
};

struct LaneShotSummaryRow {
    QString label;
    QString value;
    bool operator==(const LaneShotSummaryRow&) const = default;
};

// A lane's match and sighting shots merged, newest first, as many as the row
// limit lets through; the summary only when there are match shots.
struct LaneShotListModel {
    QList<LaneShotRow> rows;
    // Shots left out by the row limit.
    int hidden = 0;
    QList<LaneShotSummaryRow> summary;
};

LaneShotListModel laneShotListModel(
    const ShotList& matchShots, const ShotList& sightingShots, bool useDecimal, int rowLimit);

} // namespace tarvex::range
