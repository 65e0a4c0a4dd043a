/*
 * Wraps the input as a data pack and serves it to the catalogue reader and the competitor source
 * through one loader. The catalogue is read once and looked over for date order and caching. Then
 * two probe events ask the source for their competitors, each twice, to compare the shots with the
 * event's total, their time order and the second read. Input that the catalogue reader refuses
 * still reaches the competitor source.
 */
#include "fuzz_entries.h"
#include "property_violation.h"

#include "modes/historical/historical_competitor_source.h"
#include "modes/range_simulation/academy_catalog_reader.h"
#include "platform/gzip.h"
#include "shell/data_pack_reader.h"

namespace tarvex::fuzz
{

namespace
{

// The input as the decoded text of the built-in catalogue and of every competitor file.
QByteArray simulationPackOf(QByteArrayView text)
{
    // The length is given because the header contains zero bytes; without it the array would end
    // after the fifth byte.
    const QByteArray header("TXC1\x01\x00\x00\x00", 8);
    // The payload is made with the unscramble function itself, which relies on that step undoing
    // itself when applied again.
    return header + shell::unscramblePackPayload(gzipCompress(text));
}

// The asset path only has to be present, since the loader here returns the same pack for any path.
simulation::AcademyCatalogEvent probeEvent(const QString& competitionId, int shotsTotal)
{
    simulation::AcademyCatalogEvent event;
    event.id = QStringLiteral("probe");
    event.competitionId = competitionId;
    event.shotsTotal = shotsTotal;
    event.assetPath = QStringLiteral("assets/tx_academy/probe.json");
    return event;
}

} // namespace

void simulationField(QByteArrayView input)
{
    const QByteArray pack = simulationPackOf(input);
    // The pack is captured by reference, so it has to outlive the reader and the source that use
    // this loader.
    const shell::PackBytesLoader loader = [&pack](const QString&) { return pack; };
    simulation::AcademyCatalogReader reader(loader);
    try {
        const QList<simulation::AcademyCatalogEvent> events = reader.catalogEventsFor(QStringLiteral("ARW"));
        // Starting at 1 compares each event with the one before it; an empty or single-event list
        // has no pair to compare, and equal dates pass.
        for (qsizetype i = 1; i < events.size(); ++i) {
            promise(events[i - 1].date >= events[i].date, "the catalogue is not newest first");
        }
        promise(reader.isCached(), "a read catalogue is not kept");
    } catch (const std::exception&) {
        promise(!reader.isCached(), "a failed catalogue read was kept");
    }
    historical::HistoricalCompetitorSource source(loader);
    // The totals try both a roomy and a tight limit: with 2, a competitor with five stored shots
    // may keep no more than two.
    for (const simulation::AcademyCatalogEvent& event :
        { probeEvent(QStringLiteral("c1"), 60), probeEvent(QStringLiteral("probe"), 2) }) {
        try {
            const simulation::HistoricalField field = source.competitorsFor(event);
            for (const simulation::HistoricalCompetitor& competitor : field) {
                promise(competitor.shots.size() <= event.shotsTotal, "more shots kept than the event has");
                for (qsizetype i = 1; i < competitor.shots.size(); ++i) {
                    promise(competitor.shots[i - 1].t <= competitor.shots[i].t, "shots out of time order");
                }
            }
            const simulation::HistoricalField again = source.competitorsFor(event);
            // The sizes are compared first so that indexing the second field below stays in range.
            promise(again.size() == field.size(), "a second read of the same field differs");
            for (qsizetype i = 0; i < field.size(); ++i) {
                promise(again[i].shots.size() == field[i].shots.size(), "normalising twice changed the shots");
            }
        } catch (const std::exception&) {
        }
    }
}

} // namespace tarvex::fuzz
