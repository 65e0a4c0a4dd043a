/*
 * Checks the lane and finalist counts, then moves the three parts into a lineup.
 */
#include "modes/range_simulation/records/tx_finals_lineup.h"

#include <stdexcept>

namespace tarvex::simulation
{

TxFinalsLineup TxFinalsLineup::create(
    AcademyCatalogEvent event, HistoricalField field, QList<RealLaneAssignment> realLanes)
{
    if (realLanes.size() < 1 || realLanes.size() > 3) {
        throw std::invalid_argument(
            "TX Finals supports 1-3 real lanes; got " + std::to_string(realLanes.size()));
    }
    // This is a lower bound only: a field of more than 8 passes and is kept whole.
    if (field.size() < 8) {
        throw std::logic_error("TX Finals requires 8 finalists; got " + std::to_string(field.size()));
    }
    return { std::move(event), std::move(field), std::move(realLanes) };
}

} // namespace tarvex::simulation
