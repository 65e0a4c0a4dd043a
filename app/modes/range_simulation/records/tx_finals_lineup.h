#pragma once

#include "modes/range_simulation/records/simulation_lineup.h"

namespace tarvex::simulation
{

// What the finals lineup hands to the range final: the catalogue final, its field and the real
// lanes in the order of their cards.
struct TxFinalsLineup {
    AcademyCatalogEvent event;
    HistoricalField field;
    QList<RealLaneAssignment> realLanes;

    // Throws std::invalid_argument unless there are 1 to 3 real lanes, then std::logic_error when
    // the field has fewer than 8 finalists.
    static TxFinalsLineup create(
        AcademyCatalogEvent event, HistoricalField field, QList<RealLaneAssignment> realLanes);
};

} // namespace tarvex::simulation
