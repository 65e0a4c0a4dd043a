#pragma once

#include "modes/range_simulation/records/academy_catalog_event.h"
#include "shell/data_pack_reader.h"

#include <QList>

#include <optional>

namespace tarvex::simulation
{

// The built-in catalogue of historical events, read once per reader. A failed read (missing or
// damaged pack, a malformed entry) throws and caches nothing, so the next call reads again.
class AcademyCatalogReader
{
public:
    static constexpr const char* kCatalogAsset = "assets/tx_academy/catalog.json";

    // Without a loader the pack comes from the application's resources.
    explicit AcademyCatalogReader(shell::PackBytesLoader loader = {});

    const QList<AcademyCatalogEvent>& loadAcademyCatalog();
    // The events of the code that pass the catalogue filter, newest date first.
    QList<AcademyCatalogEvent> catalogEventsFor(const QString& code, bool finalsOnly = false);
    std::optional<AcademyCatalogEvent> findCatalogEvent(const QString& id);

    bool isCached() const { return m_catalog.has_value(); }
    // Makes the built-in catalogue and competitor packs readable from the application's resources.
    static void registerResources();

private:
    shell::PackBytesLoader m_loader;
    std::optional<QList<AcademyCatalogEvent>> m_catalog;
};

} // namespace tarvex::simulation
