#pragma once

#include "modes/range_simulation/records/academy_catalog_event.h"
#include "modes/range_simulation/records/historical_competitor.h"
#include "shell/data_pack_reader.h"

#include <map>

namespace tarvex::historical
{

// The fields of the range simulation's events, read from their built-in competition files. Each
// decoded file is kept per asset path for the life of the source, so a second field of the same
// file reads nothing again.
class HistoricalCompetitorSource
{
public:
    // Without a loader the packs come from the application's resources.
    explicit HistoricalCompetitorSource(shell::PackBytesLoader loader = {});

    // The event's competitors in file order, shots normalised. Throws std::runtime_error with
    // "No competitors for competition_id=<id> in asset=<asset>" when the file lists none, and for a
    // missing or damaged pack or a malformed competitor.
    simulation::HistoricalField competitorsFor(const simulation::AcademyCatalogEvent& event);

    int cachedFileCount() const { return static_cast<int>(m_files.size()); }

private:
    shell::PackBytesLoader m_loader;
    std::map<QString, Json> m_files;
};

} // namespace tarvex::historical
