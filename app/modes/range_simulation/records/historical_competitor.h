#pragma once

#include "modes/range_simulation/records/competitor_shot.h"

#include <QList>
#include <QString>

namespace tarvex::simulation
{

// One competitor of a historical field, replayed as one ghost lane.
struct HistoricalCompetitor {
    int rank = 0;
    QString name;
    QString nation;
    double total = 0.0;
    QList<CompetitorShot> shots;

    // Throws std::runtime_error for a missing or mistyped required key.
    static HistoricalCompetitor fromJson(const Json& object);
};

using HistoricalField = QList<HistoricalCompetitor>;

} // namespace tarvex::simulation
