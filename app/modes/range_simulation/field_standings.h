#pragma once

#include "modes/range_simulation/records/simulation_lineup.h"

#include <QList>
#include <QString>

namespace tarvex::range
{
class LaneManager;
}

namespace tarvex::simulation
{

// One lane with a shooter, as the live standings show it.
struct FieldStandingRow {
    int lane = 0;
    QString name;
    // A real shooter's "M" or "W"; a ghost's nation from the field, empty past its end.
    QString nation;
    double score = 0.0;
    qint64 shots = 0;
    bool real = false;
};

// Rows of every lane with a shooter, in lane order; read fresh from the lanes on every call.
QList<FieldStandingRow> fieldStandingRows(
    const range::LaneManager& lanes, const SimulationLineup& lineup, int firstGhostLane);
// Real lanes without a match shot on top, so a shooter who has not started is never buried;
// the rest by score, highest first.
QList<FieldStandingRow> fieldOrder(QList<FieldStandingRow> rows);
// The best ghost rows, at most eight.
QList<FieldStandingRow> topGhosts(const QList<FieldStandingRow>& rows);
// One decimal when the event scores decimals, else none.
QString standingScoreText(double score, bool decimal);

} // namespace tarvex::simulation
