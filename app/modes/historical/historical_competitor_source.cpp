/*
 * Turns a catalogue event into its field of competitors, decoding each competition file once and
 * then working on the cached document.
 */
#include "modes/historical/historical_competitor_source.h"

#include "modes/range_simulation/records/competition_file.h"

#include <stdexcept>

namespace tarvex::historical
{

HistoricalCompetitorSource::HistoricalCompetitorSource(shell::PackBytesLoader loader)
    : m_loader(std::move(loader))
{
}

simulation::HistoricalField HistoricalCompetitorSource::competitorsFor(
    const simulation::AcademyCatalogEvent& event)
{
    auto cached = m_files.find(event.assetPath);
    if (cached == m_files.end()) {
        // A failed load or parse, or a document that is not an object, throws before anything is
        // stored, so the next call for this asset tries again.
        Json decoded = parseJsonOrThrow(shell::loadScrambledDataPack(event.assetPath, m_loader).toStdString());
        if (!decoded.is_object()) {
            throw std::runtime_error(("Competition file " + event.assetPath + " is not a JSON object").toStdString());
        }
        cached = m_files.emplace(event.assetPath, std::move(decoded)).first;
    }
    // The cached document itself is passed, not a copy, and the result is checked for null before
    // it is dereferenced below.
    Json* competitors = simulation::parseCompetitionFile(cached->second, event);
    if (competitors == nullptr) {
        throw std::runtime_error((QStringLiteral("No competitors for competition_id=") + event.competitionId
            + QStringLiteral(" in asset=") + event.assetPath)
                                     .toStdString());
    }
    simulation::collectCompetitorShots(*competitors, event);
    return simulation::historicalFieldFrom(*competitors);
}

} // namespace tarvex::historical
