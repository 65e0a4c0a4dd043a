#pragma once

#include "modes/historical/competition_data.h"

#include <memory>

namespace tarvex::historical
{

// The two shared instances of the historical data for the run, each made on first use: the
// training one (desktop modes and Academy lobbies) and the lane display's (its choosers).
class HistoricalDataServices
{
public:
    // Without a loader the packs come from the application's resources.
    explicit HistoricalDataServices(shell::PackBytesLoader loader = {});

    CompetitionData& training();
    CompetitionData& laneDisplay();

private:
    shell::PackBytesLoader m_loader;
    std::unique_ptr<CompetitionData> m_training;
    std::unique_ptr<CompetitionData> m_laneDisplay;
};

using HistoricalDataServicesPtr = std::shared_ptr<HistoricalDataServices>;

} // namespace tarvex::historical
