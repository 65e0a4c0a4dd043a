/*
 * Creates each of the two data sets on its first request and returns the same instance afterwards;
 * both get the same loader and stay owned by this object.
 */
#include "modes/historical/historical_data_services.h"

namespace tarvex::historical
{

HistoricalDataServices::HistoricalDataServices(shell::PackBytesLoader loader)
    : m_loader(std::move(loader))
{
}

CompetitionData& HistoricalDataServices::training()
{
    if (!m_training) {
        m_training = std::make_unique<CompetitionData>(CompetitionDataRole::training, m_loader);
    }
    return *m_training;
}

CompetitionData& HistoricalDataServices::laneDisplay()
{
    if (!m_laneDisplay) {
        m_laneDisplay = std::make_unique<CompetitionData>(CompetitionDataRole::laneDisplay, m_loader);
    }
    return *m_laneDisplay;
}

} // namespace tarvex::historical
