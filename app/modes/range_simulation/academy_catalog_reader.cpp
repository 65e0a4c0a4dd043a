/*
 * Decodes the scrambled catalogue pack into event records on first use and answers filter and id
 * lookups from the list kept in m_catalog. Both lookups load through the same method, so either
 * one can be the call that reads the pack and throws.
 */
#include "modes/range_simulation/academy_catalog_reader.h"

#include <mutex>
#include <stdexcept>

// The resources of a static library are registered by hand, outside any namespace.
static void initTxAcademyResources()
{
    Q_INIT_RESOURCE(tx_academy);
}

namespace tarvex::simulation
{

AcademyCatalogReader::AcademyCatalogReader(shell::PackBytesLoader loader)
    : m_loader(std::move(loader))
{
    registerResources();
}

void AcademyCatalogReader::registerResources()
{
    static std::once_flag once;
    // The flag is shared by all readers, so the resources are registered once per process, even
    // when readers are constructed on several threads.
    std::call_once(once, [] { initTxAcademyResources(); });
}

const QList<AcademyCatalogEvent>& AcademyCatalogReader::loadAcademyCatalog()
{
    if (m_catalog) {
        return *m_catalog;
    }
    const Json decoded = parseJsonOrThrow(
        shell::loadScrambledDataPack(QString::fromLatin1(kCatalogAsset), m_loader).toStdString());
    if (!decoded.is_object()) {
        throw std::runtime_error("catalog is not a JSON object");
    }
    QList<AcademyCatalogEvent> events;
    const auto list = decoded.find("events");
    // A missing or null list gives an empty catalogue, which is cached like a full one. Any other
    // type that is not an array is treated as damage.
    if (list != decoded.end() && !list->is_null()) {
        if (!list->is_array()) {
            throw std::runtime_error("\"events\" is not a list");
        }
        for (const Json& entry : *list) {
            events.append(AcademyCatalogEvent::fromJson(entry));
        }
    }
    // Stored only after the whole list has been parsed, so a bad entry cannot leave half a
    // catalogue behind.
    m_catalog = std::move(events);
    return *m_catalog;
}

QList<AcademyCatalogEvent> AcademyCatalogReader::catalogEventsFor(const QString& code, bool finalsOnly)
{
    QList<AcademyCatalogEvent> kept;
    for (const AcademyCatalogEvent& event : loadAcademyCatalog()) {
        if (matchesCatalogFilter(event, code, finalsOnly)) {
            kept.append(event);
        }
    }
    sortByDateNewestFirst(kept);
    return kept;
}

std::optional<AcademyCatalogEvent> AcademyCatalogReader::findCatalogEvent(const QString& id)
{
    // Returns a copy; should two events share an id, the first in the pack wins.
    for (const AcademyCatalogEvent& event : loadAcademyCatalog()) {
        if (event.id == id) {
            return event;
        }
    }
    return std::nullopt;
}

} // namespace tarvex::simulation
