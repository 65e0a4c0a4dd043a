/*
 * Builds one competitor from JSON, first the head fields and then each shot in list order; the
 * first bad entry throws and abandons the whole competitor.
 */
#include "modes/range_simulation/records/historical_competitor.h"

#include "modes/range_simulation/records/record_reading.h"

#include <stdexcept>

namespace tarvex::simulation
{

HistoricalCompetitor HistoricalCompetitor::fromJson(const Json& object)
{
    using namespace reading;
    HistoricalCompetitor competitor;
    competitor.rank = static_cast<int>(requiredInteger(object, "rank"));
    competitor.name = requiredString(object, "name");
    competitor.nation = requiredString(object, "nation");
    competitor.total = requiredNumber(object, "total");
    // The result is dropped on purpose of the check alone: an "inner_tens" that is present but not
    // an integer throws, while absent or null passes.
    optionalInteger(object, "inner_tens");
    const Json& shots = required(object, "shots");
    // An empty list passes and gives a competitor without shots.
    if (!shots.is_array()) {
        throw std::runtime_error("\"shots\" is not a list");
    }
    competitor.shots.reserve(static_cast<qsizetype>(shots.size()));
    for (const Json& shot : shots) {
        competitor.shots.append(CompetitorShot::fromJson(shot));
    }
    return competitor;
}

} // namespace tarvex::simulation
