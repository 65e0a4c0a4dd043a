#pragma once

#include "modes/range_simulation/records/academy_catalog_event.h"
#include "modes/range_simulation/records/historical_competitor.h"

namespace tarvex::simulation
{

// The event's competitors list inside a decoded competition file: the "competitions" member named
// by its competition id when that holds a "competitors" list, else the top-level "competitors"
// list; null when neither is there.
Json* parseCompetitionFile(Json& file, const AcademyCatalogEvent& event);

// Normalises every competitor's shots in place: sorted by time, only the last "shots_total" kept,
// and shifted to start at 0 when the first kept shot lies after ten minutes. Running it again on
// the same list changes nothing. Throws std::runtime_error for a "shots" value that is not a list
// and when the list changes length while it runs.
void collectCompetitorShots(Json& competitors, const AcademyCatalogEvent& event);

// The records of a normalised competitors list, in file order; throws for a malformed competitor.
HistoricalField historicalFieldFrom(const Json& competitors);

} // namespace tarvex::simulation
